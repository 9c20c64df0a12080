#pragma once
// A real CalDAV server for a test or a benchmark, started on the loopback on a free port with its
// storage in a temporary folder of its own, and stopped at the end:
//   - Radicale (Debian radicale) with htpasswd authentication (APR1-MD5) and one calendar, "duty",
//     of the user alice, made in its storage before it starts;
//   - Xandikos (Debian xandikos) without authentication, with its default calendar.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <stdexcept>
#include <string>

class CalDavServer {
public:
    enum class Kind { Radicale, Xandikos };

    // Throws std::runtime_error when the server cannot be set up or does not answer within 30 s.
    explicit CalDavServer(Kind kind) : kind_(kind) {
        port_ = FreePort();
        if (kind_ == Kind::Radicale)
            PrepareRadicale();
        Start();
    }

    ~CalDavServer() { Stop(); }

    CalDavServer(const CalDavServer&) = delete;
    CalDavServer& operator=(const CalDavServer&) = delete;

    Kind Type() const { return kind_; }
    QString Name() const {
        return kind_ == Kind::Radicale ? QStringLiteral("Radicale") : QStringLiteral("Xandikos");
    }
    QUrl Calendar() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                        .arg(port_)
                        .arg(kind_ == Kind::Radicale ? QStringLiteral("/alice/duty/")
                                                     : QStringLiteral("/user/calendars/calendar/")));
    }
    QString User() const { return kind_ == Kind::Radicale ? QStringLiteral("alice") : QString(); }
    QString Password() const { return kind_ == Kind::Radicale ? QStringLiteral("s3cret pass") : QString(); }
    // Radicale keeps each resource of the calendar as one file here.
    QString CalendarFolder() const { return CalendarFolderOf(QStringLiteral("duty")); }

    // Radicale: another empty calendar of alice, made in the storage; its URL.
    QUrl NewCalendar(const QString& name) const {
        QDir().mkpath(CalendarFolderOf(name));
        Write(QStringLiteral("storage/collection-root/alice/%1/.Radicale.props").arg(name),
              "{\"tag\": \"VCALENDAR\"}");
        return QUrl(QStringLiteral("http://127.0.0.1:%1/alice/%2/").arg(port_).arg(name));
    }

    // Starts the server (again, on the same port and storage) and waits until it takes connections.
    void Start() {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        if (kind_ == Kind::Radicale)
            process_.start(QStringLiteral("radicale"),
                           {QStringLiteral("-C"), folder_.filePath(QStringLiteral("config"))});
        else
            process_.start(QStringLiteral("xandikos"),
                           {QStringLiteral("-d"), folder_.filePath(QStringLiteral("storage")),
                            QStringLiteral("--defaults"), QStringLiteral("-l"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("-p"), QString::number(port_)});
        if (!process_.waitForStarted(10000))
            throw std::runtime_error(Name().toStdString() +
                                     " cannot be started: " + process_.errorString().toStdString());
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port_);
            if (probe.waitForConnected(200))
                return;
            if (process_.state() == QProcess::NotRunning || waited.elapsed() > 30000)
                throw std::runtime_error(Name().toStdString() +
                                         " does not answer: " + process_.readAll().toStdString());
            QThread::msleep(50);
        }
    }

    // Ends the server at once, as a crash would.
    void Kill() {
        process_.kill();
        process_.waitForFinished(10000);
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000))
            Kill();
    }

private:
    static quint16 FreePort() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no free port on the loopback");
        return probe.serverPort();
    }

    QString CalendarFolderOf(const QString& name) const {
        return folder_.filePath(QStringLiteral("storage/collection-root/alice/") + name);
    }

    void Write(const QString& name, const QByteArray& text) const {
        QFile file(folder_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            throw std::runtime_error("cannot write " + name.toStdString());
    }

    void PrepareRadicale() {
        QProcess htpasswd;
        htpasswd.start(
            QStringLiteral("htpasswd"),
            {QStringLiteral("-bcm"), folder_.filePath(QStringLiteral("users")), User(), Password()});
        if (!htpasswd.waitForFinished(10000) || htpasswd.exitCode() != 0)
            throw std::runtime_error("htpasswd (Debian apache2-utils) failed");
        Write(QStringLiteral("config"),
              QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                             "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                             "htpasswd_encryption = md5\ndelay = 0\n"
                             "[storage]\nfilesystem_folder = %3\n"
                             "[logging]\nlevel = error\n")
                  .arg(port_)
                  .arg(folder_.filePath(QStringLiteral("users")), folder_.filePath(QStringLiteral("storage")))
                  .toUtf8());
        NewCalendar(QStringLiteral("duty"));
    }

    Kind kind_;
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

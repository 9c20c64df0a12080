/*
 * Runs the sync subcommand of a separately located program as a child process, with at most one
 * child at a time. SyncInBackground and Run append Jobs to queue_ and call StartNext, which starts
 * the front job only while process_ is null. Finished is reached from the process's finished
 * signal or from a failure to start. It clears process_, emits finished with the outcome and calls
 * StartNext again, so queued jobs run one after another. runningBackground_ carries the running
 * job's kind through to the signal.
 */
#include "sync_runner.h"

#include "sync_setup/sync_settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A console program started from the window shows no console window of its own.
void HideConsoleOf([[maybe_unused]] QProcess& process) {
#ifdef _WIN32
    // Changes the creation flags, so it has to be called before start. On other platforms it does
    // nothing, which is why the parameter is marked maybe_unused.
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= CREATE_NO_WINDOW; });
#endif
}

// The last line that says something, without "varnok-duty: ".
QString LastLine(const QByteArray& output) {
    // SkipEmptyParts drops the empty piece after a trailing newline, so "a\nb\n" gives "b". A last
    // line of blanks only is kept and trims to an empty string, as does output with no lines.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString line = lines.isEmpty() ? QString() : lines.constLast().trimmed();
    const QString prefix = QStringLiteral("varnok-duty: ");
    if (line.startsWith(prefix))
        line.remove(0, prefix.size());
    return line;
}

} // namespace

TSyncRunner::TSyncRunner(QString program, std::filesystem::path settingsBase, SyncFiles files,
                         QObject* parent)
    : QObject(parent), program_(std::move(program)), settingsBase_(std::move(settingsBase)),
      files_(std::move(files)) {}

QString TSyncRunner::FindProgram() {
    const QString name = QStringLiteral("varnok-duty");
    const QString beside = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

bool TSyncRunner::IsSetUp() const {
    return ReadSyncSettings(files_.Settings).State == SyncSettingsFile::Status::Read;
}

void TSyncRunner::SyncInBackground() {
    if (program_.isEmpty() || !IsSetUp())
        return;
    // Only queued jobs are checked, not the running one. A request made while a background sync
    // runs therefore queues exactly one more, and further requests while that one waits add
    // nothing.
    const bool waiting =
        std::any_of(queue_.begin(), queue_.end(), [](const Job& job) { return job.Background; });
    if (!waiting)
        queue_.push_back({{}, {}, true});
    StartNext();
}

void TSyncRunner::Run(const QStringList& arguments, const QByteArray& input) {
    queue_.push_back({arguments, input, false});
    StartNext();
}

void TSyncRunner::StartNext() {
    if (process_ != nullptr || queue_.empty())
        return;
    const Job job = std::move(queue_.front());
    queue_.pop_front();
    // Without a program each job fails at once with its own signal, and the recursive call drains
    // the rest of the queue the same way.
    if (program_.isEmpty()) {
        emit finished(false, QStringLiteral("varnok-duty is not installed beside this program"),
                      job.Background);
        StartNext();
        return;
    }
    process_ = new QProcess(this);
    runningBackground_ = job.Background;
    // The child reads the settings where this window does: varnok-duty's settings folder on Linux
    // is under XDG_CONFIG_HOME; on Windows both take the roaming application-data folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdU16String(settingsBase_.u16string()));
    process_->setProcessEnvironment(environment);
    HideConsoleOf(*process_);
    // The errorOccurred handler reacts only to FailedToStart, because in that case QProcess emits
    // no finished signal. Finished's null check makes a second call return early.
    connect(process_, &QProcess::finished, this, &TSyncRunner::Finished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finished();
    });
    process_->start(program_, QStringList{QStringLiteral("sync")} + job.Arguments);
    process_->write(job.Input);
    process_->closeWriteChannel();
}

void TSyncRunner::Finished() {
    // process_ is cleared before the emit, so a slot that calls Run starts its job at once.
    // StartNext below then finds a child running and returns.
    QProcess* process = process_;
    if (process == nullptr)
        return;
    process_ = nullptr;
    process->deleteLater();
    const bool succeeded = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                           process->error() != QProcess::FailedToStart;
    // A failing child whose standard error ends with the prefix followed by "no network" reports
    // just "no network".
    QString message =
        LastLine(succeeded ? process->readAllStandardOutput() : process->readAllStandardError());
    if (process->error() == QProcess::FailedToStart)
        message = QStringLiteral("%1 cannot be started: %2").arg(program_, process->errorString());
    else if (message.isEmpty() && !succeeded)
        message = QStringLiteral("varnok-duty sync ended without saying why");
    emit finished(succeeded, message, runningBackground_);
    StartNext();
}

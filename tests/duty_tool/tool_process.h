#pragma once
// Runs the real varnok-duty executable as a child process in a fresh home folder, with an English
// locale and no display: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
//
// The settings folder: on Linux XDG_CONFIG_HOME points into the home folder. Windows gives every
// process the user's own application-data folder whatever its environment, so there the real
// Orvane\Varnok folder is used: what stood there is moved aside for the test and put back after it,
// and the tests that use a ToolHome run one at a time (RUN_SERIAL).

#include "settings_location/settings_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

struct ToolRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

class ToolHome {
public:
    ToolHome() {
#ifdef _WIN32
        const QString varnok = ConfigHome() + QStringLiteral("/Orvane/Varnok");
        if (QFileInfo::exists(varnok) && !QDir().rename(varnok, SetAside()))
            throw std::runtime_error("cannot move the user's settings folder aside for the test");
#else
        QDir(home_.path()).mkpath(QStringLiteral(".config"));
#endif
    }
#ifdef _WIN32
    ~ToolHome() {
        const QString varnok = ConfigHome() + QStringLiteral("/Orvane/Varnok");
        QDir(varnok).removeRecursively();
        if (QFileInfo::exists(SetAside()))
            QDir().rename(SetAside(), varnok);
    }
#endif
    ToolHome(const ToolHome&) = delete;
    ToolHome& operator=(const ToolHome&) = delete;

    QString Path() const {
        return home_.path();
    }
#ifdef _WIN32
    QString ConfigHome() const {
        return QString::fromStdU16String(DefaultSettingsBase().u16string());
    }
#else
    QString ConfigHome() const {
        return home_.filePath(QStringLiteral(".config"));
    }
#endif

    // Puts a settings file where the program looks first.
    void WriteSettings(const QByteArray& ini) const {
        const QString folder = ConfigHome() + QStringLiteral("/Orvane/Varnok");
        QDir().mkpath(folder);
        QFile file(SettingsFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            throw std::runtime_error("cannot write the settings fixture");
    }

    // Puts a days file beside the settings file.
    void WriteDays(const QByteArray& ics) const {
        QDir().mkpath(ConfigHome() + QStringLiteral("/Orvane/Varnok"));
        QFile file(DaysFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(ics) != ics.size())
            throw std::runtime_error("cannot write the days fixture");
    }
    // The two files as the program names them in its messages, with the platform's separators.
    QString DaysFile() const {
        return QDir::toNativeSeparators(ConfigHome() + QStringLiteral("/Orvane/Varnok/vnTolmere-days.ics"));
    }
    QString SettingsFile() const {
        return QDir::toNativeSeparators(ConfigHome() + QStringLiteral("/Orvane/Varnok/vnTolmere.ini"));
    }
    QByteArray DaysBytes() const {
        QFile file(DaysFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SOURCE_DATE_EPOCH",
                                 "LANGUAGE", "LANG", "LC_TIME", "XDG_DOCUMENTS_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), Path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        return environment;
    }

    // childSetup runs in the child between fork and exec (a resource limit, a signal disposition);
    // POSIX only.
    ToolRun Run(const QStringList& arguments, const QProcessEnvironment& environment,
                const std::function<void()>& childSetup = {}) const {
        return RunExecutable(QStringLiteral(VARNOK_DUTY_EXECUTABLE), arguments, environment, childSetup);
    }
    // Another copy of the program, or another program.
    ToolRun RunExecutable(const QString& executable, const QStringList& arguments) const {
        return RunExecutable(executable, arguments, Environment(), {});
    }
    ToolRun Run(const QStringList& arguments) const {
        return Run(arguments, Environment());
    }

private:
    ToolRun RunExecutable(const QString& executable, const QStringList& arguments,
                          const QProcessEnvironment& environment,
                          [[maybe_unused]] const std::function<void()>& childSetup) const {
        QProcess process;
        process.setProcessEnvironment(environment);
#ifndef _WIN32
        if (childSetup)
            process.setChildProcessModifier(childSetup);
#endif
        process.setWorkingDirectory(Path());
        process.start(executable, arguments);
        ToolRun run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.ExitCode = process.exitCode();
        run.Out = process.readAllStandardOutput();
        run.Err = process.readAllStandardError();
        return run;
    }
#ifdef _WIN32
    QString SetAside() const {
        return ConfigHome() + QStringLiteral("/Orvane/Varnok.before-test");
    }
#endif
    QTemporaryDir home_;
};

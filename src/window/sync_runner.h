#pragma once
// Calendar sync for the window: `varnok-duty sync` run as a child process, one run at a time, so
// that the window never waits on the network and never loads Qt Network or the keyring itself. A
// sync in the background runs what --save kept, and only when sync is set up; asked for while a run
// is under way, it runs once more after it (however often it was asked). The dialog's runs (Sync
// now, Forget) queue the same way.

#include "sync_setup/sync_files.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>

class QProcess;

class TSyncRunner : public QObject {
    Q_OBJECT

public:
    // `program` is varnok-duty (empty when it cannot be found); the child finds the settings in the
    // folder the window made under `settingsBase`, whose sync files are `files`.
    TSyncRunner(QString program, std::filesystem::path settingsBase, SyncFiles files, QObject* parent);

    // varnok-duty beside the window's executable, as a build or the package puts it, else on the
    // PATH; empty when there is none.
    static QString FindProgram();

    const QString& Program() const { return program_; }
    const SyncFiles& Files() const { return files_; }
    // Whether --save kept settings, so that a sync in the background has something to run.
    bool IsSetUp() const;
    bool IsRunning() const { return process_ != nullptr; }

    void SyncInBackground();
    // `varnok-duty sync` with `arguments`; `input` goes to its standard input, which is then closed.
    void Run(const QStringList& arguments, const QByteArray& input);

signals:
    // A run ended: whether it did what it was asked, its last line of output without the program's
    // name (what changed, or why it failed), and whether it was a sync in the background.
    void finished(bool succeeded, const QString& message, bool background);

private:
    struct Job {
        QStringList Arguments;
        QByteArray Input;
        bool Background = false;
    };

    void StartNext();
    void Finished();

    QString program_;
    std::filesystem::path settingsBase_;
    SyncFiles files_;
    std::deque<Job> queue_;
    QProcess* process_ = nullptr;
    bool runningBackground_ = false;
};

#pragma once
// "Calendar sync": the dialog of the day menu that sets up calendar sync. The calendar's URL, the
// user, the password (handed to varnok-duty on its standard input, which keeps it in the keyring),
// and the calendar options worth choosing here: the regular days off, the paydays and a reminder;
// the others that --save kept stay as they are. Sync now runs the sync and saves the settings,
// Forget removes them (and the password in the keyring), Close closes. The line under the fields
// tells the last sync's time and result, whichever program ran it. The dialog never waits: the runs
// go through the window's TSyncRunner.

#include "sync_setup/sync_settings.h"

#include <QDialog>
#include <QLocale>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSyncRunner;

class TSyncDialog : public QDialog {
    Q_OBJECT

public:
    TSyncDialog(QWidget* parent, TSyncRunner& runner, QLocale locale);

    QLineEdit* edUrl = nullptr;
    QLineEdit* edUser = nullptr;
    QLineEdit* edPassword = nullptr;
    QCheckBox* cbDaysOff = nullptr;
    QCheckBox* cbPaydays = nullptr;
    QLineEdit* edRemind = nullptr;
    QLabel* lblLastSync = nullptr;
    QPushButton* bSyncNow = nullptr;
    QPushButton* bForget = nullptr;
    QPushButton* bClose = nullptr;

    // The fields from the saved settings, and the last sync's line.
    void Load();

private:
    void SyncNowClick();
    void ForgetClick();
    void RunFinished(bool succeeded, const QString& message, bool background);
    void ShowLastSync();
    void SetRunning(bool running);

    TSyncRunner& runner_;
    const QLocale locale_;
    SyncSettings saved_; // as last read: the options this dialog does not show are kept from it
    bool running_ = false;
};

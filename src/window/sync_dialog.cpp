/*
 * Load fills the fields from the saved sync settings, and Sync now turns them into a varnok-duty
 * argument list that it hands to the shared runner; Forget runs it with --forget alone. Each of
 * these runs sets running_, which disables the two action buttons until RunFinished handles the
 * runner's finished signal. The same runner carries the window's background syncs, so RunFinished
 * tells this dialog's own runs from the rest by the background flag and running_. saved_ holds the
 * settings as last read, so options the dialog does not show survive a Sync now.
 */
#include "sync_dialog.h"

#include "sync_runner.h"
#include "sync_setup/sync_state.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the edit, so it is deleted with the dialog.
QLineEdit* Edit(QWidget* parent, const char* name, const QString& placeholder) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

// The fields must exist before Load fills them; SetRunning(false) then enables the action buttons
// only if the runner found a program.
TSyncDialog::TSyncDialog(QWidget* parent, TSyncRunner& runner, QLocale locale)
    : QDialog(parent), runner_(runner), locale_(std::move(locale)) {
    setObjectName(QStringLiteral("dlgCalendarSync"));
    setWindowTitle(QStringLiteral("Calendar sync - Varnok® for Tolmere"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Your duty and your own days in a CalDAV calendar, kept current with "
                                  "every change; phones and other computers show it."),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    edUrl = Edit(this, "edUrl", QStringLiteral("https://server/calendars/you/duty/"));
    edUser = Edit(this, "edUser", QStringLiteral("none"));
    edPassword = Edit(this, "edPassword", QString());
    edPassword->setEchoMode(QLineEdit::Password);
    cbDaysOff = new QCheckBox(QStringLiteral("Regular &days off"), this);
    cbDaysOff->setObjectName(QStringLiteral("cbDaysOff"));
    cbPaydays = new QCheckBox(QStringLiteral("&Paydays"), this);
    cbPaydays->setObjectName(QStringLiteral("cbPaydays"));
    edRemind = Edit(this, "edRemind", QStringLiteral("none, or 18:00, or 90m"));
    edRemind->setToolTip(QStringLiteral("A reminder of every duty day and extra shift: HH:MM on the evening "
                                        "before, or a time before the start such as 90m, 2h or 1h30m"));
    form->addRow(QStringLiteral("Calendar &URL:"), edUrl);
    form->addRow(QStringLiteral("&User:"), edUser);
    form->addRow(QStringLiteral("Pass&word:"), edPassword);
    form->addRow(QString(), cbDaysOff);
    form->addRow(QString(), cbPaydays);
    form->addRow(QStringLiteral("&Reminder:"), edRemind);
    layout->addLayout(form);

    lblLastSync = new QLabel(this);
    lblLastSync->setObjectName(QStringLiteral("lblLastSync"));
    lblLastSync->setWordWrap(true);
    // Lets the user select and copy the status text, such as a failure message.
    lblLastSync->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblLastSync);

    auto* buttons = new QDialogButtonBox(this);
    bSyncNow = buttons->addButton(QStringLiteral("&Sync now"), QDialogButtonBox::AcceptRole);
    bSyncNow->setObjectName(QStringLiteral("bSyncNow"));
    bForget = buttons->addButton(QStringLiteral("&Forget"), QDialogButtonBox::DestructiveRole);
    bForget->setObjectName(QStringLiteral("bForget"));
    bClose = buttons->addButton(QDialogButtonBox::Close);
    bClose->setObjectName(QStringLiteral("bClose"));
    layout->addWidget(buttons);
    // The buttons act here; none of them ends the dialog but Close.
    connect(bSyncNow, &QPushButton::clicked, this, &TSyncDialog::SyncNowClick);
    connect(bForget, &QPushButton::clicked, this, &TSyncDialog::ForgetClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    // Every run of the runner reaches RunFinished, including the window's background syncs.
    connect(&runner_, &TSyncRunner::finished, this, &TSyncDialog::RunFinished);
    Load();
    SetRunning(false);
    // The width is fixed at 420, and the height is whatever the laid-out contents ask for.
    resize(420, sizeHint().height());
}

// When the settings file is not read, default settings are used, so the fields come out empty.
void TSyncDialog::Load() {
    const SyncSettingsFile file = ReadSyncSettings(runner_.Files().Settings);
    saved_ = file.State == SyncSettingsFile::Status::Read ? file.Value : SyncSettings{};
    edUrl->setText(saved_.Url);
    edUser->setText(saved_.User);
    // The password is never shown again; its placeholder mentions the keyring only when settings
    // were read with a user in them.
    edPassword->clear();
    edPassword->setPlaceholderText(file.State == SyncSettingsFile::Status::Read && !saved_.User.isEmpty()
                                       ? QStringLiteral("kept in the keyring")
                                       : QString());
    cbDaysOff->setChecked(saved_.HasOption(QStringLiteral("rdo")));
    cbPaydays->setChecked(saved_.HasOption(QStringLiteral("paydays")));
    edRemind->setText(saved_.OptionValue(QStringLiteral("remind")));
    ShowLastSync();
}

void TSyncDialog::ShowLastSync() {
    QString text;
    if (runner_.Program().isEmpty()) {
        text = QStringLiteral("Calendar sync needs varnok-duty, which is not installed beside this program.");
    } else if (const SyncStateFile state = ReadSyncState(runner_.Files().State); state.Value.Last) {
        const SyncOutcome& last = *state.Value.Last;
        // The outcome's time is in seconds since the epoch; it is shown in local time, in the
        // locale's short format.
        const QString when =
            locale_.toString(QDateTime::fromSecsSinceEpoch(last.Time).toLocalTime(), QLocale::ShortFormat);
        text = last.Succeeded ? QStringLiteral("Last sync: %1, %2.").arg(when, last.Message)
                              : QStringLiteral("Last sync: %1, failed: %2").arg(when, last.Message);
    } else {
        text = QStringLiteral("Not synced yet.");
    }
    lblLastSync->setText(text);
}

void TSyncDialog::SetRunning(bool running) {
    running_ = running;
    // Both buttons stay disabled while a run is pending, and always when no program was found.
    for (QWidget* control : {static_cast<QWidget*>(bSyncNow), static_cast<QWidget*>(bForget)})
        control->setEnabled(!running && !runner_.Program().isEmpty());
}

void TSyncDialog::SyncNowClick() {
    const QString url = edUrl->text().trimmed();
    // An empty URL is reported on the status line and no run starts.
    if (url.isEmpty()) {
        lblLastSync->setText(
            QStringLiteral("Enter the calendar's URL, as your calendar server shows it for other "
                           "programs."));
        edUrl->setFocus();
        return;
    }
    // Starting from a copy of saved_ keeps the options not shown here; only the three shown ones
    // are set from the form.
    SyncSettings settings = saved_;
    settings.SetSwitch(QStringLiteral("rdo"), cbDaysOff->isChecked());
    settings.SetSwitch(QStringLiteral("paydays"), cbPaydays->isChecked());
    settings.SetValue(QStringLiteral("remind"), edRemind->text().trimmed());
    QStringList arguments{url};
    const QString user = edUser->text().trimmed();
    if (!user.isEmpty())
        arguments << QStringLiteral("--user") << user;
    // Only the calendar the password command and the permission were saved for keeps them.
    if (url == saved_.Url && user == saved_.User && !saved_.PasswordCommand.isEmpty())
        arguments << QStringLiteral("--password-command") << saved_.PasswordCommand;
    // Plain HTTP stays allowed only for the URL it was saved for.
    if (url == saved_.Url && saved_.AllowHttp)
        arguments << QStringLiteral("--allow-http");
    arguments += settings.CalendarOptions;
    arguments << QStringLiteral("--save");
    QByteArray input;
    if (!edPassword->text().isEmpty()) {
        arguments << QStringLiteral("--password-stdin");
        // The password goes on standard input, not among the arguments, followed by a newline.
        input = edPassword->text().toUtf8() + '\n';
    }
    lblLastSync->setText(QStringLiteral("Syncing…"));
    SetRunning(true);
    runner_.Run(arguments, input);
}

// The fields are left as they are until the run finishes.
void TSyncDialog::ForgetClick() {
    lblLastSync->setText(QStringLiteral("Forgetting…"));
    SetRunning(true);
    runner_.Run({QStringLiteral("--forget")}, {});
}

// Background runs, or runs that finish while this dialog has none pending, only refresh the
// last-sync line, and only when it is idle; a pending run of its own keeps its "Syncing…" text.
void TSyncDialog::RunFinished(bool succeeded, const QString& message, bool background) {
    if (background || !running_) {
        if (!running_)
            ShowLastSync();
        return;
    }
    SetRunning(false);
    // A successful run saved the settings, so reloading shows them as stored, password placeholder
    // included.
    if (succeeded)
        Load();
    // A run that failed before it could record its result (a refused option, a URL that is not one)
    // says why here.
    if (!succeeded)
        lblLastSync->setText(QStringLiteral("Not synced: %1").arg(message));
    else if (!runner_.IsSetUp())
        lblLastSync->setText(message);
}

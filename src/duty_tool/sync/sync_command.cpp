/*
 * Runs varnok-duty sync: it turns the calendar options into the calendar text ics writes, cuts it
 * into event resources and hands them to SyncCalendar together with the sync state read from disk.
 * Settings come from the command line when a URL is given, and from the saved sync settings file
 * otherwise. --save and --forget write and remove that file and the keyring entry tied to it. The
 * calendar is built before the lock file is taken, and the lock is held from reading the state
 * until the command ends, so a second sync waits for the first.
 */
#include "sync_command.h"

#include "duty_tool/command_parts.h"
#include "duty_tool/duty_calendar.h"
#include "duty_tool/ics_options.h"
#include "settings/file_lock.h"
#include "sync/calendar_sync.h"
#include "sync/keyring.h"
#include "sync/password_input.h"
#include "sync_setup/sync_files.h"
#include "sync_setup/sync_settings.h"
#include "sync_setup/sync_state.h"

#include <QDateTime>

namespace fs = std::filesystem;

namespace {

// Enough for a sync of a slow server to end before a second one gives up waiting for it.
constexpr std::chrono::seconds LockPatience{90};

// Each option is built once on first use and shared, so RunSync and SettingsOfRun ask the parser
// about the same option objects.
const QCommandLineOption& UserOption() {
    static const QCommandLineOption option(
        QStringLiteral("user"), QStringLiteral("The user name on the server."), QStringLiteral("NAME"));
    return option;
}

const QCommandLineOption& PasswordCommandOption() {
    static const QCommandLineOption option(
        QStringLiteral("password-command"),
        QStringLiteral("Run CMD by the shell and take the first line it prints as the password, such as "
                       "\"pass show calendar\" (for cron)."),
        QStringLiteral("CMD"));
    return option;
}

const QCommandLineOption& PasswordStdinOption() {
    static const QCommandLineOption option(
        QStringLiteral("password-stdin"),
        QStringLiteral("Read the password from the first line of standard input."));
    return option;
}

const QCommandLineOption& AllowHttpOption() {
    static const QCommandLineOption option(
        QStringLiteral("allow-http"),
        QStringLiteral("Let the password go over plain http:// to another host than this machine."));
    return option;
}

const QCommandLineOption& SaveOption() {
    static const QCommandLineOption option(
        QStringLiteral("save"),
        QStringLiteral("Keep the URL, the user, the password command and the calendar options for "
                       "varnok-duty sync without arguments, and a typed password in the keyring."));
    return option;
}

const QCommandLineOption& ForgetOption() {
    static const QCommandLineOption option(
        QStringLiteral("forget"),
        QStringLiteral("Remove the saved sync settings, the sync state and the password in the keyring. "
                       "The events stay in the calendar."));
    return option;
}

QString PathText(const fs::path& file) {
    return QString::fromStdU16String(file.u16string());
}

fs::path Utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Looks up the settings file afresh from env.SettingsBase and places the sync files beside it.
SyncFiles FilesOf(const DutyToolEnvironment& env) {
    SettingsState state;
    FindSettingsFile(state, env.SettingsBase);
    return SyncFilesBeside(Utf8Path(state.IniFileName));
}

// The keyring entry of a user on a calendar.
QString KeyringKey(const QString& user, const QUrl& calendar) {
    // A user USER on a calendar whose CalendarKey is KEY is stored as USER@KEY, so a new user or a
    // new calendar gives a new entry.
    return user + QLatin1Char('@') + CalendarKey(calendar);
}

QUrl CalendarUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        FailUsage(QStringLiteral("'%1' is not the URL of a calendar: use https://HOST/PATH").arg(text));
    // A user name or password written into the URL is refused; --user is the one way to give the
    // name.
    if (!url.userInfo().isEmpty())
        FailUsage(QStringLiteral("give the user name with --user, not in the URL"));
    return url;
}

// The settings the run works with: those on the command line, or the saved ones when no URL is
// given (with another password command for this run, if one is given).
SyncSettings SettingsOfRun(const QCommandLineParser& parser, const QStringList& operands,
                           const SyncFiles& files) {
    // A URL operand starts the settings from nothing: options not given are empty or false, not
    // taken from the saved file.
    if (!operands.isEmpty()) {
        SyncSettings settings;
        settings.Url = operands.front();
        settings.User = parser.value(UserOption());
        settings.PasswordCommand = parser.value(PasswordCommandOption());
        settings.AllowHttp = parser.isSet(AllowHttpOption());
        settings.CalendarOptions = CalendarArgumentsOf(parser);
        return settings;
    }
    // Without a URL, only --password-command may change the saved run; each of the other saving
    // options is a usage error rather than silently dropped.
    if (!CalendarArgumentsOf(parser).isEmpty() || parser.isSet(UserOption()) || parser.isSet(SaveOption()) ||
        parser.isSet(AllowHttpOption()))
        FailUsage(QStringLiteral("without a URL, sync runs as saved: name the URL to change what it syncs"));
    const SyncSettingsFile saved = ReadSyncSettings(files.Settings);
    // A missing file is a usage error that names the setup command, while an unreadable one is an
    // I/O failure that names the file.
    if (saved.State == SyncSettingsFile::Status::Missing)
        FailUsage(QStringLiteral("calendar sync is not set up: varnok-duty sync URL [options] --save"));
    if (saved.State == SyncSettingsFile::Status::Unreadable)
        throw ToolFailure{IoError, QStringLiteral("the sync settings file %1 cannot be read: %2")
                                       .arg(PathText(files.Settings), QString::fromStdString(saved.Problem))};
    SyncSettings settings = saved.Value;
    if (parser.isSet(PasswordCommandOption()))
        settings.PasswordCommand = parser.value(PasswordCommandOption());
    return settings;
}

// The calendar that the settings' options ask for, as `varnok-duty ics` would write it.
std::string CalendarOf(const SyncSettings& settings, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    // This parser knows only the calendar options, so a saved list holding anything else fails to
    // parse. The program name is put in front because QCommandLineParser::parse skips the first
    // argument.
    parser.addOptions(CalendarOptions());
    if (!parser.parse(QStringList{QStringLiteral("varnok-duty")} + settings.CalendarOptions))
        FailUsage(
            QStringLiteral("the saved calendar options are not understood: %1").arg(parser.errorText()));
    return DutyCalendar(CalendarRequestFrom(parser, env));
}

struct Password {
    QString Text;
    bool Typed = false; // from a person, not from the keyring or a command: --save keeps it
};

// Tries standard input, the password command, the keyring and a terminal prompt in that order,
// stopping at the first that applies. Only standard input and the prompt mark the password as
// typed, which Save relies on. A PasswordInputError from any step becomes an I/O failure.
Password PasswordFor(const SyncSettings& settings, const QUrl& calendar, bool fromStandardInput) {
    try {
        if (fromStandardInput)
            return {PasswordFromStandardInput(), true};
        if (!settings.PasswordCommand.isEmpty())
            return {PasswordFromCommand(settings.PasswordCommand), false};
        const KeyringAnswer stored = ReadKeyringPassword(KeyringKey(settings.User, calendar));
        if (stored.State == KeyringAnswer::Status::Done)
            return {stored.Password, false};
        if (CanPromptForPassword())
            return {
                PromptForPassword(
                    QStringLiteral("Password for %1 at %2: ").arg(settings.User, calendar.toDisplayString())),
                true};
        // Reached when the keyring gave no password and no prompt is possible; the message tells a
        // missing entry apart from a keyring that cannot be read.
        const QString keyring = stored.State == KeyringAnswer::Status::NotFound
                                    ? QStringLiteral("none is in the keyring")
                                    : QStringLiteral("the keyring cannot be read: ") + stored.Problem;
        throw ToolFailure{IoError,
                          QStringLiteral("no password for %1 at %2: %3; use --password-command, or run "
                                         "varnok-duty sync on a terminal once with --save")
                              .arg(settings.User, calendar.toDisplayString(), keyring)};
    } catch (const PasswordInputError& error) {
        throw ToolFailure{IoError, QString::fromStdString(error.what())};
    }
}

void WriteState(const SyncFiles& files, const SyncState& state) {
    // Throws SyncError rather than ToolFailure, so RunSync's handlers treat a state file that
    // cannot be written like a failed sync.
    if (!WriteSyncState(files.State, state))
        throw SyncError(QStringLiteral("cannot write the sync state file %1").arg(PathText(files.State)));
}

FileLock LockSync(const SyncFiles& files) {
    std::error_code error;
    // A folder that cannot be made is not reported here; Acquire then fails, and the message names
    // the lock file.
    fs::create_directories(files.Lock.parent_path(), error);
    // Waits up to LockPatience for a sync that already holds the lock.
    std::optional<FileLock> lock = FileLock::Acquire(files.Lock, LockPatience);
    if (!lock)
        throw ToolFailure{
            IoError,
            QStringLiteral("another sync is running, or %1 cannot be made").arg(PathText(files.Lock))};
    return std::move(*lock);
}

// Whether the settings' password may be in the keyring: it is kept there when typed, unless a
// password command gives it.
bool KeepsPasswordInKeyring(const SyncSettings& settings) {
    // With no user there is no password, and with a password command the keyring is not used.
    return !settings.User.isEmpty() && settings.PasswordCommand.isEmpty();
}

// Keeps the settings, and a typed password in the keyring; a password kept there for other settings
// (another user or calendar, or now a password command) is removed.
void Save(const SyncSettings& settings, const QUrl& calendar, const Password& password,
          const SyncFiles& files) {
    // The old settings are read before the new ones overwrite them, because their user and URL
    // name the keyring entry that may have to be removed.
    const SyncSettingsFile old = ReadSyncSettings(files.Settings);
    if (!WriteSyncSettings(files.Settings, settings))
        throw ToolFailure{
            IoError, QStringLiteral("cannot write the sync settings file %1").arg(PathText(files.Settings))};
    const QString key = KeyringKey(settings.User, calendar);
    if (old.State == SyncSettingsFile::Status::Read && KeepsPasswordInKeyring(old.Value)) {
        const QString oldKey = KeyringKey(old.Value.User, QUrl(old.Value.Url));
        // The old entry is removed when the key has changed or the new settings no longer keep a
        // password there. An unchanged key keeps its entry, which is overwritten below only when a
        // password was typed.
        if (oldKey != key || !KeepsPasswordInKeyring(settings))
            DeleteKeyringPassword(oldKey);
    }
    // A password taken from the keyring or from a command is never written back.
    if (!password.Typed || !KeepsPasswordInKeyring(settings))
        return;
    const KeyringAnswer stored = WriteKeyringPassword(key, password.Text);
    // The settings are already written when this fails, which is why the message says the sync is
    // saved.
    if (stored.State != KeyringAnswer::Status::Done)
        throw ToolFailure{IoError,
                          QStringLiteral("the sync is saved, but the password could not go into the "
                                         "keyring (%1): later syncs ask for it, or use --password-command")
                              .arg(stored.Problem)};
}

int Forget(const SyncFiles& files, const DutyToolEnvironment& env) {
    std::error_code error;
    // With neither file there is nothing to lock or remove, and the command still succeeds.
    if (!fs::exists(files.Settings, error) && !fs::exists(files.State, error)) {
        Print(*env.Out, QStringLiteral("Calendar sync is not set up; nothing to forget.\n"));
        return 0;
    }
    const FileLock lock = LockSync(files);
    // Read before removal so the keyring entry can still be named afterwards.
    const SyncSettingsFile saved = ReadSyncSettings(files.Settings);
    for (const fs::path& file : {files.Settings, files.State}) {
        // std::filesystem::remove does not treat a missing file as an error, so when one of the
        // two files is absent the other is still removed.
        fs::remove(file, error);
        if (error)
            throw ToolFailure{IoError, QStringLiteral("cannot remove %1").arg(PathText(file))};
    }
    if (saved.State == SyncSettingsFile::Status::Read && KeepsPasswordInKeyring(saved.Value)) {
        const KeyringAnswer deleted =
            DeleteKeyringPassword(KeyringKey(saved.Value.User, QUrl(saved.Value.Url)));
        // Only a keyring that cannot be reached is a failure; an entry that is not there is not.
        if (deleted.State == KeyringAnswer::Status::Failed)
            throw ToolFailure{IoError,
                              QStringLiteral("the sync settings are removed, but the keyring cannot be "
                                             "reached (%1): a password kept there stays")
                                  .arg(deleted.Problem)};
    }
    Print(*env.Out, QStringLiteral("Calendar sync is forgotten; its events stay in the calendar.\n"));
    return 0;
}

// Everything that can be checked without the network or the state file is checked first: options,
// URL, the http rule and the calendar text. Only then is the lock taken and the state read.
int RunSync(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser,
                  "Make the CalDAV calendar at URL hold exactly the events that varnok-duty ics writes with\n"
                  "the same options: one resource per event, created, replaced and deleted as they change.\n"
                  "Events this command did not put there are never touched. An event of its own that was\n"
                  "changed on the server is replaced by its own version.\n\n"
                  "The password comes from --password-stdin, --password-command, the keyring, or a prompt\n"
                  "on the terminal, in that order. Without a URL, the settings kept by --save are used.");
    parser.addPositionalArgument(
        QStringLiteral("URL"),
        QStringLiteral("The calendar collection, such as https://HOST/dav/calendars/NAME/duty/."),
        QStringLiteral("[URL]"));
    parser.addOptions(CalendarOptions());
    parser.addOptions({UserOption(), PasswordCommandOption(), PasswordStdinOption(), AllowHttpOption(),
                       SaveOption(), ForgetOption()});
    if (!ParseSubcommand(parser, "sync", arguments, env))
        return 0;
    const QStringList operands = Operands(parser, 1);
    const SyncFiles files = FilesOf(env);
    if (parser.isSet(ForgetOption())) {
        // optionNames lists each option found on the command line, --forget included, so more than
        // one name means another option was given.
        if (!operands.isEmpty() || parser.optionNames().size() > 1)
            FailUsage(QStringLiteral("--forget takes nothing else"));
        return Forget(files, env);
    }
    const SyncSettings settings = SettingsOfRun(parser, operands, files);
    const QUrl calendar = CalendarUrl(settings.Url);
    // The http rule applies only with a user, since without one no password is sent.
    if (!settings.User.isEmpty() && !PasswordMayGoTo(calendar, settings.AllowHttp))
        FailUsage(QStringLiteral("%1 is plain http: the password would cross the network unencrypted. Use "
                                 "https://, or --allow-http if you trust every network between here and %2")
                      .arg(calendar.toDisplayString(), calendar.host()));
    SyncRequest request;
    request.Calendar = calendar;
    request.Connection.User = settings.User;
    const std::string text = CalendarOf(settings, env);
    try {
        // A calendar that SplitCalendar cannot cut into events is an I/O failure, raised before
        // any lock is taken or any server is reached.
        request.Resources = SplitCalendar(text);
    } catch (const CalendarSplitError& error) {
        throw ToolFailure{IoError,
                          QStringLiteral("the calendar cannot be cut into events: %1").arg(error.what())};
    }

    const FileLock lock = LockSync(files);
    const SyncStateFile stateFile = ReadSyncState(files.State);
    if (stateFile.State == SyncStateFile::Status::Unreadable)
        throw ToolFailure{IoError,
                          QStringLiteral("the sync state file %1 cannot be read (%2): remove it to start "
                                         "afresh; events this sync put into the calendar before are then "
                                         "left there")
                              .arg(PathText(files.State), QString::fromStdString(stateFile.Problem))};
    SyncState state = stateFile.Value;
    // From here on every failure is also the last sync's result, which the window shows.
    const auto record = [&](bool succeeded, const QString& message) {
        state.Last = SyncOutcome{QDateTime::currentSecsSinceEpoch(), succeeded, message};
        // Calendars left with no events are dropped before the state is written.
        std::erase_if(state.Calendars, [](const auto& calendar) { return calendar.second.Events.empty(); });
        WriteState(files, state);
    };
    SyncReport report;
    Password password;
    try {
        // Without a user no password is looked for, and the connection carries an empty one.
        if (!settings.User.isEmpty())
            password = PasswordFor(settings, calendar, parser.isSet(PasswordStdinOption()));
        request.Connection.Password = password.Text;
        // SyncCalendar is handed a callback that writes each state it reports, not only the final
        // one.
        report = SyncCalendar(request, state, [&files](const SyncState& now) { WriteState(files, now); });
        record(true, ReportText(report));
        // --save runs only after a successful sync; if it fails, the ToolFailure handler records
        // that failure in place of the success just recorded.
        if (parser.isSet(SaveOption()))
            Save(settings, calendar, password, files);
    } catch (const SyncError& error) {
        const QString message = QString::fromStdString(error.what());
        // A state that cannot be written while recording is swallowed, so the sync's own message
        // is the one reported.
        try {
            record(false, message);
        } catch (const SyncError&) {
        }
        throw ToolFailure{IoError, message};
    } catch (const ToolFailure& failure) {
        try {
            record(false, failure.Message);
        } catch (const SyncError&) {
        }
        // The ToolFailure passes on unchanged, with its exit code and message kept.
        throw;
    }
    Print(*env.Out, QStringLiteral("%1: %2\n").arg(calendar.toDisplayString(), ReportText(report)));
    return 0;
}

} // namespace

// Registered under the name sync and run by RunSync.
DutySubcommand SyncSubcommand() {
    return {"sync", &RunSync};
}

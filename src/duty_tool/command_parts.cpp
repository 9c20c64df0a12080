/*
 * Shared parts of varnok-duty's subcommands: the common options, parsing, reading the settings,
 * choosing the assignment, date operands and ranges, and writing output. Every failure is thrown
 * as a ToolFailure, never returned: UsageError for bad input, IoError for files and settings. A
 * subcommand's parser needs PrepareParser before ParseSubcommand, because ParseSubcommand asks for
 * the help option that PrepareParser adds. Output goes to standard output, or is written
 * atomically to a file that is checked first against every file that OwnFiles lists.
 */
#include "command_parts.h"

#include "assignment_text.h"
#include "date_argument.h"
#include "member_days/days_store.h"
#include "schedule/duty_rotation.h"
#include "settings/alpha_color.h"
#include "settings/atomic_file.h"
#include "settings/settings_file.h"
#include "sync_setup/sync_files.h"

#include <QDir>
#include <QRegularExpression>

namespace fs = std::filesystem;

namespace {

// Built from a u8string, so the bytes of IniFileName are taken as UTF-8 rather than in the native
// narrow encoding.
fs::path Utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

QString PathText(const fs::path& file) {
    return QString::fromStdU16String(file.u16string());
}

// Writes `bytes` to `file` whole, unless it is one of the program's own files.
void ReplaceOutputFile(const std::string& bytes, const QString& file, const DutyToolEnvironment& env) {
    const fs::path output(file.toStdU16String());
    // Every own file is checked before anything is written, so a refused name leaves both files
    // untouched.
    for (const OwnFile& own : OwnFiles(env)) {
        if (IsSameFile(output, own.File))
            FailUsage(QStringLiteral("%1 is %2 (%3): write the output to another file")
                          .arg(file, QLatin1String(own.Role), PathText(own.File)));
    }
    // Filled by ReplaceFileAtomically only when it fails, and carried into the IoError message.
    std::string why;
    if (!ReplaceFileAtomically(output, bytes, &why))
        throw ToolFailure{IoError,
                          QStringLiteral("cannot write %1: %2").arg(file, QString::fromStdString(why))};
}

// The saved assignment as the window selects it: an exact entry name, else the first entry (TFD).
int SavedAssignment(const LoadedSettings& loaded) {
    // Names must match exactly, so "group 3" matches no entry. An unknown or empty saved name
    // gives 0, which GroupFor then rejects as TFD.
    const QString saved = QString::fromStdString(loaded.WorkAssign);
    for (int assignment = 0; assignment < AssignmentCount; ++assignment) {
        if (AssignmentName(assignment) == saved)
            return assignment;
    }
    return 0;
}

} // namespace

const QCommandLineOption& AssignmentOption() {
    // A function-local static: built once on first call and then shared by every subcommand that
    // adds or queries it.
    static const QCommandLineOption option(
        QStringList{QStringLiteral("a"), QStringLiteral("assignment")},
        QStringLiteral("The group: 1 to 7, or \"Group 3\". Default: the assignment saved in the settings."),
        QStringLiteral("GROUP"));
    return option;
}

const QCommandLineOption& FromOption() {
    static const QCommandLineOption option(QStringLiteral("from"),
                                           QStringLiteral("First day, YYYY-MM-DD, today or tomorrow."),
                                           QStringLiteral("DATE"));
    return option;
}

const QCommandLineOption& ToOption() {
    static const QCommandLineOption option(QStringLiteral("to"),
                                           QStringLiteral("Last day, YYYY-MM-DD, today or tomorrow."),
                                           QStringLiteral("DATE"));
    return option;
}

const QCommandLineOption& OutputOption() {
    static const QCommandLineOption option(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write to FILE (never the settings or the days file); - (the default) is standard "
                       "output."),
        QStringLiteral("FILE"));
    return option;
}

const QCommandLineOption& OpenOption() {
    static const QCommandLineOption option(
        QStringLiteral("open"),
        QStringLiteral("Write the file into the documents folder, named after the group and "
                       "the year, and open it with the desktop's program for it."));
    return option;
}

const QCommandLineOption& HelpOption() {
    static const QCommandLineOption option(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Show this help."));
    return option;
}

// Marked noreturn, so callers can use it in a branch that has no value to return.
[[noreturn]] void FailUsage(const QString& message) {
    throw ToolFailure{UsageError, message};
}

// Writes the UTF-8 bytes as they are, with no newline added and no filtering; PrintLines is the
// variant for text taken from files.
void Print(std::ostream& stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    stream.write(bytes.constData(), bytes.size());
}

void PrintLines(std::ostream& stream, const QString& lines) {
    QString clean;
    clean.reserve(lines.size());
    for (const QChar character : lines) {
        const char16_t code = character.unicode();
        if (character.category() != QChar::Other_Control || code == u'\t' || code == u'\n')
            clean += character;
        else if (code < 0x80)
            clean += QStringLiteral("\\x%1").arg(static_cast<uint>(code), 2, 16, QLatin1Char('0'));
        else
            clean += QStringLiteral("\\u%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'));
    }
    Print(stream, clean);
}

QString HelpText(const QCommandLineParser& parser, const QString& command) {
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype options = text.indexOf(QStringLiteral(" [options]"));
    // Falls back to Qt's own text when " [options]" is not on its first line.
    if (options < 0 || options > lineEnd)
        return text;
    QString usage = QStringLiteral("Usage: varnok-duty");
    if (!command.isEmpty())
        usage += QLatin1Char(' ') + command;
    // Replaces whatever precedes " [options]", including the path Qt put there. For "day", "Usage:
    // /usr/bin/varnok-duty [options] date" becomes "Usage: varnok-duty day [options] date".
    return usage + text.mid(options);
}

void PrepareParser(QCommandLineParser& parser, const char* summary) {
    parser.setApplicationDescription(QString::fromLatin1(summary));
    parser.addOption(HelpOption());
}

bool ParseSubcommand(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                     const DutyToolEnvironment& env, OperandCheck operandCheck) {
    if (!parser.parse(arguments)) {
        // Qt reads "-0001-01-01" as the options 0, 0, 0, 1, -, ...
        static const QRegularExpression negative(QStringLiteral("^-\\d"));
        // mid(1) skips the program name. Each argument that starts with "-" and a digit goes to
        // operandCheck, which can throw a date message of its own. Qt's generic error is raised
        // only when no check throws.
        for (const QString& argument : arguments.mid(1)) {
            if (operandCheck != nullptr && negative.match(argument).hasMatch())
                operandCheck(argument, env);
        }
        FailUsage(parser.errorText());
    }
    // The help goes to standard output. false tells the caller to stop without an error.
    if (parser.isSet(HelpOption())) {
        Print(*env.Out, HelpText(parser, QString::fromLatin1(command)));
        return false;
    }
    return true;
}

QStringList Operands(const QCommandLineParser& parser, qsizetype most) {
    QStringList operands = parser.positionalArguments();
    // Names the first surplus operand. With most 1 and operands "2027-01-15" and "x", the message
    // is "unexpected argument 'x'".
    if (operands.size() > most)
        FailUsage(QStringLiteral("unexpected argument '%1'").arg(operands.at(most)));
    return operands;
}

ToolSettings ReadToolSettings(const DutyToolEnvironment& env, bool withColors) {
    ToolSettings settings;
    FindSettingsFile(settings.State, env.SettingsBase);
    try {
        // Colors are read only when withColors is set. A bad color is fatal and is reported with
        // the settings file's name.
        settings.Loaded = withColors ? LoadSettings(settings.State) : LoadConfigSettings(settings.State);
    } catch (const ColorConversionError& error) {
        throw ToolFailure{IoError, QStringLiteral("settings file %1: %2")
                                       .arg(QString::fromStdString(settings.State.IniFileName),
                                            QString::fromStdString(error.what()))};
    }
    // Any other problem only warns, and the defaults are used. PrintLines escapes control
    // characters that come from the file's text.
    if (!settings.Loaded.Problem.empty())
        PrintLines(*env.Err,
                   QStringLiteral("varnok-duty: the settings file %1 cannot be read: %2; the defaults "
                                  "are used\n")
                       .arg(QString::fromStdString(settings.State.IniFileName),
                            QString::fromStdString(settings.Loaded.Problem)));
    return settings;
}

int GroupFor(const QCommandLineParser& parser, const LoadedSettings& loaded) {
    const int assignment = AnyAssignmentFor(parser, loaded);
    // The two messages tell apart a TFD chosen with --assignment and a TFD that is saved.
    // AnyAssignmentFor itself lets 0 pass, for callers that accept TFD.
    if (assignment == 0 && parser.isSet(AssignmentOption()))
        FailUsage(QStringLiteral("TFD has no duty rotation: choose a group, 1 to 7"));
    if (assignment == 0)
        FailUsage(QStringLiteral("the saved assignment is TFD, which has no duty rotation: "
                                 "choose a group with --assignment"));
    return assignment;
}

int AnyAssignmentFor(const QCommandLineParser& parser, const LoadedSettings& loaded) {
    if (!parser.isSet(AssignmentOption()))
        return SavedAssignment(loaded);
    const QString text = parser.value(AssignmentOption());
    const std::optional<int> assignment = AssignmentFromText(text);
    // Text that AssignmentFromText cannot read is a usage error and never falls back to the saved
    // assignment.
    if (!assignment)
        FailUsage(
            QStringLiteral("unknown assignment '%1': use 1 to 7 or \"Group 1\" to \"Group 7\"").arg(text));
    return *assignment;
}

void CheckDateOperand(const QString& text, const DutyToolEnvironment& env) {
    // The date is discarded; only the throw matters. This fits the OperandCheck form that
    // ParseSubcommand calls.
    DateOperand(text, env);
}

TDateTime DateOperand(const QString& text, const DutyToolEnvironment& env) {
    // The clock is passed so that "today" and "tomorrow" are resolved against env.Clock.
    const std::optional<TDateTime> date = DateFromArgument(text, *env.Clock);
    if (!date)
        FailUsage(QStringLiteral("'%1' is not a date: use YYYY-MM-DD, today or tomorrow").arg(text));
    return *date;
}

DayRange RangeOptions(const QCommandLineParser& parser, const DutyToolEnvironment& env, TDateTime defaultFrom,
                      std::optional<TDateTime> defaultTo) {
    DayRange range;
    range.First = parser.isSet(FromOption()) ? DateOperand(parser.value(FromOption()), env) : defaultFrom;
    // Without --to, defaultTo is used if given, else 31 December of First's year: --from
    // 2027-03-10 alone gives 2027-12-31.
    if (parser.isSet(ToOption()))
        range.Last = DateOperand(parser.value(ToOption()), env);
    else if (defaultTo)
        range.Last = *defaultTo;
    else
        range.Last = DateSerial(YearMonthDayOf(range.First).year() / std::chrono::December / 31);
    // Equal ends are allowed, so a single day is a valid range; only First after Last fails.
    if (range.First > range.Last)
        FailUsage(QStringLiteral("--from %1 is after --to %2")
                      .arg(IsoDateText(range.First), IsoDateText(range.Last)));
    return range;
}

void RequireScheduledRange(const DayRange& range) {
    for (const TDateTime date : {range.First, range.Last}) {
        // Only the two ends are checked. ScheduleCutoff is excluded and PickerMaxDate included, so
        // the message shows ScheduleCutoff + 1 as the first valid day.
        if (date <= ScheduleCutoff || date > PickerMaxDate)
            FailUsage(
                QStringLiteral("%1 lies outside the duty schedule, %2 to %3")
                    .arg(IsoDateText(date), IsoDateText(ScheduleCutoff + 1), IsoDateText(PickerMaxDate)));
    }
}

void WriteOutput(const std::string& bytes, const QString& file, const DutyToolEnvironment& env) {
    // "-" writes straight to env.Out, without the own-file check or an atomic replace.
    if (file == QLatin1String("-")) {
        env.Out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    ReplaceOutputFile(bytes, file, env);
}

std::vector<OwnFile> OwnFiles(const DutyToolEnvironment& env) {
    SettingsState state;
    // The settings file is looked up again on each call. The days, lock and sync files are derived
    // from its location, since they live beside it.
    FindSettingsFile(state, env.SettingsBase);
    const fs::path settings = Utf8Path(state.IniFileName);
    const fs::path days = DaysFileBeside(settings);
    const SyncFiles sync = SyncFilesBeside(settings);
    return {
        {settings, "the settings file"},
        {days, "the days file"},
        {DaysLockFileOf(days), "the lock file of the days file"},
        {sync.Settings, "the sync settings file"},
        {sync.State, "the sync state file"},
        {sync.Lock, "the lock file of the sync state"},
    };
}

void WriteAndOpen(const std::string& bytes, const QString& name, const DutyToolEnvironment& env) {
    // mkpath creates missing parent folders too. An empty or uncreatable folder fails before any
    // bytes are written.
    if (env.DocumentsFolder.isEmpty() || !QDir().mkpath(env.DocumentsFolder))
        throw ToolFailure{IoError, QStringLiteral("no documents folder to write %1 into").arg(name)};
    const QString file = QDir(env.DocumentsFolder).filePath(name);
    ReplaceOutputFile(bytes, file, env);
    // The path is printed before opening, so it is reported even if opening fails afterwards.
    Print(*env.Out, file + QLatin1Char('\n'));
    // An empty string from env.Open counts as success. Without an Open function the call always
    // ends in an IoError, after the file has already been written.
    const QString failure =
        env.Open ? env.Open(QUrl::fromLocalFile(file)) : QStringLiteral("no desktop to open it");
    if (!failure.isEmpty())
        throw ToolFailure{IoError, QStringLiteral("cannot open %1: %2").arg(file, failure)};
}

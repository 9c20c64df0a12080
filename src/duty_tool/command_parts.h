#pragma once
// The pieces the varnok-duty subcommands are made of: the failure that ends a command with one line
// and an exit code, the shared options, parsing with --help, the read-only settings, the group to
// put out, dates, and the writing of output files (whole or not at all).

#include "duty_command.h"
#include "member_days/day_mark.h"
#include "schedule/date_serial.h"
#include "settings/settings_file.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

inline constexpr int UsageError = 2;
inline constexpr int IoError = 1;

// Thrown to end a command; RunDutyTool prints "varnok-duty: <Message>" and returns ExitCode.
struct ToolFailure {
    int ExitCode;
    QString Message;
};

[[noreturn]] void FailUsage(const QString& message);

// The text as UTF-8.
void Print(std::ostream& stream, const QString& text);

// Lines for people and for line-based scripts, to a terminal or a pipe alike, as UTF-8: every control
// character in them but tab and the line feeds that end lines shows as a visible escape, "\x1b"
// ("\u009b" for the C1 controls), so nothing a file holds reaches a terminal raw. Every line answer
// that can hold text from a file (marks, day, tally) and every error line are printed through it.
void PrintLines(std::ostream& stream, const QString& lines);

// -a/--assignment GROUP, --from DATE, --to DATE, -o/--output FILE, --open, -h/--help.
const QCommandLineOption& AssignmentOption();
const QCommandLineOption& FromOption();
const QCommandLineOption& ToOption();
const QCommandLineOption& OutputOption();
const QCommandLineOption& OpenOption();
const QCommandLineOption& HelpOption();

// Qt's help text with "varnok-duty COMMAND" in its usage line instead of the path the program was
// started by; an empty command for the top level.
QString HelpText(const QCommandLineParser& parser, const QString& command);

// The description and --help of a subcommand's parser.
void PrepareParser(QCommandLineParser& parser, const char* summary);

// Checks an operand and raises its usage error when it is none, such as DateOperand.
using OperandCheck = void (*)(const QString& text, const DutyToolEnvironment& env);

// Parses (a usage error on failure) and answers --help; false when help was printed. An argument
// such as "-0001-01-01" reads as options to the parser: for a command whose operand it could be,
// `operandCheck` gives the error for it instead.
bool ParseSubcommand(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                     const DutyToolEnvironment& env, OperandCheck operandCheck = nullptr);

// The OperandCheck of a date operand.
void CheckDateOperand(const QString& text, const DutyToolEnvironment& env);

// The subcommand's positional arguments; more than `most` is a usage error.
QStringList Operands(const QCommandLineParser& parser, qsizetype most);

struct ToolSettings {
    SettingsState State;
    LoadedSettings Loaded;
};

// The user's settings, read where the program reads them, without creating or writing anything.
// Colors are read, and must be valid (an I/O failure otherwise), only when `withColors`. A settings
// file that is there but gives only defaults is named once on the error stream, with why.
ToolSettings ReadToolSettings(const DutyToolEnvironment& env, bool withColors);

// The group of --assignment, else the saved one (as the window selects it); TFD, an unknown
// assignment or nothing saved is a usage error.
int GroupFor(const QCommandLineParser& parser, const LoadedSettings& loaded);

// The assignment of --assignment, else the saved one, TFD (0) included; an unknown assignment is a
// usage error.
int AnyAssignmentFor(const QCommandLineParser& parser, const LoadedSettings& loaded);

// A date argument, or a usage error.
TDateTime DateOperand(const QString& text, const DutyToolEnvironment& env);

// The days of --from and --to: without --from `defaultFrom`; without --to `defaultTo`, or the last day
// of the first day's year when that is nothing. A usage error when the first day lies after the last.
DayRange RangeOptions(const QCommandLineParser& parser, const DutyToolEnvironment& env, TDateTime defaultFrom,
                      std::optional<TDateTime> defaultTo);

// A usage error unless both ends of `range` lie in the duty schedule, 2022-01-01 to 2100-12-31.
void RequireScheduledRange(const DayRange& range);

// "-" is standard output; anything else is replaced whole through the atomic writer, but never one
// of the program's own files (see OwnFiles): that is a usage error.
void WriteOutput(const std::string& bytes, const QString& file, const DutyToolEnvironment& env);

// The files of the program that an output file must never replace, with what each is for messages:
// the settings file, the days file and its lock file.
struct OwnFile {
    std::filesystem::path File;
    const char* Role; // "the settings file"
};
std::vector<OwnFile> OwnFiles(const DutyToolEnvironment& env);

// --open: `name` in the documents folder (made when missing), its path on standard output, then the
// file handed to the desktop.
void WriteAndOpen(const std::string& bytes, const QString& name, const DutyToolEnvironment& env);

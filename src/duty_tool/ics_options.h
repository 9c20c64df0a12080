#pragma once
// The options that say what goes into a group's calendar, shared by the ics and sync commands:
// --assignment, --from, --to, --rdo, --paydays, --runs, --shift-start, --shift-hours, --remind and
// --no-marks, and the calendar request they make.

#include "command_parts.h"
#include "duty_calendar.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

// Every calendar option, in the order the help lists them.
const QList<QCommandLineOption>& CalendarOptions();

// The calendar the parsed options ask for, with the member's marks from the days file unless
// --no-marks; a usage error for options that do not go together or values out of range.
DutyCalendarRequest CalendarRequestFrom(const QCommandLineParser& parser, const DutyToolEnvironment& env);

// The calendar options set in `parser`, one argument each under the long name: "--rdo",
// "--remind=18:00", "--assignment=3".
QStringList CalendarArgumentsOf(const QCommandLineParser& parser);

#pragma once
// The sync subcommand of varnok-duty: makes a CalDAV calendar hold what `varnok-duty ics` writes with
// the same options, keeps its settings with --save and forgets them with --forget (src/sync does the
// CalDAV work). Needs a QCoreApplication with its event loop.

#include "duty_tool/duty_command.h"

DutySubcommand SyncSubcommand();

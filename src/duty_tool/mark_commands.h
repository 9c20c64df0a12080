#pragma once
// The varnok-duty commands of the member's own days: mark (put a mark on a day, or clear it), marks
// (list them, one line a mark), tally (count a span against the rotation, or each pay period of it)
// and trades (who owes whom). Only mark writes, and only the days file.

#include "duty_command.h"

#include <vector>

// mark, marks, tally and trades.
std::vector<DutySubcommand> MarkSubcommands();

#pragma once
// Colleagues' names as the member types them, and the one rule that tells whether two of them name the
// same colleague: compared without letter case (Unicode case folding), after trimming and collapsing
// the blanks inside into one space, in Unicode normalization form C. "Dana Smith", " dana   SMITH"
// and "DANA SMITH" are one colleague; a name keeps the spelling it was typed in. The window's name
// completion and varnok-duty's ledger use this rule, and nothing else compares names.

#include "member_days/day_mark.h"

#include <QString>
#include <QStringList>

// The form in which names of the same colleague are equal: "dana smith" for all three above.
QString ColleagueKey(const QString& name);

// A name as the member typed it, trimmed: what a mark stores. Whether it is a valid name is
// ColleagueProblem's to say.
QString TypedColleagueName(const QString& text);

// The colleagues named on `marks`, one for each key, each spelled as on its earliest mark, sorted
// by key.
QStringList ColleagueNames(const DayMarks& marks);

// The names among `names` whose key begins with the key of `typed`, or that hold it after a blank,
// in the order of `names`: what the completion offers for a name being typed ("smi" finds "Dana
// Smith"). Every name for an empty `typed`.
QStringList ColleagueNamesMatching(const QStringList& names, const QString& typed);

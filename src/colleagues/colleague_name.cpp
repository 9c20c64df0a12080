#include "colleague_name.h"

#include <map>

QString ColleagueKey(const QString& name) {
    // Folding can undo the composition of a character, so the form is made once more at the end.
    return name.normalized(QString::NormalizationForm_C)
        .simplified()
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

QString TypedColleagueName(const QString& text) {
    return text.trimmed();
}

QStringList ColleagueNames(const DayMarks& marks) {
    // Marks come in date order: the first spelling of a key is its earliest.
    std::map<QString, QString> byKey;
    for (const auto& [date, mark] : marks) {
        if (!mark.Colleague.empty()) {
            const QString name = QString::fromStdString(mark.Colleague);
            byKey.try_emplace(ColleagueKey(name), name);
        }
    }
    QStringList names;
    for (const auto& [key, name] : byKey)
        names.append(name);
    return names;
}

QStringList ColleagueNamesMatching(const QStringList& names, const QString& typed) {
    const QString wanted = ColleagueKey(typed);
    QStringList matching;
    for (const QString& name : names) {
        const QString key = ColleagueKey(name);
        if (key.startsWith(wanted) || key.contains(QLatin1Char(' ') + wanted))
            matching.append(name);
    }
    return matching;
}

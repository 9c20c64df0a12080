/*
 * Builds one trade line per colleague from three pieces: the name, the balance in words taken from
 * the sign of the account's Balance(), and one clause for each non-empty day list, the traded-away
 * days always before the worked-for days.
 */
#include "trade_lines.h"

#include "date_argument.h"

#include <QStringList>

namespace {

QString Shifts(int count) {
    return count == 1 ? QStringLiteral("1 shift") : QStringLiteral("%1 shifts").arg(count);
}

// A positive balance reads as the colleague owing the member. A balance of -2 gives "you owe 2
// shifts", 1 gives "owes you 1 shift", and 0 gives "even".
QString Balance(int balance) {
    if (balance > 0)
        return QStringLiteral("owes you ") + Shifts(balance);
    if (balance < 0)
        return QStringLiteral("you owe ") + Shifts(-balance);
    return QStringLiteral("even");
}

// "; traded away 2027-01-04, 2027-02-09 (12 hours)", or nothing without days.
QString Days(const char* label, const std::vector<TradeDay>& days) {
    if (days.empty())
        return {};
    QStringList dates;
    for (const TradeDay& day : days) {
        QString date = IsoDateText(day.Date);
        // Hours appear only when the day has them. Exactly 1 takes the singular, so 12 gives " (12
        // hours)" and 1 gives " (1 hour)".
        if (day.Hours)
            date += QStringLiteral(" (%1 %2)")
                        .arg(QString::fromStdString(HoursText(*day.Hours)),
                             *day.Hours == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
        dates.append(date);
    }
    return QStringLiteral("; ") + QLatin1String(label) + QLatin1Char(' ') + dates.join(QStringLiteral(", "));
}

} // namespace

QString TradeLine(const ColleagueAccount& account) {
    return account.Name + QStringLiteral(": ") + Balance(account.Balance()) +
           Days("traded away", account.TradedAway) + Days("worked for them", account.WorkedFor);
}

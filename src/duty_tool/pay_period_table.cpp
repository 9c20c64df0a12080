/*
 * Lays out the rows of tally --by-payday as an aligned table or as CSV. Both take their cells from
 * Fields, so the two outputs hold the same figures in the same order. The table joins the period
 * into one cell, and the CSV splits it into start and end.
 */
#include "pay_period_table.h"

#include "date_argument.h"

#include <QStringList>
#include <algorithm>

namespace {

QString Number(int value) {
    return QString::number(value);
}

QString Hours(double hours) {
    return QString::fromStdString(HoursText(RoundedHours(hours)));
}

// The fields of a row, in the order of the headings; the period as one field or two.
QStringList Fields(const PayPeriodTally& row, std::optional<double> shiftHours, bool periodInOne) {
    const MarkTally& tally = row.Tally;
    // In CSV form a row has 11 fields and in table form 10; the last field is empty when there is
    // no shift length.
    QStringList fields{IsoDateText(row.Payday)};
    if (periodInOne)
        fields << IsoDateText(row.Period.First) + QStringLiteral(" to ") + IsoDateText(row.Period.Last);
    else
        fields << IsoDateText(row.Period.First) << IsoDateText(row.Period.Last);
    fields << Number(tally.ScheduledDutyDays) << Number(tally.Count(MarkKind::Leave))
           << Number(tally.Count(MarkKind::Sick)) << Number(tally.Count(MarkKind::TradedAway))
           << Number(tally.Count(MarkKind::ExtraShift)) << Number(tally.DaysWorked())
           << Hours(tally.HeldOverHours) << (shiftHours ? Hours(tally.HoursWorked(*shiftHours)) : QString());
    return fields;
}

} // namespace

QString PayPeriodTable(const std::vector<PayPeriodTally>& periods, std::optional<double> shiftHours) {
    QStringList headings{QStringLiteral("Payday"), QStringLiteral("Period"), QStringLiteral("Duty"),
                         QStringLiteral("Leave"),  QStringLiteral("Sick"),   QStringLiteral("Traded"),
                         QStringLiteral("Extra"),  QStringLiteral("Worked"), QStringLiteral("Held over (h)")};
    if (shiftHours)
        headings << QStringLiteral("Hours");
    std::vector<QStringList> rows{headings};
    for (const PayPeriodTally& period : periods)
        rows.push_back(Fields(period, shiftHours, true).mid(0, headings.size()));
    // Each width is the longest cell in its column, the heading included.
    std::vector<qsizetype> widths(static_cast<std::size_t>(headings.size()), 0);
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], row.at(column).size());
    }
    QString table;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const int width = static_cast<int>(widths[std::size_t(column)]);
            // The dates to the left, the figures to the right.
            cells << (column < 2 ? row.at(column).leftJustified(width)
                                 : row.at(column).rightJustified(width));
        }
        table += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return table;
}

QString PayPeriodCsv(const std::vector<PayPeriodTally>& periods, std::optional<double> shiftHours) {
    // No field is quoted: each is a date, a plain number or empty, and every row ends in CR LF.
    QString csv = QStringLiteral("payday,period_start,period_end,scheduled,leave,sick,traded_away,"
                                 "extra_shifts,worked,held_over_hours,hours\r\n");
    for (const PayPeriodTally& period : periods)
        csv += Fields(period, shiftHours, false).join(QLatin1Char(',')) + QStringLiteral("\r\n");
    return csv;
}

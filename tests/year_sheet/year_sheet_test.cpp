// The sheet as files: the PDF read back with poppler's tools (page size, metadata, the month names,
// weekday names and day numbers where the layout puts them, the legend), the PNG's size, and the
// page size a locale gets by default.

#include "sheet_samples.h"
#include "year_sheet/year_sheet.h"
#include "year_sheet/year_sheet_geometry.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// poppler's tools are Linux programs, which a Windows build cannot start: there
// scripts/check-windows-install reads back a year sheet that the Windows program wrote.
#ifndef _WIN32
struct Word {
    // The corners come straight from pdftotext's bbox output, in points from the page's top left,
    // so they can be compared with YearSheetGeometry rectangles built on a page rectangle at the
    // origin.
    QRectF box;
    QString text;
};

// A program that cannot start, takes longer than 30 seconds, crashes or exits nonzero records a
// non-fatal failure with its stderr and yields an empty string, so the caller's own checks then
// fail instead of the test stopping here.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfFile {
public:
    // dir_ is declared before path_, so it is built first and filePath can be called on it here.
    // The written PDF goes away with the temporary directory when the object is destroyed.
    explicit PdfFile(const QByteArray& pdf) : path_(dir_.filePath(QStringLiteral("sheet.pdf"))) {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            ADD_FAILURE() << "cannot write " << path_.toStdString();
    }

    // Each call runs the tool afresh on the written file; the tool paths come from the VARNOK_
    // macros.
    QString Info() const { return Run(QStringLiteral(VARNOK_PDFINFO), {path_}); }
    QString Fonts() const { return Run(QStringLiteral(VARNOK_PDFFONTS), {path_}); }

    // Every word with its box in points, from the page's top left corner.
    std::vector<Word> Words() const {
        // With -bbox and the output "-", pdftotext prints an HTML page on stdout that holds one
        // <word> element per word.
        const QString html =
            Run(QStringLiteral(VARNOK_PDFTOTEXT), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
        // The fifth capture is the word's text still HTML-escaped; fromHtml turns it back into
        // plain text, so "&amp;" becomes "&".
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        std::vector<Word> words;
        for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.push_back(
                {QRectF(topLeft, bottomRight), QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
        }
        return words;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The words whose centre lies in `area`, in reading order (line by line, left to right).
QStringList WordsIn(const std::vector<Word>& words, const QRectF& area) {
    // A word whose box straddles the area's edge is taken only by the area that holds its centre,
    // so neighbouring areas never share a word.
    std::vector<Word> inside;
    for (const Word& word : words)
        if (area.contains(word.box.center()))
            inside.push_back(word);
    // Two words count as one line when their centres lie no more than half the first word's height
    // apart; for height 10, centres at y 100 and 104 differ by 4 ≤ 5, so the left edges decide.
    std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
        if (std::abs(a.box.center().y() - b.box.center().y()) > a.box.height() / 2)
            return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const Word& word : inside)
        texts << word.text;
    return texts;
}

// Parses pdfinfo's line such as "Page size: 612 x 792 pts (letter)"; with no match the result is a
// default QSizeF, which is empty, and every caller asserts against that.
QSizeF PageInPoints(const QString& info) {
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

struct SheetCase {
    const char* name;
    QLocale locale;
    QPageSize requested;  // invalid: the locale's default
    const char* pageName; // as pdfinfo names it
    const char* firstMonth;
    const char* thirdMonth;
    // The name expected in the first weekday column of January, with the locale's own abbreviation
    // and punctuation, such as "So." or "dim.".
    const char* sunday;
    // gtest prints the row by its name instead of dumping its bytes.
    friend void PrintTo(const SheetCase& row, std::ostream* out) { *out << row.name; }
};

class YearSheetPdfText : public testing::TestWithParam<SheetCase> {};

TEST_P(YearSheetPdfText, HoldsTheLocalesMonthsWithTheirDaysOnTheAskedPage) {
    const SheetCase& c = GetParam();
    YearSheetRequest request = SampleRequest();
    request.Year = 2028; // a leap year: February has 29 days
    request.Locale = c.locale;
    // An invalid page size lets the sheet choose the locale's default, so the UnitedStates row
    // expects letter and the Germany row A4.
    request.PageSize = c.requested;
    const PdfFile pdf(YearSheetPdf(request));

    const QString info = pdf.Info();
    // pdfinfo ends the page size line with the paper's name in parentheses, for example "pts
    // (A4)".
    EXPECT_TRUE(info.contains(QStringLiteral("pts (%1)").arg(QLatin1String(c.pageName))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           Tolmere Fire Department - Group 3 - 2028")))
        << info.toStdString();
    // The newline after the 1 keeps a count such as 12 from matching.
    static const QRegularExpression onePage(QStringLiteral(R"(\nPages:\s+1\n)"));
    EXPECT_TRUE(onePage.match(info).hasMatch()) << info.toStdString();
    const QSizeF page = PageInPoints(info);
    // With an empty page the geometry below would give meaningless rectangles, so the test stops
    // here.
    ASSERT_FALSE(page.isEmpty()) << info.toStdString();

    const std::vector<Word> words = pdf.Words();
    const YearSheetGeometry geometry(QRectF(QPointF(0, 0), page));
    // These three checks compare against fixed spellings per row, while the loop below compares
    // against QLocale's own month names.
    EXPECT_EQ(WordsIn(words, geometry.MonthNameRect(1)), QStringList{QString::fromUtf8(c.firstMonth)});
    EXPECT_EQ(WordsIn(words, geometry.MonthNameRect(3)), QStringList{QString::fromUtf8(c.thirdMonth)});
    EXPECT_EQ(WordsIn(words, geometry.WeekdayRect(1, 0)), QStringList{QString::fromUtf8(c.sunday)});
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(WordsIn(words, geometry.MonthNameRect(month)),
                  QStringList{c.locale.standaloneMonthName(month, QLocale::LongFormat)});
        QStringList days;
        // 2028 is a leap year, so February expects the numbers 1 to 29.
        for (int day = 1; day <= QDate(2028, month, 1).daysInMonth(); ++day)
            days << QString::number(day);
        // Cells 0 and 41 are taken as the opposite corners of the month's 42 cells, six rows of
        // seven. The day numbers inside must then read 1 up to the last day, in order, with
        // nothing else among them.
        QRectF grid = geometry.CellRect(month, 0).united(geometry.CellRect(month, 41));
        EXPECT_EQ(WordsIn(words, grid), days);
    }
    // Unlike the metadata title checked above, the words on the page hold no dash before the year.
    const QStringList title = WordsIn(words, geometry.TitleRect());
    EXPECT_EQ(title, (QStringList{QStringLiteral("Tolmere"), QStringLiteral("Fire"),
                                  QStringLiteral("Department"), QStringLiteral("-"), QStringLiteral("Group"),
                                  QStringLiteral("3"), QStringLiteral("2028")}));
}

// The last argument names each instance after its row, so a run can be filtered by names such as
// Locales/YearSheetPdfText.HoldsTheLocalesMonthsWithTheirDaysOnTheAskedPage/Germany.
INSTANTIATE_TEST_SUITE_P(
    Locales, YearSheetPdfText,
    testing::Values(SheetCase{"UnitedStates", QLocale(QLocale::English, QLocale::UnitedStates), QPageSize(),
                              "letter", "January", "March", "Sun"},
                    SheetCase{"Germany", QLocale(QLocale::German, QLocale::Germany), QPageSize(), "A4",
                              "Januar", "März", "So."},
                    SheetCase{"FranceOnLetter", QLocale(QLocale::French, QLocale::France),
                              QPageSize(QPageSize::Letter), "letter", "janvier", "mars", "dim."},
                    SheetCase{"UnitedStatesOnA4", QLocale(QLocale::English, QLocale::UnitedStates),
                              QPageSize(QPageSize::A4), "A4", "January", "March", "Sun"}),
    [](const testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

TEST(YearSheetPdf, EmbedsThePackagedFontsOnly) {
    const PdfFile pdf(YearSheetPdf(SampleRequest()));
    // After the two header lines, one line per font, ending in the columns emb, sub, uni, object, ID.
    QStringList lines = pdf.Fonts().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    // Drops pdffonts' column titles and the dashed line beneath them.
    lines.remove(0, 2);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // The type column can hold spaces, as in "CID TrueType", so the emb column is counted from
        // the end. The last five columns are emb, sub, uni, object and ID, which puts emb at size
        // − 5 and makes six columns the least a line can have.
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6);
        EXPECT_TRUE(columns.front().startsWith(QStringLiteral("DejaVuSans")));
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes"));
    }
}

TEST(YearSheetPdf, LegendNamesTheDutyColorsAndThePaydaysWhenShown) {
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        YearSheetRequest request = SampleRequest();
        // Both runs use the same sample, so only the paydays setting differs between them.
        request.ShowPaydays = show;
        const PdfFile pdf(YearSheetPdf(request));
        const QSizeF page = PageInPoints(pdf.Info());
        ASSERT_FALSE(page.isEmpty());
        const YearSheetGeometry geometry(QRectF(QPointF(0, 0), page));
        QStringList expected{QStringLiteral("Wrk"), QStringLiteral("Off"), QStringLiteral("RDO")};
        if (show)
            expected << QStringLiteral("Paydays");
        EXPECT_EQ(WordsIn(pdf.Words(), geometry.LegendRect()), expected);
    }
}

// The legend names the kinds of mark the year has, with their letters, and the ring of a mark that is
// not counted when there is one; marks of other years do not count.
TEST(YearSheetPdf, LegendNamesTheKindsOfTheYearsMarks) {
    YearSheetRequest request = SampleRequest();
    request.MarkKeys = {
        {'L', QStringLiteral("Leave")}, {'S', QStringLiteral("Sick")}, {'N', QStringLiteral("Note")}};
    // Sick is used only on a day of 2028 while the other two marks fall in 2027, so the expected
    // legend leaves Sick out although its key exists. The two counted marks carry different flags,
    // which brings in the words "not counted".
    request.Marks = {{DateSerial(2027, 3, 3), {'N', true}},
                     {DateSerial(2027, 3, 4), {'L', false}},
                     {DateSerial(2028, 1, 1), {'S', true}}};
    const PdfFile pdf(YearSheetPdf(request));
    const QSizeF page = PageInPoints(pdf.Info());
    ASSERT_FALSE(page.isEmpty());
    const YearSheetGeometry geometry(QRectF(QPointF(0, 0), page));
    EXPECT_EQ(WordsIn(pdf.Words(), geometry.LegendRect()),
              (QStringList{"Wrk", "Off", "RDO", "L", "Leave", "N", "Note", "not", "counted"}));
}

#endif

TEST(YearSheetPng, IsAPictureOfThePageAtASizeForSharing) {
    for (const auto& [id, printedWidthMm] :
         {std::pair{QPageSize::A4, 210.0}, std::pair{QPageSize::Letter, 215.9}}) {
        YearSheetRequest request = SampleRequest();
        request.PageSize = QPageSize(id);
        // The sheet is decoded here; a failure to decode leaves a null image, and the assert stops
        // that round.
        const QImage image = QImage::fromData(YearSheetPng(request), "PNG");
        ASSERT_FALSE(image.isNull());
        const QSizeF page = request.PageSize.size(QPageSize::Point);
        EXPECT_EQ(image.height(), 2000);
        // The height is fixed at 2000 pixels and the width follows the page's proportions. A4 is
        // about 595.3 × 841.9 points, which gives about 1414 pixels; letter is 612 × 792 points,
        // which gives about 1545.
        EXPECT_NEAR(image.width(), 2000 * page.width() / page.height(), 1);
        // Printed, the picture comes out at the page's own width.
        EXPECT_NEAR(image.width() / (image.dotsPerMeterX() / 1000.0), printedWidthMm, 0.5);
    }
}

TEST(YearSheet, RefusesAYearOrAGroupOutsideItsRange) {
    const struct {
        int year;
        int assignment;
    } bad[] = {{2021, 3}, {2101, 3}, {2027, 0}, {2027, 8}, {-1, 3}};
    for (const auto& c : bad) {
        SCOPED_TRACE(testing::Message() << c.year << " group " << c.assignment);
        YearSheetRequest request = SampleRequest();
        request.Year = c.year;
        request.Assignment = c.assignment;
        EXPECT_THROW(YearSheetPdf(request), std::out_of_range);
        EXPECT_THROW(YearSheetPng(request), std::out_of_range);
    }
    // One request is reused, so only its year changes between the two runs.
    YearSheetRequest edge = SampleRequest();
    for (const int year : {2022, 2100}) {
        edge.Year = year;
        EXPECT_FALSE(YearSheetPdf(edge).isEmpty());
    }
}

struct PageSizeCase {
    const char* name;
    QLocale locale;
    QPageSize::PageSizeId expected;
    friend void PrintTo(const PageSizeCase& row, std::ostream* out) { *out << row.name; }
};

class DefaultPageSize : public testing::TestWithParam<PageSizeCase> {};

// Letter is expected for the United States whatever the language; the United Kingdom and the C
// locale expect A4.
TEST_P(DefaultPageSize, IsLetterWhereTheLocaleMeasuresInInches) {
    EXPECT_EQ(DefaultYearSheetPageSize(GetParam().locale).id(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DefaultPageSize,
    testing::Values(
        PageSizeCase{"UnitedStates", QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
        PageSizeCase{"SpanishUnitedStates", QLocale(QLocale::Spanish, QLocale::UnitedStates),
                     QPageSize::Letter},
        PageSizeCase{"UnitedKingdom", QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
        PageSizeCase{"Germany", QLocale(QLocale::German, QLocale::Germany), QPageSize::A4},
        PageSizeCase{"C", QLocale::c(), QPageSize::A4}),
    [](const testing::TestParamInfo<PageSizeCase>& info) { return info.param.name; });

} // namespace

#pragma once
// The questions of the day menu, a day's note, a trade's colleague (and an extra shift's hours) and a
// hold-over's hours, as small dialogs of their own, and the seam through which the window asks them:
// tests put answers in place of the dialogs, so that nothing waits on a modal window.

#include "member_days/day_mark.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCompleter;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;

// What a trade's dialog gives: the colleague as typed and trimmed (empty: none), and an extra shift's
// hours (none for a day traded away).
struct TTradeAnswer {
    QString Colleague;
    std::optional<double> Hours;

    friend bool operator==(const TTradeAnswer&, const TTradeAnswer&) = default;
};

struct TDayQuestions {
    // The note of the day `day` (a date in words), starting from `note`, whose line breaks are LF:
    // the new text, or nothing when the user cancels. The text is a valid note.
    std::function<std::optional<QString>(QWidget* parent, const QString& day, const QString& note)> AskNote;
    // The colleague of a trade of `kind` (Traded away or Extra shift) on `day`, and an extra shift's
    // hours, starting from `start`; `names` are the colleagues named before, offered as the name is
    // typed. The answer (a valid name or none, hours in (0, 48) or none), or nothing when the user
    // cancels.
    std::function<std::optional<TTradeAnswer>(QWidget* parent, MarkKind kind, const QString& day,
                                              const TTradeAnswer& start, const QStringList& names)>
        AskTrade;
    // The hours of a hold-over on `day`, starting from `hours`: hours in (0, 24), or nothing when the
    // user cancels.
    std::function<std::optional<double>(QWidget* parent, const QString& day, std::optional<double> hours)>
        AskHeldOver;
};

// The questions as the dialogs below, modal to the window.
TDayQuestions DayDialogs();

// "Note": a few lines of text, at most 200 characters. Enter takes the text, Shift+Enter starts a new
// line; OK is off while the text is too long or holds a control character, and the line under the
// text says so.
class TNoteDialog : public QDialog {
    Q_OBJECT

public:
    TNoteDialog(QWidget* parent, const QString& day, const QString& note);

    QString Note() const;
    // Why the text cannot be taken, or empty.
    QString Problem() const;

    QPlainTextEdit* Editor() const { return editor_; }
    QDialogButtonBox* Buttons() const { return buttons_; }
    QLabel* Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextChanged();

    QPlainTextEdit* editor_;
    QLabel* count_;
    QDialogButtonBox* buttons_;
};

// "Traded away" or "Extra shift": the colleague, optional, with the names used before offered in a
// list as it is typed (those whose name, or a word of it, begins with what was typed, compared as
// colleagues are); for an extra shift also its hours, a number above 0 and below 48 or empty for
// none. OK is off while the name is too long or holds a control character, or the hours are no
// such number, and the line under the fields says why.
class TTradeDialog : public QDialog {
    Q_OBJECT

public:
    TTradeDialog(QWidget* parent, MarkKind kind, const QString& day, const TTradeAnswer& start,
                 const QStringList& names);

    // The answer, while the texts make one.
    std::optional<TTradeAnswer> Answer() const;

    QLineEdit* ColleagueEditor() const { return colleague_; }
    QLineEdit* HoursEditor() const { return hours_; } // null for a day traded away
    QCompleter* Completer() const { return completer_; }
    QLabel* Problem() const { return problem_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

private:
    void ColleagueEdited(const QString& text);
    void TextChanged();

    QStringList names_;
    QLineEdit* colleague_;
    QLineEdit* hours_ = nullptr;
    QStringListModel* offered_;
    QCompleter* completer_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
};

// "Held over": the hours past the end of the shift, a number above 0 and below 24 ("3", "1.5").
class THeldOverDialog : public QDialog {
    Q_OBJECT

public:
    THeldOverDialog(QWidget* parent, const QString& day, std::optional<double> hours);

    // The hours, while the text is such a number.
    std::optional<double> Hours() const;

    QLineEdit* Editor() const { return editor_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

private:
    QLineEdit* editor_;
    QDialogButtonBox* buttons_;
};

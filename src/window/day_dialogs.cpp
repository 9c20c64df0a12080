/*
 * Builds the three modal dialogs the window uses to ask about a day: a note, a colleague for a
 * trade or extra shift, and hours held over. Each dialog checks its text on every change and
 * enables OK only when the text would give an answer. The checks are the mark rules' own:
 * MarkProblem, ColleagueProblem, HoursFromText and HoursLimit. DayDialogs wraps each dialog in a
 * function that runs it with exec and returns nothing when it is cancelled.
 */
#include "day_dialogs.h"

#include "colleagues/colleague_name.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

QString WindowTitleOf(const QString& what) {
    return what + QStringLiteral(" - Varnok® for Tolmere");
}

// The buttons belong to the dialog; OK accepts it and Cancel rejects it.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Hours typed for a mark of `kind`: none for an empty text (when `noneTaken`), the number when it lies
// in the kind's (0, HoursLimit), else nothing. A decimal comma is as good as a point.
std::optional<std::optional<double>> TypedHours(QString text, MarkKind kind, bool noneTaken) {
    text = text.trimmed();
    if (text.isEmpty()) {
        if (noneTaken)
            return std::optional<std::optional<double>>(std::in_place, std::nullopt);
        return std::nullopt;
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> hours = HoursFromText(text.toStdString());
    if (!hours || *hours >= HoursLimit(kind))
        return std::nullopt;
    return std::optional<std::optional<double>>(std::in_place, *hours);
}

// The text is filled only when there are hours, so "none" shows as the placeholder.
QLineEdit* HoursEdit(QWidget* parent, std::optional<double> hours, const char* placeholder) {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("edHours"));
    editor->setPlaceholderText(QLatin1String(placeholder));
    editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (hours)
        editor->setText(QString::fromStdString(HoursText(*hours)));
    return editor;
}

// Upper-cases the first character only: "too long" gives "Too long", and an empty text stays
// empty.
QString Sentence(const std::string& text) {
    const QString sentence = QString::fromStdString(text);
    return sentence.left(1).toUpper() + sentence.mid(1);
}

} // namespace

TNoteDialog::TNoteDialog(QWidget* parent, const QString& day, const QString& note) : QDialog(parent) {
    setWindowTitle(WindowTitleOf(QStringLiteral("Note")));
    auto* layout = new QVBoxLayout(this);
    QLabel* prompt = WrappedLabel(QStringLiteral("&Note for %1:").arg(day), this);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("edNote"));
    editor_->setTabChangesFocus(true);
    editor_->setPlainText(note);
    // The filter lets Enter accept the dialog instead of breaking the line (see eventFilter).
    editor_->installEventFilter(this);
    // About three lines: a note is short.
    editor_->setFixedHeight(editor_->fontMetrics().lineSpacing() * 4);
    prompt->setBuddy(editor_);
    count_ = new QLabel(this);
    buttons_ = OkCancel(this);
    layout->addWidget(prompt);
    layout->addWidget(editor_);
    layout->addWidget(count_);
    layout->addWidget(buttons_);
    connect(editor_, &QPlainTextEdit::textChanged, this, &TNoteDialog::TextChanged);
    // The cursor goes to the end so typing continues the note.
    editor_->moveCursor(QTextCursor::End);
    // Run once so the count and the OK state are right before the first edit.
    TextChanged();
    resize(300, sizeHint().height());
}

QString TNoteDialog::Note() const {
    return editor_->toPlainText();
}

QString TNoteDialog::Problem() const {
    // The note is checked as a NoteOnly mark without hours; an empty problem means it is
    // acceptable.
    const std::string problem = MarkProblem(DayMark{MarkKind::NoteOnly, Note().toStdString(), std::nullopt});
    return QString::fromStdString(problem);
}

void TNoteDialog::TextChanged() {
    const QString problem = Problem();
    // The count is in code points; when CodePointCount gives nothing, 0 is shown.
    const std::optional<std::size_t> length = CodePointCount(Note().toStdString());
    count_->setText(problem.isEmpty() ? QStringLiteral("%1 of %2 characters; Shift+Enter starts a new line")
                                            .arg(length.value_or(0))
                                            .arg(MaxNoteLength)
                                      : Sentence(problem.toStdString()));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

// Return or Enter without Shift accepts when the note is acceptable and is swallowed either way,
// so it never inserts a line break. Shift+Enter goes on to the editor and makes a new line.
bool TNoteDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !key->modifiers().testFlag(Qt::ShiftModifier)) {
            if (Problem().isEmpty())
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TTradeDialog::TTradeDialog(QWidget* parent, MarkKind kind, const QString& day, const TTradeAnswer& start,
                           const QStringList& names)
    : QDialog(parent), names_(names) {
    const bool extraShift = kind == MarkKind::ExtraShift;
    setWindowTitle(WindowTitleOf(QString::fromStdString(std::string(MarkKindName(kind)))));
    auto* layout = new QVBoxLayout(this);
    const QString question = extraShift ? QStringLiteral("&Colleague you work the extra shift on %1 for:")
                                        : QStringLiteral("&Colleague who works your duty day on %1:");
    QLabel* prompt = WrappedLabel(question.arg(day), this);
    colleague_ = new QLineEdit(start.Colleague, this);
    colleague_->setObjectName(QStringLiteral("edColleague"));
    colleague_->setPlaceholderText(extraShift ? QStringLiteral("none: overtime") : QStringLiteral("none"));
    // Selected, so typing replaces the name the dialog opened with.
    colleague_->selectAll();
    prompt->setBuddy(colleague_);
    layout->addWidget(prompt);
    layout->addWidget(colleague_);
    if (extraShift) {
        QLabel* hoursPrompt = WrappedLabel(QStringLiteral("&Hours of the extra shift:"), this);
        hours_ = HoursEdit(this, start.Hours, "none");
        hoursPrompt->setBuddy(hours_);
        layout->addWidget(hoursPrompt);
        layout->addWidget(hours_);
        connect(hours_, &QLineEdit::textChanged, this, &TTradeDialog::TextChanged);
    }
    problem_ = WrappedLabel(QString(), this);
    problem_->setObjectName(QStringLiteral("lblProblem"));
    buttons_ = OkCancel(this);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);

    // The list is filtered here, by the rule colleagues are compared by; the completer only shows it.
    offered_ = new QStringListModel(this);
    completer_ = new QCompleter(offered_, this);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // Attached with setWidget instead of being set on the line edit, so a chosen name reaches the
    // text only through the activated connection below.
    completer_->setWidget(colleague_);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), colleague_, &QLineEdit::setText);
    // textEdited fires only for typing, not for setText, so choosing a name does not refill the
    // list.
    connect(colleague_, &QLineEdit::textEdited, this, &TTradeDialog::ColleagueEdited);
    // textChanged fires for typing and for a chosen name, so the problem line follows both.
    connect(colleague_, &QLineEdit::textChanged, this, &TTradeDialog::TextChanged);
    TextChanged();
    resize(320, sizeHint().height());
}

void TTradeDialog::ColleagueEdited(const QString& text) {
    // Blank text offers nothing and hides the popup; otherwise the matches are shown.
    const QStringList offered =
        text.trimmed().isEmpty() ? QStringList() : ColleagueNamesMatching(names_, text);
    offered_->setStringList(offered);
    if (offered.isEmpty())
        completer_->popup()->hide();
    else
        completer_->complete();
}

// An empty colleague is allowed; a named one must pass ColleagueProblem. When the hours field
// exists, its text must be acceptable, and empty counts as none.
std::optional<TTradeAnswer> TTradeDialog::Answer() const {
    TTradeAnswer answer{TypedColleagueName(colleague_->text()), std::nullopt};
    if (!answer.Colleague.isEmpty() && !ColleagueProblem(answer.Colleague.toStdString()).empty())
        return std::nullopt;
    if (hours_ != nullptr) {
        const std::optional<std::optional<double>> hours =
            TypedHours(hours_->text(), MarkKind::ExtraShift, true);
        if (!hours)
            return std::nullopt;
        answer.Hours = *hours;
    }
    return answer;
}

void TTradeDialog::TextChanged() {
    const QString name = TypedColleagueName(colleague_->text());
    const std::string problem = name.isEmpty() ? std::string() : ColleagueProblem(name.toStdString());
    // The colleague's problem is shown first, then the hours', and only when both are fine one of
    // the two hints.
    if (!problem.empty())
        problem_->setText(Sentence(problem));
    else if (hours_ != nullptr && !TypedHours(hours_->text(), MarkKind::ExtraShift, true))
        problem_->setText(QStringLiteral("The hours are a number above 0 and below 48, or empty for none"));
    else if (!names_.isEmpty())
        problem_->setText(QStringLiteral("Names you used before are offered as you type"));
    else
        problem_->setText(QStringLiteral("Up to 80 characters"));
    // OK follows Answer itself, so an accepted dialog has an answer to return.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(Answer().has_value());
}

THeldOverDialog::THeldOverDialog(QWidget* parent, const QString& day, std::optional<double> hours)
    : QDialog(parent) {
    setWindowTitle(WindowTitleOf(QStringLiteral("Held over")));
    auto* layout = new QVBoxLayout(this);
    QLabel* prompt =
        WrappedLabel(QStringLiteral("&Hours held past the end of the shift on %1:").arg(day), this);
    // The placeholder is empty because held-over hours cannot be left out (noneTaken is false in
    // Hours).
    editor_ = HoursEdit(this, hours, "");
    editor_->selectAll();
    prompt->setBuddy(editor_);
    buttons_ = OkCancel(this);
    layout->addWidget(prompt);
    layout->addWidget(editor_);
    layout->addWidget(WrappedLabel(QStringLiteral("A number above 0 and below 24."), this));
    layout->addWidget(buttons_);
    const auto textChanged = [this] {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(Hours().has_value());
    };
    connect(editor_, &QLineEdit::textChanged, this, textChanged);
    // Run once so OK is disabled from the start when the given hours are missing.
    textChanged();
    resize(300, sizeHint().height());
}

std::optional<double> THeldOverDialog::Hours() const {
    const std::optional<std::optional<double>> hours = TypedHours(editor_->text(), MarkKind::HeldOver, false);
    // With noneTaken false the inner value is never empty, so nothing here means the text is not
    // acceptable.
    return hours ? *hours : std::nullopt;
}

// Each function builds its dialog on the stack and runs it modally. Cancel gives nothing;
// otherwise the dialog's answer is returned.
TDayQuestions DayDialogs() {
    TDayQuestions questions;
    questions.AskNote = [](QWidget* parent, const QString& day,
                           const QString& note) -> std::optional<QString> {
        TNoteDialog dialog(parent, day, note);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Note();
    };
    questions.AskTrade = [](QWidget* parent, MarkKind kind, const QString& day, const TTradeAnswer& start,
                            const QStringList& names) -> std::optional<TTradeAnswer> {
        TTradeDialog dialog(parent, kind, day, start, names);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Answer();
    };
    questions.AskHeldOver = [](QWidget* parent, const QString& day,
                               std::optional<double> hours) -> std::optional<double> {
        THeldOverDialog dialog(parent, day, hours);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Hours();
    };
    return questions;
}

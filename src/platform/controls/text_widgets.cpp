// The widgets of text boxes, and what gaining the focus does for them.
#include "platform/controls/controls.h"
#include "platform/controls/view.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <optional>
#include <utility>

namespace strovel::controls {

namespace {

// A selection in a widget's own characters: its start and length (0: the caret at the start).
struct Span {
    int start = 0;
    int length = 0;
};

// The selection the box keeps while the focus is away: the one-line box's model follows every move of its caret
// and selection (Qt clears the widget's when the focus leaves it for another control or the menu bar); the
// multi-line box keeps its own.
Span KeptSelection(const TextBox& box, const QLineEdit*) {
    return {box.SelStart(), box.SelLength()};
}
Span KeptSelection(const TextBox&, const QPlainTextEdit* edit) {
    const QTextCursor cursor = edit->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}
int LengthOf(const QLineEdit* edit) {
    return int(edit->text().size());
}
int LengthOf(const QPlainTextEdit* edit) {
    return edit->document()->characterCount() - 1;
}

// Shows a selection; the one-line box's model follows (the multi-line box's counts its line ends otherwise).
void Show(TextBox& box, QLineEdit* edit, Span span) {
    if (span.length > 0) {
        edit->setSelection(span.start, span.length);
    } else {
        edit->deselect();
        edit->setCursorPosition(span.start);
    }
    box.UserSelect(span.start, span.length);
}
void Show(TextBox&, QPlainTextEdit* edit, Span span) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(span.start);
    cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// The text a preedit took away from a box's widget as it opened over the selection. The model keeps it until the
// preedit ends: in what the box's rules take of its commit, or as it was.
struct Removed {
    QString text;
    Span selection;
};

// A one-line box sends typed characters to its model, so KeyPress, Locked, MaxLength and the mask decide what is
// typed. Enter goes on to the dialog (its default button). True when the key was taken.
bool Typed(TextBox& box, QLineEdit* edit, const QKeyEvent& key) {
    int16_t ascii = 0;
    if (key.key() == Qt::Key_Backspace)
        ascii = 8;
    else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        ascii = 13;
    else if (key.text().size() == 1 && key.text()[0].isPrint())
        ascii = int16_t(key.text()[0].unicode());
    if (ascii == 0) return false;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    box.UserSelect(start, int(edit->selectedText().size()));
    box.UserType(ascii);
    return ascii != 13;
}
// A multi-line box types for itself; KeyPress sees each character first and may change or cancel it.
bool Typed(TextBox& box, QPlainTextEdit* edit, const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint()) return false;
    int16_t ascii = int16_t(text[0].unicode());
    const int16_t typed = ascii;
    if (!box.UserKeyPress(ascii)) return true;
    if (ascii == typed) return false;
    edit->textCursor().insertText(QString(QChar(char16_t(uint16_t(ascii)))));
    return true;
}

// Text an input method commits is typed text: each character goes through the box's rules as a typed key's would
// (the form's and the box's KeyPress, Locked, MaxLength, the mask). The widget is then given what the rules let
// through as the input method's own commit, so that it keeps the preedit that may come with it: setting its text
// would reset the input method.
//
// A one-line box types into its model, in place of the selection (or of the text the input method replaces around
// the caret); what the model then holds in that place is the commit the widget is given. Where the rules changed
// more than that place, the widget is given no commit and shows the model's text after. The commit is taken whole or
// not at all (`taken`): where the rules refuse a character of it, the widget is given an empty commit and the model
// keeps its text and selection. Where a preedit took the selected text away from the widget (`removed`), the model,
// which kept it, types over that selection, and the widget is given what the model holds in its place.
std::optional<QString> RuledCommit(TextBox& box, QLineEdit* edit, const QInputMethodEvent& event, bool& taken,
                                   const std::optional<Removed>& removed) {
    const QString before = edit->text();
    int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    int length = int(edit->selectedText().size());
    Span typedOver{start, length};
    if (removed && box.Text() == removed->text && before != removed->text) {
        start = removed->selection.start;
        length = 0;
        typedOver = removed->selection;
    } else if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        if (length > 0) return std::nullopt;
        start = std::clamp(start + event.replacementStart(), 0, int(before.size()));
        length = std::clamp(event.replacementLength(), 0, int(before.size()) - start);
        typedOver = {start, length};
    }
    box.UserSelect(typedOver.start, typedOver.length);
    const QString commit = event.commitString();
    if (!box.UserTypeAll([&box, &commit] {
            return std::all_of(commit.begin(), commit.end(), [&box](QChar c) {
                return TakeCommitted(c, [&box](int16_t& key) { return box.UserType(key); }).has_value();
            });
        }))
        return QString();
    taken = true;
    const QString after = box.Text();
    const int kept = int(before.size()) - length;
    const int tail = int(before.size()) - start - length;
    if (after.size() < kept || after.left(start) != before.left(start) || after.right(tail) != before.right(tail))
        return std::nullopt;
    return after.mid(start, after.size() - kept);
}
// A multi-line box types for itself: its KeyPress sees each character first and may change or cancel it.
std::optional<QString> RuledCommit(TextBox& box, QPlainTextEdit*, const QInputMethodEvent& event, bool& taken,
                                   const std::optional<Removed>&) {
    const QString ruled = RuledText(event.commitString(), [&box](int16_t& k) { return box.UserKeyPress(k); });
    taken = !ruled.isEmpty();
    return ruled;
}
// Shows the model's text where the rules changed more than the committed text's place.
void ShowText(TextBox& box, QLineEdit* edit) {
    if (edit->text() == box.Text()) return;
    edit->setText(box.Text());
    edit->setCursorPosition(box.SelStart());
}
void ShowText(TextBox& box, QPlainTextEdit* edit) {
    const QString shown = QString(box.Text()).replace("\r\n", "\n");
    if (edit->toPlainText() != shown) edit->setPlainText(shown);
}

// A text box's widget, and the one rule for what gaining the focus does for it, on every way in: Tab, a click, an
// access key, a move of the form's focus in code, and the focus coming back to the box that kept its form's focus
// (its window made active again, a window or message over it closed). A box whose entry selects its whole text
// (TextBox::SelectsOnEntry) has it selected, so a key typed replaces it; a click that brings the focus keeps that
// selection rather than putting the caret at the click. A box whose entry selects nothing keeps the caret its entry
// or the operator left, and a click puts the caret where it clicks; Qt's own selection on Tab and access keys gives
// way to the box's. The focus coming back runs no GotFocus: the form's focus never left the box, and no LostFocus
// ran either, so what GotFocus records for LostFocus to compare stays as it was. A menu that opens and closes over
// the box gives it back the selection it had.
template <class Edit> class TextBoxWidget : public Edit {
public:
    TextBoxWidget(TextBox& box, QWidget* parent) : Edit(parent), box_(&box), guard_(box) {}

protected:
    bool event(QEvent* event) override {
        if (!guard_) return Edit::event(event);
        switch (event->type()) {
        case QEvent::FocusIn:
            FocusIn(static_cast<QFocusEvent*>(event));
            return true;
        case QEvent::FocusOut:
            focusingClick_ = clickedAway_ = false;
            break;
        case QEvent::KeyPress:
            focusingClick_ = clickedAway_ = false;
            if (Typed(*box_, this, *static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::InputMethod: {
            auto& input = *static_cast<QInputMethodEvent*>(event);
            // Only what the input method types ends a focusing click's way; an empty event (its reset as the focus
            // comes back to the box) leaves it, so that the click still keeps the selection.
            if (!input.commitString().isEmpty() || !input.preeditString().isEmpty() || input.replacementLength() != 0)
                focusingClick_ = clickedAway_ = false;
            InputMethod(input);
            return true;
        }
        default:
            if (KeepsSelection(event)) return true;
            break;
        }
        return Edit::event(event);
    }

    // Takes the press, the drag and the release of a click that keeps the selection the box's entry made.
    bool KeepsSelection(const QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!this->hasFocus()) {
                // A press on the box of a window that is not the active one: the focus comes once the window is,
                // back to this box when it kept the form's focus.
                clickedAway_ = true;
                keepSelection_ = Selects();
                return keepSelection_;
            }
            keepSelection_ = focusingClick_ && Selects();
            focusingClick_ = false;
            return keepSelection_;
        case QEvent::MouseMove:
            return keepSelection_;
        case QEvent::MouseButtonRelease:
            return std::exchange(keepSelection_, false);
        default:
            return false;
        }
    }

public:
    // The widget is showing a preedit the input method sent (no commit): the model keeps its text meanwhile, also
    // the selection the preedit takes away as it opens.
    bool InPreedit() const { return inPreedit_; }
    // The input method has text open in the box (a preedit), or is acting on it now: the box's own refresh leaves
    // the widget's text, caret and selection alone then, since setting or moving them commits or resets what the
    // input method holds (and the key that opened it would be lost).
    bool Composing() const { return inInputMethod_ || preedit_; }

private:
    // What the input method sends: its preedit as it is, its committed text through the box's rules. A preedit that
    // opens over selected text takes that text away from the widget while it is open (the model keeps it); where it
    // ends with nothing the rules take (its commit swallowed, or it was cancelled), the text and its selection are
    // shown again.
    void InputMethod(QInputMethodEvent& event) {
        if (const Span selected = KeptSelection(*box_, this); !preedit_ && selected.length > 0 &&
                                                               !event.preeditString().isEmpty() &&
                                                               event.commitString().isEmpty())
            removed_ = Removed{box_->Text(), selected};
        inInputMethod_ = true;
        bool taken = event.replacementLength() > 0;
        std::optional<QString> commit;
        if (!event.commitString().isEmpty()) {
            commit = RuledCommit(*box_, this, event, taken, removed_);
            if (!taken) QApplication::beep();
        }
        // Where the widget is given no commit, all it changes is its preedit.
        inPreedit_ = (!commit || commit->isEmpty()) && event.replacementLength() == 0;
        if (!commit || *commit != event.commitString()) {
            QInputMethodEvent ruled(event.preeditString(), event.attributes());
            if (commit) ruled.setCommitString(*commit, event.replacementStart(), event.replacementLength());
            Edit::event(&ruled);
        } else {
            Edit::event(&event);
        }
        inInputMethod_ = inPreedit_ = false;
        preedit_ = !event.preeditString().isEmpty();
        if (taken) removed_.reset();
        // The model's text shows again once no preedit is open (or where the rules changed more than the commit's
        // place), and with it the selection a preedit took away where nothing of its end was taken.
        if ((!commit && !event.commitString().isEmpty()) || !preedit_) ShowText(*box_, this);
        if (const std::optional<Removed> removed = preedit_ ? std::nullopt : std::exchange(removed_, std::nullopt);
            removed && box_->Text() == removed->text)
            Show(*box_, this, removed->selection);
    }

    // The box has the form's focus and its entry selects its whole text.
    bool Selects() const { return guard_ && box_->form().ActiveControl() == box_ && box_->SelectsOnEntry(); }

    void FocusIn(QFocusEvent* event) {
        // An input method's text is committed or dropped as the focus leaves for another control: a box entered so
        // has none open (a list that popped up over it leaves it open).
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::PopupFocusReason) {
            preedit_ = false;
            removed_.reset();
        }
        // A menu or popup that closes gives the focus back as it found it.
        const bool fromMenu = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
        // What the entry or the operator left (the caret a click that activated the window put, too).
        Span shown = KeptSelection(*box_, this);
        if (!fromMenu && Selects()) shown = {0, LengthOf(this)};
        Edit::event(event);
        Show(*box_, this, shown);
        // A focus that the click itself gave, or the window made active again (the click's press may come after
        // it), or the program gave back: the first click into the box keeps what its entry selected.
        focusingClick_ = reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason ||
                         (reason == Qt::ActiveWindowFocusReason && !clickedAway_);
        clickedAway_ = false;
    }

    TextBox* box_;
    ControlGuard<TextBox> guard_;
    bool focusingClick_ = false;
    bool clickedAway_ = false;
    bool keepSelection_ = false;
    bool inInputMethod_ = false;
    bool inPreedit_ = false;
    bool preedit_ = false;
    std::optional<Removed> removed_;
};

// A multi-line box takes its clicks on its viewport. Tab moves the focus on, as in every box.
class LinesWidget : public TextBoxWidget<QPlainTextEdit> {
public:
    LinesWidget(TextBox& box, QWidget* parent) : TextBoxWidget(box, parent) { setTabChangesFocus(true); }

protected:
    bool viewportEvent(QEvent* event) override { return KeepsSelection(event) || QPlainTextEdit::viewportEvent(event); }
};

// A multi-line box shows lines with LF and keeps them with CR LF, as the original's text did.
QWidget* MultiLineWidget(TextBox& box, QWidget* parent) {
    auto* edit = new LinesWidget(box, parent);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [guard = ControlGuard(box), edit] {
        TextBox* box = guard.get();
        if (box && !edit->InPreedit()) box->UserSetText(edit->toPlainText().replace("\n", "\r\n"));
    });
    BindRefresh(box, edit, [&box, edit] {
        ApplyCommon(box, edit);
        if (!edit->Composing()) ShowText(box, edit);
        edit->setReadOnly(box.Locked());
    });
    return edit;
}

} // namespace

std::optional<int16_t> TakeCommitted(QChar c, const std::function<bool(int16_t&)>& take) {
    int16_t key = int16_t(c.unicode());
    if (take(key)) return key;
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        key = int16_t(u - 0xFEE0);
    else if (u == 0x3002)
        key = '.';
    else if (u == 0x30FC || u == 0x2212)
        key = '-';
    else
        return std::nullopt;
    if (take(key)) return key;
    return std::nullopt;
}

QString RuledText(const QString& commit, const std::function<bool(int16_t&)>& take) {
    QString ruled;
    for (const QChar c : commit) {
        const auto key = TakeCommitted(c, take);
        if (!key) return QString();
        ruled += QChar(char16_t(uint16_t(*key)));
    }
    return ruled;
}

namespace {

// What an input method does in an editable list's own box: its commit meets the form's and the list's KeyPress as a
// whole, as in a text box. A preedit that opens over the box's selected text takes it away from the box only: the
// list keeps its text while the preedit is open, and where it ends with nothing taken (its commit refused, or it was
// cancelled) the text and its selection are shown again.
class ListComposition : public QObject {
public:
    ListComposition(ComboBox& combo, QComboBox* w) : QObject(w), combo_(combo), w_(w) {
        setObjectName(QLatin1String(kName));
        w->installEventFilter(this);
    }
    static constexpr char kName[] = "strovelListComposition";
    // The box shows a preedit, or one opens or changes now: its edits are not the list's text.
    bool InPreedit() const { return inPreedit_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QLineEdit* edit = w_->lineEdit();
        ComboBox* combo = combo_.get();
        if (event->type() != QEvent::InputMethod || watched != w_ || !edit || !combo) return false;
        auto& sent = *static_cast<QInputMethodEvent*>(event);
        if (!preedit_ && edit->hasSelectedText() && !sent.preeditString().isEmpty() && sent.commitString().isEmpty())
            removed_ = Removed{edit->text(), {edit->selectionStart(), int(edit->selectedText().size())}};
        const QString commit =
            RuledText(sent.commitString(), [combo](int16_t& key) { return combo->UserKeyPress(key); });
        if (!sent.commitString().isEmpty() && commit.isEmpty()) QApplication::beep();
        const bool taken = !commit.isEmpty() || sent.replacementLength() > 0;
        inPreedit_ = !taken;
        QInputMethodEvent ruled(sent.preeditString(), sent.attributes());
        ruled.setCommitString(commit, sent.replacementStart(), sent.replacementLength());
        static_cast<QObject*>(w_)->event(&ruled);
        preedit_ = !sent.preeditString().isEmpty();
        inPreedit_ = preedit_;
        if (taken) removed_.reset();
        if (const std::optional<Removed> removed = preedit_ ? std::nullopt : std::exchange(removed_, std::nullopt);
            removed && combo_.get() == combo && combo->Text() == removed->text) {
            edit->setText(removed->text);
            edit->setSelection(removed->selection.start, removed->selection.length);
        }
        return true;
    }

private:
    ControlGuard<ComboBox> combo_;
    QComboBox* w_;
    bool inPreedit_ = false;
    bool preedit_ = false;
    std::optional<Removed> removed_;
};

} // namespace

void ComposeInList(ComboBox& combo, QComboBox* w) {
    if (!w->findChild<ListComposition*>(QLatin1String(ListComposition::kName), Qt::FindDirectChildrenOnly))
        new ListComposition(combo, w);
}

bool ComposingInList(const QComboBox* w) {
    const auto* composition =
        w->findChild<ListComposition*>(QLatin1String(ListComposition::kName), Qt::FindDirectChildrenOnly);
    return composition && composition->InPreedit();
}

QWidget* TextWidget(TextBox& box, QWidget* parent) {
    if (box.MultiLine()) return MultiLineWidget(box, parent);
    auto* edit = new TextBoxWidget<QLineEdit>(box, parent);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [guard = ControlGuard(box), edit](const QString& text) {
        TextBox* box = guard.get();
        if (box && !edit->InPreedit()) box->UserSetText(text);
    });
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, [guard = ControlGuard(box), edit] {
        TextBox* box = guard.get();
        if (box && edit->hasSelectedText()) box->UserSelect(edit->selectionStart(), int(edit->selectedText().size()));
    });
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [guard = ControlGuard(box), edit](int, int pos) {
        TextBox* box = guard.get();
        if (box && !edit->hasSelectedText()) box->UserSelect(pos, 0);
    });
    BindRefresh(box, edit, [&box, edit] {
        ApplyCommon(box, edit);
        if (!edit->Composing() && edit->text() != box.Text()) edit->setText(box.Text());
        edit->setReadOnly(box.Locked());
        edit->setEchoMode(box.PasswordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        edit->setInputMethodHints(box.TakesNumbers() ? edit->inputMethodHints() | Qt::ImhFormattedNumbersOnly
                                                     : edit->inputMethodHints() & ~Qt::ImhFormattedNumbersOnly);
        edit->setAlignment(ToAlignment(box.Alignment()) | Qt::AlignVCenter);
        if (edit->Composing()) return;
        if (box.SelLength() > 0)
            edit->setSelection(box.SelStart(), box.SelLength());
        else
            edit->setCursorPosition(box.SelStart());
    });
    return edit;
}

} // namespace strovel::controls

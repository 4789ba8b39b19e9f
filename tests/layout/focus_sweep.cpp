#include "focus_sweep.h"

#include "platform/error.h"
#include "shell/main_window_controls.h"
#include "support/pump_until.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <optional>

namespace strovel::test {

namespace {

using controls::Control;
using controls::Form;
using controls::Kind;
using controls::Label;
using controls::TextBox;

// The boxes whose entry selects nothing, so that they keep their caret and a click puts it where it clicks, each
// with its reason. Every other box selects its whole text on entry.
struct CaretBox {
    const char* form;
    const char* box;
    const char* why;
};
const CaretBox kCaretAtClick[] = {
    {"frmProject", "txtEpisode", "Project Information: no entry rule"},
    {"frmProject", "txtDescription", "Project Information: no entry rule"},
    {"frmProject", "txtOperator", "Project Information: no entry rule"},
    {"frmProject", "txtAsstEditor", "Project Information: no entry rule"},
    {"frmProject", "txtContact", "Project Information: no entry rule"},
    {"frmProject", "txtAddress", "Project Information: no entry rule"},
    {"frmProject", "txtPhone", "Project Information: no entry rule"},
    {"frmProject", "txtFax", "Project Information: no entry rule"},
    {"frmProject", "txtComments", "Project Information: no entry rule"},
    {"frmProject", "txtOwner", "Project Information: no entry rule"},
    {"frmReports", "txtTarget", "its entry selects as many characters as its maximum length, and it has none"},
    {"frmDumpLog", "txtTarget", "no entry rule"},
    {"frmFileTrsf", "txtTarget", "no entry rule"},
    {"frmFileTrsf", "txtRetries", "no entry rule"},
    {"frmFileTrsf", "txtTerminal", "no entry rule"},
    {"frmFTPtrsf", "txtSpecificIPs", "no entry rule"},
    {"frmFTPtrsf", "txtSysDefFile", "no entry rule"},
    {"frmFTPtrsf", "txtBinDir", "no entry rule"},
    {"frmFTPtrsf", "txtBinFile", "no entry rule"},
    {"frmConfigDetail", "txtVideoOffsetSign", "a sign box without length limit or entry rule"},
    {"frmConfigDetail", "txtAudioOffsetSign", "a sign box without length limit or entry rule"},
    {"frmConfigDetail", "txtWhiteFlagLine1",
     "its entry selects as many characters as its maximum length, and it has none"},
    {"frmConfigDetail", "txtAncLine", "its entry selects as many characters as its maximum length, and it has none"},
    {"frmConfigDetail", "txtANCLineDel", "no entry rule"},
    {"frmKKStatus", "txtKKIntensity", "no entry rule"},
    {"frmKKStatus", "txtTCIntensity", "no entry rule"},
    {"frmHOAdjust", "medHeadOffset", "becoming active gives it the focus and selects nothing"},
    {"frmTCHOAdjust", "medHeadOffset", "becoming active gives it the focus and selects nothing"},
    {"frmHOWizard", "txtHeadOffset", "no entry rule"},
    {"frmTCHOWizard", "txtHeadOffset", "no entry rule"},
};

// The box of a control array is listed by its array's name.
bool TakesTheCaret(const QString& form, const QString& box) {
    for (const CaretBox& c : kCaretAtClick)
        if (form == QLatin1String(c.form) &&
            (box == QLatin1String(c.box) || box.startsWith(QLatin1String(c.box) + '_')))
            return true;
    return false;
}

// What a box holds as the operator reads it: a masked box's typed characters only.
QString Held(const TextBox& box) {
    return box.kind() == Kind::MaskEdBox ? static_cast<const controls::MaskEdBox&>(box).ClipText() : box.Text();
}

// A box's text when nothing is typed in it: a masked box's literals and prompt characters.
QString EmptyText(const TextBox& box) {
    if (box.kind() != Kind::MaskEdBox) return QString();
    const auto& masked = static_cast<const controls::MaskEdBox&>(box);
    QString text = masked.Text();
    for (int i = 0; i < text.size(); ++i)
        if (!masked.IsLiteral(i)) text[i] = masked.PromptChar();
    return text;
}

// A box's widget as the sweep reads it: one line or several.
struct BoxWidget {
    QLineEdit* line = nullptr;
    QPlainTextEdit* lines = nullptr;

    QWidget* widget() const { return line ? static_cast<QWidget*>(line) : lines; }
    QWidget* clicked() const { return line ? static_cast<QWidget*>(line) : lines->viewport(); }
    int length() const { return line ? int(line->text().size()) : lines->document()->characterCount() - 1; }
    bool wholeSelected() const {
        if (line) return line->selectedText() == line->text();
        const QTextCursor cursor = lines->textCursor();
        return cursor.selectionStart() == 0 && cursor.selectionEnd() == length();
    }
    bool anySelected() const { return line ? line->hasSelectedText() : lines->textCursor().hasSelection(); }
    int caret() const { return line ? line->cursorPosition() : lines->textCursor().position(); }
    QString text() const { return line ? line->text() : lines->toPlainText(); }
    int caretAt(QPoint at) const { return line ? line->cursorPositionAt(at) : lines->cursorForPosition(at).position(); }
    QString shown() const {
        if (line) return QStringLiteral("'%1' caret %2 selected '%3'").arg(line->text()).arg(caret()).arg(line->selectedText());
        return QStringLiteral("caret %1 selected '%2'").arg(caret()).arg(lines->textCursor().selectedText());
    }
};

// The name of the control whose widget has the focus in `window` ("" when none of its widgets has it).
QString Focused(QWidget* window) {
    QWidget* w = QApplication::focusWidget();
    if (!w || (w != window && !window->isAncestorOf(w))) return QString();
    while (w != window && w->parentWidget() && (w->objectName().isEmpty() || w->objectName().startsWith("qt_")))
        w = w->parentWidget();
    return w->objectName();
}

QMdiSubWindow* FrameOf(QWidget* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

// The middle of a child window's title bar.
QPoint TitleOf(QMdiSubWindow* frame) {
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    return QPoint(frame->width() / 2, title / 2);
}

// The main window's menu item that brings a child window back, when it has a key.
controls::Menu* MenuItemOf(const Form& form) {
    MainWindowControls& main = frmMDI();
    const std::pair<const char*, controls::Menu*> items[] = {
        {"frmCDL", &main.mnuProjectCDL},          {"frmProdSingle", &main.mnuProjectProduction},
        {"frmProduction", &main.mnuProjectProduction}, {"frmEvents", &main.mnuProjectEventLog},
        {"frmVTRoll", &main.mnuProjectVTRoll},    {"frmStatus", &main.mnuViewEncoderStatus},
        {"frmKKStatus", &main.mnuViewKeyKodeStatus}};
    for (const auto& [name, item] : items)
        if (form.Name() == QLatin1String(name) && !item->Shortcut().isEmpty()) return item;
    return nullptr;
}

} // namespace

// Keys typed at once into a box, and the text they leave in it.
struct TypedKeys {
    QString keys; // empty: no key changes the box
    QString text;
};

namespace {

// What keys typed at once over a selection of a text leave in the box, worked out on its model: up to four keys,
// each the first of these (from the next in turn) that changes what the box holds, so that a box that takes digits
// is typed "1234". The box holds the text again afterwards and its widget shows the caret and selection it had.
TypedKeys TypeOver(TextBox& box, const BoxWidget& w, const QString& text, int start, int length) {
    static const QString kKeys = QStringLiteral("1234567890AZ");
    const int caret = w.caret();
    const bool selected = w.anySelected();
    const int selStart = w.line ? w.line->selectionStart() : w.lines->textCursor().selectionStart();
    const int selEnd = w.line ? selStart + int(w.line->selectedText().size()) : w.lines->textCursor().selectionEnd();
    TypedKeys typed;
    try {
        box.SetText(text);
        box.UserSelect(start, length);
        for (int i = 0; i < 4; ++i) {
            const QString before = box.Text();
            const int at = box.SelStart(), selLength = box.SelLength();
            QChar taken;
            for (int k = 0; k < kKeys.size() && taken.isNull(); ++k) {
                const QChar key = kKeys[(i + k) % kKeys.size()];
                const QString held = Held(box);
                bool refused = false;
                try {
                    box.UserType(int16_t(key.unicode()));
                } catch (const StrovelError&) {
                    refused = true;
                }
                if (!refused && Held(box) != held && !Held(box).isEmpty()) {
                    taken = key;
                } else {
                    if (box.Text() != before) box.SetText(before);
                    box.UserSelect(at, selLength);
                }
            }
            if (taken.isNull()) break;
            typed.keys += taken;
            typed.text = box.Text();
        }
        box.SetText(text);
    } catch (const StrovelError&) {
        typed = {};
    }
    if (w.line) {
        if (selected) w.line->setSelection(selStart, selEnd - selStart);
        else w.line->setCursorPosition(caret);
    } else {
        QTextCursor cursor = w.lines->textCursor();
        cursor.setPosition(selected ? selStart : caret);
        if (selected) cursor.setPosition(selEnd, QTextCursor::KeepAnchor);
        w.lines->setTextCursor(cursor);
    }
    return typed;
}

// The keys a box takes next where it stands now (its whole text selected, or its caret), and what it then holds.
TypedKeys NextKeys(TextBox& box, const BoxWidget& w, bool caretKind) {
    const QString text = box.Text();
    return caretKind ? TypeOver(box, w, text, box.SelStart(), 0) : TypeOver(box, w, text, 0, int(text.size()));
}

// The control a label names: the one it stands beside (a control to its right on its line), else the one under it.
Control* Named(const Form& form, const Label& label, QWidget* window) {
    const QWidget* lw = window->findChild<QWidget*>(label.objectName());
    if (!lw) return nullptr;
    const QRect l(lw->mapTo(window, QPoint()), lw->size());
    Control* beside = nullptr;
    Control* under = nullptr;
    int besideGap = 250, underGap = 60;
    for (Control* c : form.Controls()) {
        if (c->kind() == Kind::Label || c->kind() == Kind::Frame || c->kind() == Kind::TabStrip ||
            c->kind() == Kind::CommandButton || c->kind() == Kind::Menu || c == &label)
            continue;
        const QWidget* cw = window->findChild<QWidget*>(c->objectName());
        if (!cw || !cw->isVisible() || !(cw->focusPolicy() & Qt::ClickFocus)) continue;
        const QRect r(cw->mapTo(window, QPoint()), cw->size());
        const bool sameLine = (r.top() <= l.center().y() && l.center().y() <= r.bottom()) ||
                              (l.top() <= r.center().y() && r.center().y() <= l.bottom());
        if (sameLine && r.left() >= l.center().x() && r.left() - l.right() < besideGap) {
            besideGap = r.left() - l.right();
            beside = c;
        }
        const bool overlaps = r.left() < l.right() && l.left() < r.right();
        if (overlaps && r.top() >= l.center().y() && r.top() - l.bottom() < underGap) {
            underGap = r.top() - l.bottom();
            under = c;
        }
    }
    return beside ? beside : under;
}

// A small child window of the main window, made active in place of the one swept.
class frmOtherChild : public Form {
public:
    TextBox txtOther{*this, "txtOther"};
    frmOtherChild() : Form(QStringLiteral("frmOtherChild"), controls::FormKind::MdiChild) {
        SetCaption(QStringLiteral("Other"));
        txtOther.Move(120, 120, 1500, 315);
    }
};

} // namespace

struct FocusSweep::Box {
    Form& form;
    TextBox& box;
    QWidget* window;
    QString name;
    QString where;
    BoxWidget w;
    QWidget* before = nullptr;
    bool caretKind = false;
    int entries = 0;
    QMdiSubWindow* frame = nullptr;
    controls::Menu* menu = nullptr;
};

FocusSweep::FocusSweep(Hands& hands, controls::QtWindowHost& host) : hands_(hands), host_(host) {
    elsewhere_ = std::make_unique<QWidget>();
    elsewhere_->setObjectName("elsewhere");
    elsewhere_->setWindowTitle("Elsewhere");
    elsewhere_->setGeometry(1160, 660, 100, 80);
    elsewhere_->show();
}

FocusSweep::~FocusSweep() {
    if (otherChild_) otherChild_->UnloadForm();
}

QString FocusSweep::Summary() const {
    return QStringLiteral("%1 boxes walked (%2 select on entry, %3 keep the caret; %4 walked empty, %5 holding text, "
                          "%6 that cannot be empty, %7 changed by no key typed), %8 read-only boxes walked for their "
                          "focus, %9 boxes no state walked shows enabled; %10 returns of a window and %11 Tab rounds "
                          "checked (%16 more could not start, the window's rules moving the focus on); %12 typings "
                          "whose text the box then shows and holds; %13 labels with an access key walked (%14 more "
                          "name no control, %15 name a control that cannot take the focus); %17 findings")
        .arg(boxes)
        .arg(selecting)
        .arg(caret)
        .arg(empty)
        .arg(filled)
        .arg(neverEmpty)
        .arg(unchanged)
        .arg(readOnly)
        .arg(notWalked_.size())
        .arg(returns)
        .arg(rounds)
        .arg(typings)
        .arg(labels)
        .arg(labelsNamingNone)
        .arg(labelsOfDisabled_.size())
        .arg(roundsNotStarted)
        .arg(findings.size());
}

std::map<QString, QString> FocusSweep::NotWalked() const {
    return notWalked_;
}

void FocusSweep::Walk(Form& form, QWidget* window, const QString&) {
    // Active before its boxes are looked at, as a window's first activation may change what it shows (a window without
    // a box or a label with an access key has nothing to walk).
    const std::vector<Control*>& controls = form.Controls();
    if (std::any_of(controls.begin(), controls.end(), [](Control* c) {
            if (c->kind() == Kind::TextBox || c->kind() == Kind::MaskEdBox) return true;
            const auto* label = c->kind() == Kind::Label ? static_cast<const Label*>(c) : nullptr;
            return label && label->UseMnemonic() && !QKeySequence::mnemonic(label->Caption()).isEmpty();
        }))
        MakeActive(window, form.Name());
    for (Control* c : form.Controls()) {
        if (c->kind() != Kind::TextBox && c->kind() != Kind::MaskEdBox) continue;
        auto& box = static_cast<TextBox&>(*c);
        const QString key = form.Name() + "." + box.objectName();
        seen_.insert(key);
        if (walked_.count(key)) continue;
        QWidget* w = window->findChild<QWidget*>(box.objectName());
        if (!w || !w->isVisible() || !w->isEnabled() || !box.CanFocus()) {
            QString& why = notWalked_[key];
            if (w && w->isVisible()) why = QStringLiteral("disabled");
            else if (why.isEmpty()) why = QStringLiteral("hidden");
            continue;
        }
        walked_.insert(key);
        notWalked_.erase(key);
        const QString text = box.Text();
        SweepBox(form, box, window);
        // The next states of the window find the box as it was.
        try {
            if (box.Text() != text) box.SetText(text);
        } catch (const StrovelError&) {
        }
    }
    Labels(form, window);
}

namespace {

// The nearest control of the window before the box from which Tab comes into it (a box that passes the focus on
// when left is passed by; for the first box, the window's last control, from which Tab goes round to it).
QWidget* Before(const Form& form, QWidget* window, QWidget* edit) {
    for (QWidget* w = edit->previousInFocusChain(); w && w != edit; w = w->previousInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() || !window->isAncestorOf(w) ||
            !form.FindByObjectName(w->objectName()))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != w) continue;
        QTest::keyClick(w, Qt::Key_Tab);
        if (QApplication::focusWidget() == edit) return w;
    }
    return nullptr;
}

} // namespace

void FocusSweep::SweepBox(Form& form, TextBox& box, QWidget* window) {
    Box b{form, box, window, box.objectName(), form.Name() + "." + box.objectName(), {}, nullptr, false, 0,
          FrameOf(window), nullptr};
    QWidget* widget = window->findChild<QWidget*>(b.name);
    b.w = {qobject_cast<QLineEdit*>(widget), qobject_cast<QPlainTextEdit*>(widget)};
    if (!b.w.line && !b.w.lines) return Find(b.where, "is no text box on screen");
    if (b.frame) b.menu = MenuItemOf(form);
    b.caretKind = TakesTheCaret(form.Name(), b.name);
    MakeActive(window, b.where);
    b.before = Before(form, window, widget);
    if (!b.before) return Find(b.where, "Tab comes into it from no control before it");
    // GotFocus counted: the focus coming back is no new entry.
    const auto gotFocus = box.GotFocus;
    box.GotFocus = [&b, gotFocus] {
        ++b.entries;
        if (gotFocus) gotFocus();
    };
    if (box.Locked()) {
        // A read-only box takes the focus as the others do; what its entry selects does not matter.
        ++readOnly;
        ReadOnly(b);
        box.GotFocus = gotFocus;
        return;
    }
    ++boxes;
    ++(b.caretKind ? caret : selecting);
    const QString own = box.Text();
    // A box that holds nothing holds, for its round with a text, what keys typed into it give.
    QString filledText = own;
    if (Held(box).isEmpty()) {
        if (const TypedKeys typed = TypeOver(box, b.w, own, 0, int(own.size())); !typed.keys.isEmpty())
            filledText = typed.text;
    }
    Variant(b, EmptyText(box), "empty");
    if (filledText != EmptyText(box)) Variant(b, filledText, "holding text");
    Rounds(b, filledText);
    box.GotFocus = gotFocus;
    try {
        if (box.Text() != own) box.SetText(own);
    } catch (const StrovelError&) {
    }
}

bool FocusSweep::Away(Box& b, const QString& where, const QString& text) {
    if (!b.window->window()->isActiveWindow() || (b.frame && b.frame->mdiArea()->activeSubWindow() != b.frame))
        LeaveAndReturn(b, kMakeActive);
    // The text goes in before the box is left, so that leaving refuses nothing, and again after it, as the box's
    // leaving may have rewritten it.
    const auto put = [&] {
        try {
            if (b.box.Text() != text) b.box.SetText(text);
            return true;
        } catch (const StrovelError& e) {
            Find(where, "does not take the text '" + text + "': " + QString::fromStdString(e.what()));
            return false;
        }
    };
    if (!put()) return false;
    b.before->setFocus(Qt::OtherFocusReason);
    if (!hands_.Until([&] { return Focused(b.window) == b.before->objectName(); })) {
        Find(where, "the focus does not leave it for " + b.before->objectName() + " (it is on " + Focused(b.window) +
                        ")");
        return false;
    }
    return put();
}

bool FocusSweep::EntryShows(Box& b, const QString& where, const QString& how, int clickCaret) {
    if (!hands_.Until([&] { return Focused(b.window) == b.name; })) {
        Find(where, how + ": the focus is on " + Focused(b.window));
        return false;
    }
    if (b.caretKind) {
        if (b.w.anySelected() || (clickCaret >= 0 && b.w.caret() != clickCaret))
            Find(where, how + QStringLiteral(": a box that keeps its caret shows %1 (its caret at %2 expected)")
                                  .arg(b.w.shown())
                                  .arg(clickCaret));
    } else if (b.w.length() > 0 && !b.w.wholeSelected()) {
        Find(where, how + ": its text is not selected whole: " + b.w.shown());
    }
    return true;
}

void FocusSweep::TypeAndCheck(Box& b, const QString& where, const QString& how, const TypedKeys& typed) {
    hands_.Type(typed.keys);
    ++typings;
    // What the box shows and what its model holds are both the text typed.
    const QString shown = b.w.line ? typed.text : QString(typed.text).replace("\r\n", "\n");
    if (!hands_.Until([&] { return b.w.text() == shown && b.box.Text() == typed.text; }))
        Find(where, how + ": '" + typed.keys + "' typed, it shows '" + b.w.text() + "' and holds '" + b.box.Text() +
                        "', not '" + typed.text + "'");
}

void FocusSweep::Variant(Box& b, const QString& base, const char* variant) {
    const QString where = b.where + " [" + variant + "]";
    if (!Away(b, where, base)) return;
    if (b.box.Text() != base) {
        // The box's own rules give it a text whatever it is set to.
        if (QLatin1String(variant) == QLatin1String("empty")) ++neverEmpty;
        return;
    }
    ++(QLatin1String(variant) == QLatin1String("empty") ? empty : filled);

    // Tab into it.
    int entries = b.entries;
    hands_.Key(Qt::Key_Tab);
    EntryShows(b, where, "Tab from " + b.before->objectName(), -1);
    if (b.entries != entries + 1)
        Find(where, QStringLiteral("Tab from %1: GotFocus ran %2 times").arg(b.before->objectName()).arg(b.entries - entries));

    // A click into its middle and a key typed.
    if (!Away(b, where, base)) return;
    const QPoint middle = b.w.clicked()->rect().center();
    const int clickCaret = b.w.caretAt(middle);
    const TypedKeys typed = b.caretKind ? TypeOver(b.box, b.w, base, clickCaret, 0)
                                    : TypeOver(b.box, b.w, base, 0, int(base.size()));
    if (typed.keys.isEmpty()) {
        ++unchanged;
        return;
    }
    hands_.Click(b.w.clicked(), middle);
    if (EntryShows(b, where, "a click", b.caretKind ? clickCaret : -1)) TypeAndCheck(b, where, "a click", typed);

    // Its window made active again, every way it comes back: the focus where it was, no new entry, the box's text
    // selected whole or its caret where it was; a key typed each time.
    for (int way = 0; way < ReturnWays(b); ++way) {
        if (Focused(b.window) != b.name) break;
        const TypedKeys next = NextKeys(b.box, b.w, b.caretKind);
        const int caretBefore = b.w.caret();
        entries = b.entries;
        LeaveAndReturn(b, way);
        ++returns;
        const QString how = ReturnName(b, way);
        if (!hands_.Until([&] { return Focused(b.window) == b.name; })) {
            Find(where, how + ": the focus is on " + Focused(b.window));
            break;
        }
        if (b.entries != entries) Find(where, how + ": GotFocus ran again");
        if (b.caretKind && (b.w.anySelected() || b.w.caret() != caretBefore))
            Find(where, how + QStringLiteral(": a box that keeps its caret shows %1, its caret was at %2")
                                  .arg(b.w.shown())
                                  .arg(caretBefore));
        if (!b.caretKind && b.w.length() > 0 && !b.w.wholeSelected())
            Find(where, how + ": its text is not selected whole: " + b.w.shown());
        if (!next.keys.isEmpty()) TypeAndCheck(b, where, how, next);
    }

    // Its label's access key.
    for (Control* c : b.form.Controls()) {
        if (c->kind() != Kind::Label) continue;
        auto* label = static_cast<Label*>(c);
        const QWidget* lw = b.window->findChild<QWidget*>(label->objectName());
        if (!label->UseMnemonic() || QKeySequence::mnemonic(label->Caption()).isEmpty() || !lw || !lw->isVisible() ||
            Named(b.form, *label, b.window) != &b.box)
            continue;
        if (!Away(b, where, base)) return;
        const TypedKeys byKey =
            b.caretKind ? TypeOver(b.box, b.w, base, 0, 0) : TypeOver(b.box, b.w, base, 0, int(base.size()));
        const QKeyCombination access = QKeySequence::mnemonic(label->Caption())[0];
        const QString how = "the access key of " + label->objectName();
        entries = b.entries;
        hands_.Key(access.key(), Qt::AltModifier);
        if (!EntryShows(b, where, how, -1)) break;
        if (b.entries != entries + 1) Find(where, how + ": GotFocus did not run once");
        if (!byKey.keys.isEmpty()) TypeAndCheck(b, where, how, byKey);
        break;
    }
}

// A read-only box entered by Tab and by a click, and its window made active again every way it comes back: the focus
// comes back to it without a new entry; then Tab round the window.
void FocusSweep::ReadOnly(Box& b) {
    const QString text = b.box.Text();
    if (!Away(b, b.where, text)) return;
    int entries = b.entries;
    hands_.Key(Qt::Key_Tab);
    if (!hands_.Until([&] { return Focused(b.window) == b.name; }))
        return Find(b.where, "Tab from " + b.before->objectName() + ": the focus is on " + Focused(b.window));
    if (b.entries != entries + 1) Find(b.where, "Tab: GotFocus did not run once");
    if (!Away(b, b.where, text)) return;
    hands_.Click(b.w.clicked(), b.w.clicked()->rect().center());
    if (!hands_.Until([&] { return Focused(b.window) == b.name; }))
        return Find(b.where, "a click leaves the focus on " + Focused(b.window));
    for (int way = 0; way < ReturnWays(b); ++way) {
        entries = b.entries;
        LeaveAndReturn(b, way);
        ++returns;
        const QString how = ReturnName(b, way);
        if (!hands_.Until([&] { return Focused(b.window) == b.name; })) {
            Find(b.where, how + ": the focus is on " + Focused(b.window));
            break;
        }
        if (b.entries != entries) Find(b.where, how + ": GotFocus ran again");
    }
    Rounds(b, text);
}

// Tab from the window's last control round to its first (and Shift+Tab from its first round to its last), the box
// chosen by a click, the window left and brought back every way it comes back: the focus is on the box.
void FocusSweep::Rounds(Box& b, const QString& text) {
    std::vector<QWidget*> chain;
    for (QWidget* w = b.window->nextInFocusChain(); w && w != b.window; w = w->nextInFocusChain()) {
        if (!b.window->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
            continue;
        // A part of a control's widget stands for the control (a combo box's line); a widget of Qt's own that is no
        // control takes the focus from the window's controls without their knowing.
        const QWidget* named = w;
        while (named != b.window && (named->objectName().isEmpty() || named->objectName().startsWith("qt_")))
            named = named->parentWidget();
        if (!b.form.FindByObjectName(named->objectName())) {
            const QString where = b.form.Name() + "." + named->objectName();
            if (strays_.insert(where).second) Find(where, "takes the focus from Tab, and is no control of the window");
            continue;
        }
        if (named == w) chain.push_back(w);
    }
    if (chain.size() < 2) return;
    // A round before each way back: a click on the window's frame makes Qt forget how the focus came into it.
    for (const bool forward : {true, false})
        for (int way = 0; way < ReturnWays(b); ++way) {
            const QString where = b.where + (forward ? " [Tab round]" : " [Shift+Tab round]");
            if (!Away(b, where, text)) return;
            QWidget* from = forward ? chain.back() : chain.front();
            from->setFocus(Qt::OtherFocusReason);
            // Where the window's rules move the focus on from there to the box (a sign box passes it to its offset
            // box), the round cannot start there.
            hands_.Within([&] { return Focused(b.window) == from->objectName() || Focused(b.window) == b.name; }, 2000);
            if (Focused(b.window) != from->objectName()) {
                ++roundsNotStarted;
                continue;
            }
            hands_.Key(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (!hands_.Until([&] { return Focused(b.window) != from->objectName(); })) {
                Find(where, (forward ? "Tab" : "Shift+Tab") + QString(" leaves the focus on ") + from->objectName());
                continue;
            }
            hands_.Click(b.w.clicked(), b.w.clicked()->rect().center());
            if (!hands_.Until([&] { return Focused(b.window) == b.name; })) {
                Find(where, "a click leaves the focus on " + Focused(b.window));
                continue;
            }
            const int entries = b.entries;
            LeaveAndReturn(b, way);
            ++rounds;
            const QString how = ReturnName(b, way);
            if (!hands_.Until([&] { return Focused(b.window) == b.name; }))
                Find(where, how + ": the focus is on " + Focused(b.window));
            else if (b.entries != entries)
                Find(where, how + ": GotFocus ran again");
        }
}

int FocusSweep::ReturnWays(const Box& b) const {
    return !b.frame ? 1 : b.menu ? 3 : 2;
}

QString FocusSweep::ReturnName(const Box& b, int way) const {
    switch (way) {
    case 0:
        return b.frame ? "another window made active and the window clicked back on its title"
                       : "another window made active and the window clicked back";
    case 1:
        return "another child window made active and the window clicked back on its title";
    default:
        return "another child window made active and the window brought back by " + b.menu->Shortcut();
    }
}

// A place of a window, on the screen, that a click makes active without taking the focus or pressing anything.
QPoint FocusSweep::Neutral(QWidget* window) const {
    const QRect screen = window->screen()->geometry();
    for (int y = 4; y < window->height(); y += 6)
        for (int x = 4; x < window->width(); x += 6) {
            if (!screen.contains(window->mapToGlobal(QPoint(x, y)))) continue;
            bool plain = true;
            for (QWidget* w = window->childAt(x, y); w && w != window && plain; w = w->parentWidget())
                plain = !(w->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QLabel*>(w) &&
                        !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w) &&
                        !qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QComboBox*>(w) &&
                        !w->testAttribute(Qt::WA_TransparentForMouseEvents);
            if (plain) return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// Makes the window active by a click, as the operator does: on its title (a child window) or on a place of it that
// takes no focus.
void FocusSweep::MakeActive(QWidget* window, const QString& where) {
    QWidget* top = window->window();
    QMdiSubWindow* frame = FrameOf(window);
    const auto active = [&] { return top->isActiveWindow() && (!frame || frame->mdiArea()->activeSubWindow() == frame); };
    if (active()) return;
    if (frame) {
        hands_.Click(frame, TitleOf(frame));
    } else if (const QPoint at = Neutral(top); at.x() >= 0) {
        hands_.Click(top, at);
    } else {
        Find(where, "its window has no place to click that takes no focus");
        top->activateWindow();
    }
    if (!hands_.Until(active)) Find(where, "its window does not become active by a click");
}

void FocusSweep::LeaveAndReturn(Box& b, int way) {
    const auto back = [&] { MakeActive(b.window, b.where); };
    if (way == kMakeActive) return back();
    if (way == 0) {
        elsewhere_->raise();
        hands_.Click(elsewhere_.get(), elsewhere_->rect().center());
        if (!hands_.Until([&] { return elsewhere_->isActiveWindow(); }))
            Find(b.where, "another window does not become active by a click");
        return back();
    }
    // Another child window of the main window made active by a click on its title.
    if (!otherChild_) {
        otherChild_ = std::make_unique<frmOtherChild>();
        const QWidget* area = b.frame->mdiArea()->viewport();
        otherChild_->Move(controls::PixelsToTwipsX(area->width() - 240), controls::PixelsToTwipsY(area->height() - 140),
                          controls::PixelsToTwipsX(220), controls::PixelsToTwipsY(120));
        otherChild_->Show();
    }
    controls::FormView* view = host_.ViewOf(*otherChild_);
    QMdiSubWindow* other = view ? FrameOf(view->widget()) : nullptr;
    if (!other) return Find(b.where, "no other child window to make active");
    other->raise();
    hands_.Click(other, TitleOf(other));
    if (!hands_.Until([&] { return b.frame->mdiArea()->activeSubWindow() == other; }))
        Find(b.where, "another child window does not become active by a click on its title");
    if (way == 1) return back();
    // Its menu key: the main window's item runs the program's command, enabled as an open project has it; a ticked
    // toggle (View > Encoder Status) is unticked first, the state in which its command shows the window.
    if (!b.menu->Click) return Find(b.where, b.menu->Shortcut() + ": its menu item has no command");
    const bool enabled = b.menu->Enabled();
    b.menu->SetEnabled(true);
    b.menu->SetChecked(false);
    const QKeyCombination key = QKeySequence(b.menu->Shortcut())[0];
    hands_.Key(key.key(), key.keyboardModifiers());
    hands_.Until([&] { return b.frame->mdiArea()->activeSubWindow() == b.frame; });
    b.menu->SetEnabled(enabled);
}

// Every label with an access key focuses the control it names, the focus coming from the control before the label.
void FocusSweep::Labels(Form& form, QWidget* window) {
    for (Control* c : form.TabOrder()) {
        if (c->kind() != Kind::Label) continue;
        auto& label = static_cast<Label&>(*c);
        const QString where = form.Name() + "." + label.objectName() + " \"" + label.Caption() + "\"";
        const QWidget* lw = window->findChild<QWidget*>(label.objectName());
        if (!label.UseMnemonic() || QKeySequence::mnemonic(label.Caption()).isEmpty() || !lw || !lw->isVisible() ||
            labelsWalked_.count(where))
            continue;
        Control* named = Named(form, label, window);
        if (!named) {
            labelsWalked_.insert(where);
            ++labelsNamingNone;
            Find(where, "names no control");
            continue;
        }
        if (!named->CanFocus()) {
            labelsOfDisabled_.insert(where);
            continue;
        }
        labelsWalked_.insert(where);
        labelsOfDisabled_.erase(where);
        ++labels;
        // The focus on the control before the label in tab order (another where there is none).
        Control* from = nullptr;
        for (Control* before : form.TabOrder()) {
            if (before == &label) break;
            const QWidget* bw = window->findChild<QWidget*>(before->objectName());
            if (before != named && before->CanFocus() && bw && bw->isVisible() && (bw->focusPolicy() & Qt::TabFocus))
                from = before;
        }
        if (!from)
            for (Control* other : form.TabOrder()) {
                const QWidget* ow = window->findChild<QWidget*>(other->objectName());
                if (!from && other != named && other->CanFocus() && ow && ow->isVisible() &&
                    (ow->focusPolicy() & Qt::TabFocus))
                    from = other;
            }
        QWidget* fromWidget = from ? window->findChild<QWidget*>(from->objectName()) : nullptr;
        if (!fromWidget) continue;
        MakeActive(window, where);
        fromWidget->setFocus(Qt::OtherFocusReason);
        if (!hands_.Within([&] { return Focused(window) == from->objectName(); }, 2000)) continue;
        const QKeyCombination access = QKeySequence::mnemonic(label.Caption())[0];
        hands_.Key(access.key(), Qt::AltModifier);
        if (!hands_.Until([&] { return Focused(window) == named->objectName(); }))
            Find(where, "its access key goes to " + Focused(window) + ", not to " + named->objectName() +
                            ", the control it names");
    }
}

} // namespace strovel::test

// Every text box of every window of the layout table, entered every way an operator enters it. A box whose
// entry selects its whole text (as Tab shows) has it selected after a click into its middle, after its window
// is made active again and after its label's access key, so one key typed replaces the text. A box whose entry
// selects nothing is listed below, and a click puts its caret where it clicks. The boxes are read from the
// drawn windows; a box that takes no typing (locked, disabled or hidden in every state) is skipped and counted.

#include "layout_cases.h"

#include "foundation/frmmsgdialog.h"
#include "platform/controls/typed_keys.h"
#include "platform/controls/view.h"
#include "support/pump_until.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <iostream>
#include <optional>
#include <set>

namespace strovel::test {
namespace {

using controls::Control;
using controls::Kind;
using controls::TextBox;

// The boxes whose entry selects nothing, so that a click puts the caret where it clicks, each with its reason.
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
    {"frmReports", "txtTarget", "its entry selects as many characters as its maximum length, and it has none"},
    {"frmDumpLog", "txtTarget", "no entry rule"},
    {"frmFileTrsf", "txtTarget", "no entry rule"},
    {"frmFileTrsf", "txtRetries", "no entry rule"},
    {"frmFileTrsf", "txtTerminal", "no entry rule"},
    {"frmFTPtrsf", "txtSpecificIPs", "no entry rule"},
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
const CaretBox* CaretAtClick(const QString& form, const QString& box) {
    for (const CaretBox& c : kCaretAtClick)
        if (form == QLatin1String(c.form) &&
            (box == QLatin1String(c.box) || box.startsWith(QLatin1String(c.box) + '_')))
            return &c;
    return nullptr;
}

// What a box holds as the operator reads it: a masked box's typed characters only.
QString Held(const TextBox& box) {
    return box.kind() == Kind::MaskEdBox ? static_cast<const controls::MaskEdBox&>(box).ClipText() : box.Text();
}

void MakeActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    PumpUntil([window] { return window->isActiveWindow(); }, 2000);
}

// The messages a box's own rules show while the sweep types into it (no unit to send a text to, a value refused
// on leaving) are answered with their first button and kept; every other prompt goes on to the script.
class MessagesAnswered : public PromptsPassedOn {
public:
    int messageBox(const QString& text, int flags, const QString& title) override {
        shown << title + ": " + text;
        return PromptsPassedOn::messageBox(text, flags, title);
    }
    int showModal(ModalWindow& window) override {
        auto* dialog = dynamic_cast<frmMsgDialog*>(&window);
        if (!dialog) return PromptsPassedOn::showModal(window);
        shown << window.caption() + ": " + dialog->lblMessage.Caption();
        if (!dynamic_cast<controls::QtWindowHost*>(controls::CurrentWindowHost())) window.opened();
        QString first;
        dialog->btn.ForEach([&first](controls::CommandButton& button) {
            if (first.isEmpty() && button.Visible()) first = button.Caption();
        });
        return PressMsgDialogButton(window, first);
    }

    QStringList shown;
};

class FocusSweep : public LayoutWorld, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void Walk(controls::Form& form, QWidget* window, const QString& state);
    void Sweep(controls::Form& form, TextBox& box, QWidget* window);
    // The widget the focus comes from: one before the box in tab order, from which Tab comes into the box.
    QWidget* Before(QWidget* edit) const;
    // The visible label whose access key leads to the box, or nullptr.
    controls::Label* LabelOf(controls::Form& form, const TextBox& box, QWidget* window) const;
    void Find(const QString& where, const QString& what) { findings << where + ": " + what; }

    std::set<QString> walked;
    std::set<QString> seen;
    int selecting = 0;
    int caret = 0;
    // Boxes whose text no single key changes (a box that keeps its value within limits as it changes).
    int unchanged = 0;
    QStringList findings;
    QWidget elsewhere;
    MessagesAnswered messages;
};

void FocusSweep::Walk(controls::Form& form, QWidget* window, const QString&) {
    // A modal window shown from the script takes the keys typed, as the window the program asked for.
    std::optional<controls::ModalWindowKeys> keys;
    if (controls::TypedKeysHeld()) {
        keys.emplace(window);
        keys->Activated();
    }
    for (Control* c : form.Controls()) {
        if (c->kind() != Kind::TextBox && c->kind() != Kind::MaskEdBox) continue;
        auto& box = static_cast<TextBox&>(*c);
        const QString key = form.Name() + "." + box.objectName();
        seen.insert(key);
        if (walked.count(key)) continue;
        QWidget* w = window->findChild<QWidget*>(box.objectName());
        if (!w || !w->isVisible() || !w->isEnabled() || box.Locked() || !box.CanFocus()) continue;
        walked.insert(key);
        const QString text = box.Text();
        Sweep(form, box, window);
        // The next states of the window find the box as it was.
        if (box.Text() != text) box.SetText(text);
    }
}

QWidget* FocusSweep::Before(QWidget* edit) const {
    // The nearest one from which Tab comes into the box (a box that passes the focus on when left is passed by).
    for (QWidget* w = edit->previousInFocusChain(); w && w != edit; w = w->previousInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() || w->window() != edit->window() ||
            w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != w) continue;
        QTest::keyClick(w, Qt::Key_Tab);
        if (QApplication::focusWidget() == edit) return w;
    }
    return nullptr;
}

controls::Label* FocusSweep::LabelOf(controls::Form& form, const TextBox& box, QWidget* window) const {
    for (Control* c : form.Controls()) {
        if (c->kind() != Kind::Label) continue;
        auto* label = static_cast<controls::Label*>(c);
        QWidget* w = window->findChild<QWidget*>(label->objectName());
        if (label->UseMnemonic() && !QKeySequence::mnemonic(label->Caption()).isEmpty() && w && w->isVisible() &&
            controls::NextInTabOrder(form, *label) == &box)
            return label;
    }
    return nullptr;
}

// A box's widget as the sweep reads it: one line or several.
struct BoxWidget {
    QLineEdit* line = nullptr;
    QPlainTextEdit* lines = nullptr;

    QWidget* clicked() const { return line ? static_cast<QWidget*>(line) : lines->viewport(); }
    // Its whole text selected (a text there is).
    bool wholeSelected() const {
        if (line) return !line->text().isEmpty() && line->selectedText() == line->text();
        const QTextCursor cursor = lines->textCursor();
        const int length = lines->document()->characterCount() - 1;
        return length > 0 && cursor.selectionStart() == 0 && cursor.selectionEnd() == length;
    }
    bool anySelected() const { return line ? line->hasSelectedText() : lines->textCursor().hasSelection(); }
    int caret() const { return line ? line->cursorPosition() : lines->textCursor().position(); }
    int caretAt(QPoint at) const { return line ? line->cursorPositionAt(at) : lines->cursorForPosition(at).position(); }
};

// What the box holds after `key` typed over its whole text, by its own rules (KeyPress, the mask, Change); the box
// holds `text` again afterwards.
QString Replaced(TextBox& box, const QString& text, QChar key) {
    box.SetText(text);
    box.UserSelect(0, int(text.size()));
    box.UserType(int16_t(key.unicode()));
    const QString held = Held(box);
    box.SetText(text);
    return held;
}

void FocusSweep::Sweep(controls::Form& form, TextBox& box, QWidget* window) {
    const QString name = box.objectName();
    const QString where = form.Name() + "." + name;
    WindowDriver d(window);
    const BoxWidget w{qobject_cast<QLineEdit*>(d.widget(name)), qobject_cast<QPlainTextEdit*>(d.widget(name))};
    if (!w.line && !w.lines) return Find(where, "is no text box on screen");
    QWidget* before = Before(d.widget(name));
    if (!before) return Find(where, "Tab comes into it from no control before it");
    // What the box holds whenever the focus leaves it, so that leaving it refuses nothing: its own text, or, where
    // it holds none, the text a key typed into it gives.
    QString base = box.Text();
    const auto key = [&](QString& replaced) -> QChar {
        box.SetText(base);
        const QString held = Held(box);
        for (const QChar c : QStringLiteral("1234567890AZ")) {
            replaced = Replaced(box, base, c);
            if (!replaced.isEmpty() && replaced != held) return c;
        }
        return QChar();
    };
    QString expected;
    QChar typed = key(expected);
    if (!typed.isNull() && base.isEmpty()) {
        base = expected;
        typed = key(expected);
    }
    if (typed.isNull()) {
        ++unchanged;
        return;
    }
    const auto away = [&] {
        if (box.Text() != base) box.SetText(base);
        before->setFocus(Qt::OtherFocusReason);
        if (d.focused() == before->objectName()) return true;
        Find(where, "the focus does not leave it for " + before->objectName());
        return false;
    };
    // Entered by Tab from a control before it: its text selected or not tells the kind of box.
    if (!away()) return;
    d.tab();
    if (d.focused() != name) return Find(where, "Tab from " + before->objectName() + " goes to " + d.focused());
    const bool selects = w.wholeSelected();
    const CaretBox* listed = CaretAtClick(form.Name(), name);
    if (!selects && !listed) return Find(where, "neither selects its text on Tab nor is listed as taking the caret");
    if (selects && listed) return Find(where, "selects its text on Tab, yet is listed as taking the caret");
    const QPoint middle = w.clicked()->rect().center();
    const auto click = [&] { QTest::mouseClick(w.clicked(), Qt::LeftButton, Qt::NoModifier, middle); };

    if (listed) {
        ++caret;
        // A click into its middle puts the caret there.
        if (!away()) return;
        click();
        if (d.focused() != name) return Find(where, "a click leaves the focus on " + d.focused());
        if (w.anySelected() || w.caret() != w.caretAt(middle))
            Find(where, QStringLiteral("a click puts the caret at %1, not at the click (%2), though %3")
                            .arg(w.caret())
                            .arg(w.caretAt(middle))
                            .arg(QLatin1String(listed->why)));
        if (box.Text() != base) box.SetText(base);
        return;
    }

    ++selecting;
    const auto replaces = [&](const QString& how) {
        if (d.focused() != name) return Find(where, how + ": the focus is on " + d.focused());
        if (!w.wholeSelected()) Find(where, how + ": its text is not selected whole");
        d.type(QString(typed));
        if (Held(box) != expected)
            Find(where, how + ": holds '" + Held(box) + "' after '" + typed + "', not '" + expected + "'");
    };
    // (1) A click into the middle of the box.
    if (!away()) return;
    click();
    replaces("a click");
    // (2) The window made inactive and active again, the focus in the box.
    MakeActive(&elsewhere);
    MakeActive(window->window());
    replaces("its window made active again");
    // (3) Its label's access key.
    if (controls::Label* label = LabelOf(form, box, window)) {
        if (!away()) return;
        const QKeyCombination access = QKeySequence::mnemonic(label->Caption())[0];
        d.key(access.key(), Qt::AltModifier);
        replaces("the access key of " + label->objectName());
    }
    if (box.Text() != base) box.SetText(base);
}

TEST_P(FocusSweep, EveryWayIntoABoxDoesWhatItsEntryDoes) {
    const LayoutCase& c = GetParam();
    elsewhere.setObjectName("elsewhere");
    elsewhere.resize(200, 100);
    visit = [this](controls::Form& form, QWidget* window, const QString& state) { Walk(form, window, state); };
    c.show(*this);
    messages.shown.removeDuplicates();
    if (!messages.shown.isEmpty())
        std::cout << c.window << ": messages answered: " << messages.shown.join(" | ").toStdString() << "\n";
    std::cout << c.window << ": " << walked.size() << " boxes walked (" << selecting << " select on entry, " << caret
              << " take the caret at a click, " << unchanged << " changed by no single key), "
              << seen.size() - walked.size() << " take no typing (locked, disabled or hidden)\n";
    EXPECT_TRUE(findings.isEmpty()) << findings.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, FocusSweep, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.window; });

} // namespace
} // namespace strovel::test

// Keys and the mouse on a drawn window act as on the platform: a key that presses a control moves the focus to it
// first, a refusal in LostFocus shows once per leaving, and a press that a message took ends there.
#include "platform/controls/controls.h"
#include "support/drawn_dialog.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

struct KeyCase {
    const char* how;
    std::function<void(WindowDriver&)> act;
    QStringList log;
};

TEST(KeysAndFocus, AKeyThatPressesAControlLeavesTheBoxFirst) {
    const KeyCase cases[] = {
        {"access key", [](WindowDriver& w) { w.alt('o'); }, {"left ab", "OK"}},
        {"check box access key", [](WindowDriver& w) { w.alt('k'); }, {"left ab", "keep"}},
        {"Enter", [](WindowDriver& w) { w.enter(); }, {"left ab", "OK"}},
        {"Esc", [](WindowDriver& w) { w.esc(); }, {"left ab", "Cancel"}},
    };
    OnScreen screen;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.how);
        frmDialog f;
        WindowDriver w(f);
        w.click("txtName").type("ab");
        c.act(w);
        EXPECT_EQ(f.log, c.log);
        f.UnloadForm();
    }
}

// The keys that press a control while the box left refuses "it's": only Esc acts after the refusal.
const KeyCase kKeysAfterARefusal[] = {
    {"access key", [](WindowDriver& w) { w.alt('o'); }, {"left it's"}},
    {"check box access key", [](WindowDriver& w) { w.alt('k'); }, {"left it's"}},
    {"Enter", [](WindowDriver& w) { w.enter(); }, {"left it's"}},
    {"Esc", [](WindowDriver& w) { w.esc(); }, {"left it's", "Cancel"}},
};

TEST(KeysAndFocus, ARefusalShowsOncePerLeavingAndOnlyEscActsAfterIt) {
    std::vector<KeyCase> cases = {
        {"click on a button", [](WindowDriver& w) { w.click("btnOK"); }, {"left it's"}},
        {"click on a check box", [](WindowDriver& w) { w.click("chkKeep"); }, {"left it's"}},
    };
    cases.insert(cases.end(), std::begin(kKeysAfterARefusal), std::end(kKeysAfterARefusal));
    OnScreen screen;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedPrompts prompts;
        prompts.answerMessage(vbOK, "No apostrophes.");
        frmDialog f;
        WindowDriver w(f);
        w.click("txtName").type("it's");
        c.act(w);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(f.chkKeep.Value(), vbUnchecked);
        EXPECT_EQ(w.focused(), "txtName");
        f.UnloadForm();
    }
}

// A box whose check only tells what it refuses (it lets the focus go): the message that comes up as a key presses a
// control takes that press, as it takes a click's, and the focus goes back to the box, where the operator corrects
// it; Esc still acts.
TEST(KeysAndFocus, AMessageTheBoxLeftShowsTakesTheKeysPressAndTheFocusGoesBack) {
    OnScreen screen;
    for (const KeyCase& c : kKeysAfterARefusal) {
        SCOPED_TRACE(c.how);
        ScriptedPrompts prompts;
        frmDialog f;
        frmDialog note("frmNote");
        note.btnOK.Click = [&] { note.Hide(); };
        f.txtName.LostFocus = [&] {
            f.log.push_back("left " + f.txtName.Text());
            if (f.txtName.Text().contains('\'')) note.Show(vbModal);
        };
        prompts.answerWindow(
            "frmNote", [](ModalWindow& window) { return DriveModal(window, [](WindowDriver& m) { m.enter(); }); });
        WindowDriver w(f);
        w.click("txtName").type("it's");
        c.act(w);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(f.chkKeep.Value(), vbUnchecked);
        EXPECT_EQ(w.focused(), c.log.size() == 1 ? "txtName" : "btnCancel");
        note.UnloadForm();
        f.UnloadForm();
    }
}

// Enter pressing the default button whose click tells of a failure and leaves the window open gives the focus back
// to the box it was typed in, where the operator corrects what was typed; a click on the button leaves the focus on
// the button, and a click that tells nothing leaves it where the key put it.
TEST(KeysAndFocus, AFailureTheDefaultButtonsKeyToldGivesTheFocusBackToTheBoxLeft) {
    const struct {
        const char* how;
        bool fails;
        std::function<void(WindowDriver&)> act;
        const char* focused;
    } cases[] = {
        {"Enter, a failure told", true, [](WindowDriver& w) { w.enter(); }, "txtName"},
        {"a click, a failure told", true, [](WindowDriver& w) { w.click("btnOK"); }, "btnOK"},
        {"Enter, nothing told", false, [](WindowDriver& w) { w.enter(); }, "btnOK"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedPrompts prompts;
        frmDialog f;
        // The failure told in a window of its own, closed by Enter.
        frmDialog note("frmNote");
        note.btnOK.Click = [&] { note.Hide(); };
        if (c.fails)
            prompts.answerWindow(
                "frmNote", [](ModalWindow& window) { return DriveModal(window, [](WindowDriver& m) { m.enter(); }); });
        f.btnOK.Click = [&] {
            f.log.push_back("OK");
            if (c.fails) note.Show(vbModal);
        };
        WindowDriver w(f);
        w.click("txtName").type("out.txt");
        c.act(w);
        EXPECT_EQ(f.log, (QStringList{"left out.txt", "OK"}));
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(w.focused(), c.focused);
        w.type("x");
        EXPECT_EQ(f.txtName.Text(), QString(c.focused == QStringLiteral("txtName") ? "out.txtx" : "out.txt"));
        note.UnloadForm();
        f.UnloadForm();
    }
}

// On a screen the window left by a closed message is made active again only a moment later: a click whose focus
// move was refused still does nothing more (one refusal, and Cancel is not pressed).
TEST(KeysAndFocus, AClickRefusedWhileTheWindowIsNotYetActiveAgainDoesNothingMore) {
    OnScreen screen;
    ScriptedPrompts prompts;
    prompts.answerMessage(vbOK, "No apostrophes.");
    frmDialog f;
    const auto refuse = f.txtName.LostFocus;
    f.txtName.LostFocus = [&] {
        refuse();
        QApplication::setActiveWindow(nullptr);
    };
    WindowDriver w(f);
    w.click("txtName").type("it's").click("btnCancel");
    EXPECT_EQ(f.log, QStringList{"left it's"});
    EXPECT_EQ(prompts.asked().size(), 1u);
    QApplication::setActiveWindow(w.window());
    EXPECT_EQ(w.focused(), "txtName");
    EXPECT_EQ(f.log, QStringList{"left it's"}) << "the window made active again refuses nothing more";
    f.UnloadForm();
}

// A message that comes up while a button is held takes the release: the button's press ends then.
TEST(KeysAndFocus, AReleaseThatWentToAMessageEndsThePress) {
    OnScreen screen;
    ScriptedPrompts prompts;
    frmDialog f;
    frmDialog note;
    f.btnHold.MouseDown = [&](int, int, double, double) {
        f.log.push_back("down");
        note.Show(vbModal);
    };
    f.btnHold.MouseUp = [&](int, int, double, double) { f.log.push_back("up"); };
    note.btnCancel.Click = [&] { note.Hide(); };
    prompts.answerWindow("frmDialog", [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& m) { m.click("btnCancel"); });
    });
    WindowDriver w(f);
    w.press("btnHold");
    EXPECT_EQ(f.log, (QStringList{"left ", "down", "up"}));
    w.release("btnHold");
    EXPECT_EQ(f.log, (QStringList{"left ", "down", "up"})) << "one release";
}

// Boxes whose text is selected when they get the focus, as many windows do.
class frmNumbers : public Form {
public:
    Label lblA{*this, "lblA"};
    TextBox txtA{*this, "txtA"};
    Label lblB{*this, "lblB"};
    TextBox txtB{*this, "txtB"};

    explicit frmNumbers(const QString& name = "frmNumbers", FormKind kind = FormKind::Dialog) : Form(name, kind) {
        lblA.SetCaption("&A:");
        lblA.Move(120, 120, 600, 255);
        txtA.Move(840, 120, 1500, 315);
        lblB.SetCaption("&B:");
        lblB.Move(120, 540, 600, 255);
        txtB.Move(840, 540, 1500, 315);
        Move(0, 0, 2700, 1200);
        for (TextBox* box : {&txtA, &txtB}) {
            box->SetText("0.0000");
            box->GotFocus = [box] {
                box->SetSelStart(0);
                box->SetSelLength(int(box->Text().size()));
            };
        }
    }
};

TEST(KeysAndFocus, EveryWayIntoABoxSelectsItsTextWhereTheWindowDoes) {
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> enter;
    } cases[] = {
        {"click", [](WindowDriver& w) { w.click("txtB", QPoint(30, 8)); }},
        {"Tab", [](WindowDriver& w) { w.tab(); }},
        {"label's access key", [](WindowDriver& w) { w.alt('b'); }},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmNumbers f;
        WindowDriver w(f);
        ASSERT_EQ(w.focused(), "txtA");
        c.enter(w);
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB"), "0.0000");
        w.type("-");
        EXPECT_EQ(f.txtB.Text(), "-");
        f.UnloadForm();
    }
}

TEST(KeysAndFocus, ALabelsAccessKeyGoesToTheNextControlThatCanTakeTheFocus) {
    frmNumbers f;
    EXPECT_EQ(NextInTabOrder(f, f.lblA), &f.txtA);
    f.txtB.SetEnabled(false);
    EXPECT_EQ(NextInTabOrder(f, f.lblB), &f.txtA) << "round to the first";
    f.txtA.SetVisible(false);
    EXPECT_EQ(NextInTabOrder(f, f.lblB), nullptr);
}

// A click that gives a box the focus selects its text where the window does, also for the box that held its
// window's focus when the operator left the window: the focus comes back to it without the form's focus moving.
// The window was left for another child window of the main window, or for another window (the click's window
// made active again before its press reaches the box, as a window manager does, or after it); typing replaces.
TEST(KeysAndFocus, AClickBackIntoTheBoxThatHeldTheWindowsFocusSelectsItsText) {
    OnScreen screen;
    {
        SCOPED_TRACE("another child window");
        Form frmMain("frmMain", FormKind::MdiParent);
        frmMain.Move(0, 0, 12000, 9000);
        frmNumbers first("frmFirst", FormKind::MdiChild);
        frmNumbers second("frmSecond", FormKind::MdiChild);
        second.Move(3000, 3000, 2700, 1200);
        WindowDriver main(frmMain);
        WindowDriver w(first);
        WindowDriver other(second);
        w.click("txtB").type("1");
        other.click("txtA").type("2");
        ASSERT_EQ(screen.host().ViewOf(frmMain)->mdiArea()->activeSubWindow()->widget()->objectName(), "frmSecond");
        w.click("txtB", QPoint(30, 8));
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB"), "1");
        w.type("7");
        EXPECT_EQ(first.txtB.Text(), "7");
        EXPECT_EQ(second.txtA.Text(), "2");
    }
    for (const bool activatedFirst : {true, false}) {
        SCOPED_TRACE(activatedFirst ? "another window, activated before the press" : "activated after the press");
        frmNumbers f;
        frmNumbers other("frmOther");
        WindowDriver w(f);
        w.click("txtB").type("1");
        WindowDriver o(other);
        if (activatedFirst) QApplication::setActiveWindow(w.window());
        w.click("txtB", QPoint(30, 8));
        if (!activatedFirst) QApplication::setActiveWindow(w.window());
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB"), "1");
        w.type("7");
        EXPECT_EQ(f.txtB.Text(), "7");
        // A click into the box that has the focus of the active window puts the caret there.
        w.click("txtB", QPoint(2, 8)).type("8");
        EXPECT_EQ(f.txtB.Text(), "87");
    }
}

// A box whose entry selects nothing (its GotFocus puts the caret at the start, as a box without a maximum length
// does) shows no selection on any way in: Tab and its label's access key leave the caret where its entry put it,
// Qt's own selection giving way, and a click puts the caret where it clicks.
TEST(KeysAndFocus, ABoxWhoseEntrySelectsNothingKeepsItsCaretOnEveryWayIn) {
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> enter;
        const char* typed;
    } cases[] = {
        {"Tab", [](WindowDriver& w) { w.tab(); }, "-0.0000"},
        {"label's access key", [](WindowDriver& w) { w.alt('b'); }, "-0.0000"},
        {"click", [](WindowDriver& w) { w.click("txtB", QPoint(w.widget("txtB")->width() - 4, 8)); }, "0.0000-"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmNumbers f;
        f.txtB.GotFocus = [&f] { f.txtB.SetSelStart(0); };
        WindowDriver w(f);
        ASSERT_EQ(w.focused(), "txtA");
        c.enter(w);
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB"), "");
        w.type("-");
        EXPECT_EQ(f.txtB.Text(), c.typed);
        f.UnloadForm();
    }
}

// The focus coming back to the box that kept its window's focus (a click into it, or its window made active
// again) selects its text where its entry does, and is no new entry: GotFocus does not run again, so what it
// recorded for LostFocus stands, and LostFocus sees the change typed before the window was left.
TEST(KeysAndFocus, TheFocusComingBackToABoxSelectsItsTextAndIsNoNewEntry) {
    OnScreen screen;
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "a click back into the box" : "its window made active again");
        frmNumbers f;
        frmNumbers other("frmOther");
        int entries = 0;
        QString atEntry;
        QStringList changes;
        f.txtB.GotFocus = [&] {
            ++entries;
            atEntry = f.txtB.Text();
            f.txtB.SetSelStart(0);
            f.txtB.SetSelLength(int(f.txtB.Text().size()));
        };
        f.txtB.LostFocus = [&] {
            if (f.txtB.Text() != atEntry) changes << f.txtB.Text();
        };
        WindowDriver w(f);
        w.click("txtB").type("7");
        WindowDriver o(other);
        // Without a window manager the click's window is made active after its press, as the screen does it.
        if (byClick) w.click("txtB", QPoint(30, 8));
        WindowDriver back(w.window());
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB"), "7");
        EXPECT_EQ(entries, 1);
        w.tab();
        EXPECT_EQ(changes, QStringList{"7"});
    }
}

// A box's way of entry is its own, whatever it holds when entered: a GotFocus that selects as many characters as the
// box's maximum length (the platform's "select all") makes a box that selects on entry when it has a maximum length,
// and one that keeps its caret when it has none, also when it was empty. What was typed into the empty box stays
// selected, or keeps the caret after it, when its window comes back; the key typed then replaces it, or goes on.
TEST(KeysAndFocus, ABoxEnteredEmptyKeepsItsKindWhenItsWindowComesBack) {
    const struct {
        int maxLength;
        const char* text;
        const char* afterReturn;
    } cases[] = {
        {8, "", "3"},
        {8, "0.0000", "3"},
        {0, "", "123"},
        {0, "0.0000", "1230.0000"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("maximum length %1, text '%2'").arg(c.maxLength).arg(c.text).toStdString());
        frmNumbers f;
        frmNumbers other("frmOther");
        f.txtB.SetMaxLength(c.maxLength);
        f.txtB.SetText(c.text);
        f.txtB.GotFocus = [&f] {
            f.txtB.SetSelStart(0);
            f.txtB.SetSelLength(f.txtB.MaxLength());
        };
        WindowDriver w(f);
        w.click("txtB", QPoint(2, 8)).type("12");
        WindowDriver o(other);
        WindowDriver back(w.window());
        EXPECT_EQ(w.focused(), "txtB");
        EXPECT_EQ(w.selectedText("txtB").toStdString(), c.maxLength > 0 ? "12" : "");
        w.type("3");
        EXPECT_EQ(f.txtB.Text().toStdString(), c.afterReturn);
    }
}

// A menu opened from the keyboard and closed again takes nothing from the box: its text stays selected.
TEST(KeysAndFocus, AMenuOpenedAndClosedLeavesTheBoxsSelection) {
    class frmMenus : public frmNumbers {
    public:
        Menu mnuTools{*this, "mnuTools", "&Tools"};
        Menu mnuToolsCheck{*this, "mnuToolsCheck", "C&heck", &mnuTools};
    };
    OnScreen screen;
    frmMenus f;
    WindowDriver w(f);
    w.click("txtB", QPoint(30, 8));
    ASSERT_EQ(w.selectedText("txtB"), "0.0000");
    w.alt('t');
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    w.esc();
    EXPECT_EQ(w.focused(), "txtB");
    EXPECT_EQ(w.selectedText("txtB"), "0.0000");
    w.type("5");
    EXPECT_EQ(f.txtB.Text(), "5");
}

// A message box closing over a window is no new activation of the window; coming back from another of the
// program's windows is.
TEST(KeysAndFocus, AMessageBoxClosingOverAWindowIsNoNewActivation) {
    OnScreen screen;
    ScriptedPrompts prompts;
    frmDialog f;
    frmDialog box("frmBox");
    box.SetMessageBox(true);
    frmDialog other("frmOther");
    int activations = 0;
    f.Activate = [&] { ++activations; };
    Form* shown = nullptr;
    f.btnHold.Click = [&] { shown->Show(vbModal); };
    for (frmDialog* modal : {&box, &other}) modal->btnCancel.Click = [modal] { modal->Hide(); };
    const auto closedByCancel = [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& m) { m.click("btnCancel"); });
    };
    WindowDriver w(f);
    const int opened = activations;
    EXPECT_GE(opened, 1);
    shown = &box;
    prompts.answerWindow("frmBox", closedByCancel);
    w.click("btnHold");
    EXPECT_EQ(w.focused(), "btnHold");
    EXPECT_EQ(activations, opened) << "back from a message box";
    shown = &other;
    prompts.answerWindow("frmOther", closedByCancel);
    w.click("btnHold");
    EXPECT_EQ(activations, opened + 1) << "back from another window";
    f.UnloadForm();
}

} // namespace

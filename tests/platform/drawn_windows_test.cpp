// What the operator sees and clicks on drawn windows: texts that are data, windows brought forward, controls in
// disabled containers, clicks on labels, the keys that press a window's buttons and close a child window.
#include "platform/controls/controls.h"
#include "platform/pump.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <set>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

class frmPanel : public Form {
public:
    Label lblCaption{*this, "lblCaption"};
    Label lblName{*this, "lblName"};
    Frame fraCodes{*this, "fraCodes"};
    Label lblCode{*this, "lblCode", &fraCodes};
    Label lblOff{*this, "lblOff", &fraCodes};
    TextBox txtPanel{*this, "txtPanel", &fraCodes};
    CommandButton btnGo{*this, "btnGo", &fraCodes};
    std::vector<QString> log;

    explicit frmPanel(const QString& name = "frmPanel", FormKind kind = FormKind::Window) : Form(name, kind) {
        lblCaption.Move(120, 60, 2400, 255);
        lblName.Move(120, 360, 2400, 255);
        lblName.SetUseMnemonic(false);
        fraCodes.Move(120, 720, 4800, 1800);
        lblCode.Move(120, 300, 1200, 300);
        lblCode.SetForeColor(0x0000FF); // red
        lblCode.SetCaption("01:00:00:00");
        lblOff.Move(1440, 300, 1200, 300);
        lblOff.SetCaption("Lock");
        lblOff.SetEnabled(false);
        txtPanel.Move(120, 720, 1200, 315);
        txtPanel.SetText("Comm");
        txtPanel.SetLocked(true);
        btnGo.Move(1440, 720, 1200, 375);
        btnGo.SetCaption("Go");
        Move(0, 0, 5400, 3000);
        btnGo.Click = [this] { log.push_back("Go"); };
        lblCode.Click = [this] { log.push_back("Click"); };
        lblCode.DblClick = [this] { log.push_back("DblClick"); };
    }
};

// A question of three buttons, a box and a check box: OK the default, Cancel the cancel button. Its close box (and
// Ctrl+F4 in a child window) asks QueryUnload, which refuses while `refuse` is set.
class frmAsk : public Form {
public:
    TextBox txtName{*this, "txtName"};
    CheckBox chkAgain{*this, "chkAgain"};
    CommandButton btnOK{*this, "btnOK"};
    CommandButton btnCancel{*this, "btnCancel"};
    CommandButton btnHelp{*this, "btnHelp"};
    std::vector<QString> log;
    bool refuse = false;

    explicit frmAsk(const QString& name = "frmAsk", FormKind kind = FormKind::Window) : Form(name, kind) {
        txtName.Move(120, 120, 2400, 315);
        chkAgain.Move(120, 540, 2400, 255);
        chkAgain.SetCaption("Again");
        const std::pair<CommandButton*, const char*> buttons[] = {{&btnOK, "OK"}, {&btnCancel, "Cancel"},
                                                                  {&btnHelp, "Help"}};
        int left = 120;
        for (const auto& [button, caption] : buttons) {
            button->Move(left, 960, 1100, 375);
            button->SetCaption(caption);
            button->Click = [this, caption = QString(caption)] { log.push_back(caption); };
            left += 1200;
        }
        btnOK.SetDefault(true);
        btnCancel.SetCancel(true);
        Move(0, 0, 4200, 2100);
        QueryUnload = [this](bool& cancel, int mode) {
            log.push_back(QStringLiteral("QueryUnload %1").arg(mode));
            cancel = refuse;
        };
    }
};

} // namespace

// Enter presses the command button that has the focus, whichever the operator moved it to (Tab, Shift+Tab, an arrow
// key); with the focus in a box or on a check box it presses the default button; the button it presses is the one
// that looks the default one. So in a window of its own and in a child window inside the main window (the main
// window's own buttons stay out of it).
TEST(DrawnWindows, EnterPressesTheFocusedButtonElseTheDefault) {
    OnScreen screen;
    struct Case {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> moves; // from the box
        Qt::Key enter;
        const char* pressed;
    };
    const Case cases[] = {
        {"in the box", {}, Qt::Key_Return, "OK"},
        {"on the check box", {{Qt::Key_Tab, Qt::NoModifier}}, Qt::Key_Return, "OK"},
        {"Tab to OK", {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}}, Qt::Key_Return, "OK"},
        {"Tab to Cancel",
         {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}},
         Qt::Key_Return, "Cancel"},
        {"Shift+Tab to Help", {{Qt::Key_Backtab, Qt::ShiftModifier}}, Qt::Key_Enter, "Help"},
        {"Shift+Tab to Help, Left to Cancel", {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier}},
         Qt::Key_Return, "Cancel"},
    };
    const auto run = [&](frmAsk& f, WindowDriver& w, const char* where) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(where) + ": " + c.what);
            f.log.clear();
            f.txtName.SetFocus();
            for (const auto& [key, modifiers] : c.moves)
                w.key(key, modifiers);
            QStringList looksDefault;
            for (const QPushButton* button : w.window()->findChildren<QPushButton*>())
                if (button->isDefault()) looksDefault << button->text();
            EXPECT_EQ(looksDefault, QStringList{c.pressed}) << "the button that looks the default one";
            w.key(c.enter);
            EXPECT_EQ(f.log, std::vector<QString>{c.pressed}) << "focus on " << w.focused().toStdString();
        }
    };
    {
        frmAsk f;
        WindowDriver w(f);
        run(f, w, "a window of its own");
        f.UnloadForm();
    }
    {
        frmAsk main("frmMain", FormKind::MdiParent);
        frmAsk child("frmChild", FormKind::MdiChild);
        main.Move(0, 0, 12000, 9000);
        WindowDriver m(main);
        child.Show();
        PumpEvents();
        run(child, m, "a child window");
        EXPECT_TRUE(main.log.empty());
        EXPECT_TRUE(main.UnloadForm());
    }
    PumpEvents();
}

namespace {

// Shows the main window with two child windows inside it, the second in front of the first.
WindowDriver ShowWithTwoChildWindows(Form& main, Form& first, Form& second) {
    main.Move(0, 0, 12000, 9000);
    second.Move(600, 600, 4200, 2100);
    WindowDriver m(main);
    first.Show();
    second.Show();
    PumpEvents();
    return m;
}

} // namespace

// Ctrl+F4 closes the child window in front as its close box does: QueryUnload asked as for the close box (its
// refusal keeps the window), and the keys typed right after it go to the child window below. A window of its own
// takes no Ctrl+F4.
TEST(DrawnWindows, CtrlF4ClosesTheChildWindowInFrontAsItsCloseBoxDoes) {
    OnScreen screen;
    {
        frmAsk main("frmMain", FormKind::MdiParent);
        frmAsk first("frmFirst", FormKind::MdiChild);
        frmAsk second("frmSecond", FormKind::MdiChild);
        WindowDriver m = ShowWithTwoChildWindows(main, first, second);
        QMdiArea* area = screen.host().ViewOf(main)->mdiArea();
        const auto frameOf = [&](Form& child) {
            return qobject_cast<QMdiSubWindow*>(screen.host().ViewOf(child)->widget()->parentWidget());
        };
        ASSERT_EQ(area->activeSubWindow(), frameOf(second));
        ASSERT_EQ(m.focused(), "txtName");
        second.refuse = true;
        m.key(Qt::Key_F4, Qt::ControlModifier);
        PumpEvents();
        EXPECT_EQ(second.log, std::vector<QString>{"QueryUnload 0"}) << "as the close box asks (vbFormControlMenu)";
        EXPECT_TRUE(second.Loaded()) << "refused";
        EXPECT_EQ(area->activeSubWindow(), frameOf(second));

        second.refuse = false;
        second.log.clear();
        first.txtName.SetText("");
        m.key(Qt::Key_F4, Qt::ControlModifier).type("ab");
        PumpEvents();
        EXPECT_EQ(second.log, std::vector<QString>{"QueryUnload 0"});
        EXPECT_FALSE(second.Loaded());
        EXPECT_EQ(area->activeSubWindow(), frameOf(first));
        EXPECT_EQ(first.txtName.Text(), "ab") << "typed after the closing";
        EXPECT_TRUE(main.Loaded()) << "only the child window closes";
        EXPECT_TRUE(main.log.empty());
        EXPECT_TRUE(main.UnloadForm());
    }
    {
        // Ctrl+W, the close key of some desktops, is the main window's menu key: it runs the menu item and closes
        // nothing.
        frmAsk main("frmMain", FormKind::MdiParent);
        Menu mnuTools{main, "mnuTools", "&Tools"};
        Menu mnuToolsChar{main, "mnuToolsChar", "&Characters", &mnuTools};
        mnuToolsChar.SetShortcut("Ctrl+W");
        mnuToolsChar.Click = [&main] { main.log.push_back("Characters"); };
        frmAsk child("frmChild", FormKind::MdiChild);
        main.Move(0, 0, 12000, 9000);
        WindowDriver m(main);
        child.Show();
        PumpEvents();
        m.ctrl('w');
        PumpEvents();
        EXPECT_EQ(main.log, std::vector<QString>{"Characters"});
        EXPECT_TRUE(child.log.empty());
        EXPECT_TRUE(child.Loaded());
        EXPECT_TRUE(main.UnloadForm());
    }
    {
        frmAsk one("frmOne");
        WindowDriver w(one);
        w.key(Qt::Key_F4, Qt::ControlModifier);
        PumpEvents();
        EXPECT_TRUE(one.Loaded());
        EXPECT_TRUE(one.log.empty());
        one.UnloadForm();
    }
    PumpEvents();
}

// Ctrl+F4 closes the child window in front wherever the focus is in the main window: in a control of that window,
// on its frame (a click on its title bar leaves the focus there when no control of the window takes it) or in a box of
// a bar docked in the main window.
TEST(DrawnWindows, CtrlF4ClosesTheChildWindowInFrontWhereverTheFocusIs) {
    OnScreen screen;
    const struct {
        const char* focus;
        bool frontTakesNoFocus;
        std::function<QWidget*(const FormView& main, const FormView& front)> widget;
    } cases[] = {
        {"a box of the child window", false,
         [](const FormView&, const FormView& front) { return front.find("txtName"); }},
        {"the child window's frame", true,
         [](const FormView&, const FormView& front) { return front.widget()->parentWidget(); }},
        {"a box of a bar docked in the main window", false,
         [](const FormView& main, const FormView&) { return main.find("txtBar"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        frmAsk main("frmMain", FormKind::MdiParent);
        Frame panBar{main, "panBar"};
        TextBox txtBar{main, "txtBar", &panBar};
        panBar.SetAlign(vbAlignTop);
        panBar.Move(0, 0, 12000, 600);
        txtBar.Move(60, 60, 1200, 315);
        frmAsk first("frmFirst", FormKind::MdiChild);
        frmAsk second("frmSecond", FormKind::MdiChild);
        if (c.frontTakesNoFocus)
            for (Control* control : second.Controls())
                control->SetEnabled(false);
        WindowDriver m = ShowWithTwoChildWindows(main, first, second);
        QWidget* focus = c.widget(*screen.host().ViewOf(main), *screen.host().ViewOf(second));
        ASSERT_NE(focus, nullptr);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(focus))
            QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 6));
        else
            focus->setFocus(Qt::MouseFocusReason);
        PumpEvents();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        m.key(Qt::Key_F4, Qt::ControlModifier);
        PumpEvents();
        EXPECT_EQ(second.log, std::vector<QString>{"QueryUnload 0"});
        EXPECT_FALSE(second.Loaded());
        EXPECT_TRUE(first.Loaded()) << "only the child window in front closes";
        EXPECT_TRUE(first.log.empty());
        EXPECT_TRUE(main.log.empty());
        EXPECT_TRUE(main.UnloadForm());
        PumpEvents();
    }
}

// A caption marks its access letter with "&"; a label that shows data shows "&" as it stands.
TEST(DrawnWindows, DataLabelsShowTheirAmpersands) {
    OnScreen screen;
    frmPanel f;
    WindowDriver w(f);
    const struct {
        const char* caption;
        const char* asCaption;
        const char* asData;
    } cases[] = {
        {"&Target Filename:", "Target Filename:", "&Target Filename:"},
        {"R&D Bay", "RD Bay", "R&D Bay"},
        {"Values must begin with '&H'", "Values must begin with 'H'", "Values must begin with '&H'"},
        {"Slide In && Out", "Slide In & Out", "Slide In && Out"},
        {"A\r\nB\rC", "A\nB\nC", "A\nB\nC"},
    };
    for (const auto& c : cases) {
        f.lblCaption.SetCaption(c.caption);
        f.lblName.SetCaption(c.caption);
        EXPECT_EQ(w.text("lblCaption"), c.asCaption);
        EXPECT_EQ(w.text("lblName"), c.asData);
    }
    f.UnloadForm();
}

// A disabled container stops the input to its controls but draws them as they are; a control that is itself
// disabled is drawn greyed.
TEST(DrawnWindows, ADisabledContainerStopsInputWithoutGreyingItsControls) {
    OnScreen screen;
    frmPanel f;
    WindowDriver w(f);
    f.fraCodes.SetEnabled(false);
    for (const char* name : {"lblCode", "txtPanel", "btnGo"}) {
        EXPECT_FALSE(w.enabled(name)) << name;
        EXPECT_FALSE(w.greyed(name)) << name;
    }
    EXPECT_EQ(w.foreColor("lblCode"), QColor(Qt::red));
    EXPECT_EQ(w.foreColor("txtPanel"), QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_TRUE(w.greyed("lblOff"));
    w.click("btnGo").click("lblCode");
    EXPECT_TRUE(f.log.empty());

    f.fraCodes.SetEnabled(true);
    EXPECT_TRUE(w.greyed("lblOff"));
    w.click("btnGo").click("lblCode");
    EXPECT_EQ(f.log, (std::vector<QString>{"Go", "Click"}));
    f.UnloadForm();
}

// A click on a label is its Click, a double click its DblClick; a label that is off takes neither.
TEST(DrawnWindows, LabelsTakeClicksAndDoubleClicks) {
    OnScreen screen;
    frmPanel f;
    WindowDriver w(f);
    w.click("lblCode");
    EXPECT_EQ(f.log, std::vector<QString>{"Click"});
    f.log.clear();
    w.doubleClick("lblCode");
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "DblClick"), f.log.end());
    f.log.clear();
    f.lblCode.SetEnabled(false);
    w.click("lblCode").doubleClick("lblCode");
    EXPECT_TRUE(f.log.empty());
    f.UnloadForm();
}

// Showing a window that is open behind another, or hidden, brings it forward as the active window: a child
// window in the main window's area, and a window of its own.
TEST(DrawnWindows, ShowingAnOpenWindowBringsItForward) {
    OnScreen screen;
    {
        Form frmMain("frmMain", FormKind::MdiParent);
        Menu mnuWindow{frmMain, "mnuWindow", "&Window"};
        Menu mnuWindowFirst{frmMain, "mnuWindowFirst", "&First", &mnuWindow};
        frmPanel first("frmFirst", FormKind::MdiChild);
        frmPanel second("frmSecond", FormKind::MdiChild);
        first.Move(0, 0, 5400, 3000);
        second.Move(600, 600, 5400, 3000);
        mnuWindowFirst.SetShortcut("Ctrl+P");
        mnuWindowFirst.Click = [&] { first.Show(); };
        frmMain.Move(0, 0, 12000, 9000);
        WindowDriver main(frmMain);
        first.Show();
        second.Show();
        QMdiArea* area = screen.host().ViewOf(frmMain)->mdiArea();
        const auto frameOf = [&](Form& child) {
            return qobject_cast<QMdiSubWindow*>(screen.host().ViewOf(child)->widget()->parentWidget());
        };
        ASSERT_EQ(area->activeSubWindow(), frameOf(second));
        main.ctrl('p');
        EXPECT_EQ(area->activeSubWindow(), frameOf(first)) << "behind another";
        first.Hide();
        second.Show();
        main.ctrl('p');
        EXPECT_TRUE(frameOf(first)->isVisible()) << "hidden";
        EXPECT_EQ(area->activeSubWindow(), frameOf(first)) << "hidden";
        EXPECT_TRUE(first.UnloadForm());
        EXPECT_TRUE(second.UnloadForm());
        EXPECT_TRUE(frmMain.UnloadForm());
    }
    {
        frmPanel one("frmOne");
        frmPanel two("frmTwo");
        WindowDriver w1(one);
        WindowDriver w2(two);
        ASSERT_EQ(QApplication::activeWindow(), w2.window());
        one.Show();
        PumpEvents();
        EXPECT_EQ(QApplication::activeWindow(), w1.window());
        one.UnloadForm();
        two.UnloadForm();
    }
    PumpEvents();
}

// Window > Cascade steps the child windows down the area, each at its own size (Qt's cascade gives each its size
// hint, which a window of controls placed by twips lacks: its title bar alone); a maximised one comes back to its
// own size too.
TEST(DrawnWindows, CascadeKeepsEachChildWindowsSize) {
    OnScreen screen;
    Form frmMain("frmMain", FormKind::MdiParent);
    Menu mnuWindow{frmMain, "mnuWindow", "&Window"};
    Menu mnuWindowCascade{frmMain, "mnuWindowCascade", "&Cascade", &mnuWindow};
    frmPanel first("frmFirst", FormKind::MdiChild);
    frmPanel second("frmSecond", FormKind::MdiChild);
    frmPanel third("frmThird", FormKind::MdiChild);
    second.Move(1200, 900, 4500, 2400);
    third.Move(2400, 1800, 6000, 3600);
    frmMain.Move(0, 0, 15000, 10500);
    WindowDriver main(frmMain);
    std::vector<QMdiSubWindow*> frames;
    std::vector<QSize> sizes;
    for (frmPanel* child : {&first, &second, &third}) {
        child->Show();
        frames.push_back(qobject_cast<QMdiSubWindow*>(screen.host().ViewOf(*child)->widget()->parentWidget()));
        ASSERT_NE(frames.back(), nullptr);
        sizes.push_back(frames.back()->size());
    }
    frames[2]->showMaximized();
    QMdiArea* area = screen.host().ViewOf(frmMain)->mdiArea();
    mnuWindowCascade.Click = [area] { CascadeChildWindows(area); };
    main.alt('w');
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    PumpEvents();
    std::set<int> tops;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_FALSE(frames[i]->isMaximized()) << i;
        EXPECT_EQ(frames[i]->size(), sizes[i]) << i;
        tops.insert(frames[i]->y());
    }
    EXPECT_EQ(tops.size(), frames.size()) << "stepped down";
    EXPECT_EQ(second.Width(), 4500);
    EXPECT_EQ(second.Height(), 2400);
    for (Form* f : std::initializer_list<Form*>{&first, &second, &third, &frmMain})
        f->UnloadForm();
}

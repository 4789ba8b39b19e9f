// The Qt views mirror their models and pass the user's actions back to them.
#include "platform/controls/controls.h"
#include "platform/controls/view.h"
#include "platform/pump.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace strovel::controls;

namespace {

// Drives forms from both ends: a setter called on a control has to show in its Qt widget, and a
// key or click sent to the widget has to come back as a changed value or a raised handler.
// frmSmall is the form shared by many of the tests, and its handlers leave their traces in log or
// in lblState. The FormView tests build a view straight over a form, while the QtWindowHost tests
// install a host first, let Show create the window and fetch its view with ViewOf. Positions go
// into the model in twips and are compared with widget geometry in pixels.
class frmSmall : public Form {
public:
    TextBox txtName{*this, "txtName"};
    ControlArray<ComboBox> cmbSource{*this, "cmbSource", {0, 1}};
    CheckBox chkOn{*this, "chkOn"};
    Frame fraMode{*this, "fraMode"};
    OptionButton optA{*this, "optA", &fraMode};
    OptionButton optB{*this, "optB", &fraMode};
    Label lblState{*this, "lblState"};
    MaskEdBox medOffset{*this, "medOffset"};
    CommandButton btnOK{*this, "btnOK"};
    Menu mnuFile{*this, "mnuFile", "&File"};
    Menu mnuFileExit{*this, "mnuFileExit", "E&xit", &mnuFile};
    // Handlers append here in the order they run. Tests compare the whole vector, so a missing,
    // repeated or extra event fails them as surely as a wrong one.
    std::vector<QString> log;

    explicit frmSmall(FormKind kind = FormKind::Window) : Form("frmSmall", kind) {
        txtName.Change = [this] { log.push_back("Change " + txtName.Text()); };
        cmbSource.On(&ComboBox::Click, [this](int i) { log.push_back("Source " + QString::number(i)); });
        chkOn.Click = [this] { lblState.SetCaption(chkOn.Value() ? "on" : "off"); };
        optB.Click = [this] { log.push_back("optB"); };
        btnOK.Click = [this] { Hide(); };
        mnuFileExit.Click = [this] { log.push_back("Exit"); };
        // With a space as the prompt character an empty box reads as two blanks, a colon and two
        // blanks, which is the text the tests expect before anything is typed.
        medOffset.SetPromptChar(' ');
        medOffset.SetMask("##:##");
        // Both lists start with LTC at index 0 and VITC at index 1. The tests count on this: an
        // item added later gets index 2 and brings the count to 3.
        for (int i : {0, 1})
            for (const char* item : {"LTC", "VITC"})
                cmbSource(i).AddItem(item);
    }
};

// Sends one key press per character straight to the widget, so it needs neither focus nor a
// running event loop and the effect is there on return. The key code is 0 and only the text is
// filled in, so this suits printable characters, not Enter, arrows or shortcuts.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

TEST(FormView, NamesEveryWidgetAfterItsControl) {
    frmSmall f;
    FormView view(f);
    for (const char* name :
         {"txtName", "cmbSource_0", "cmbSource_1", "chkOn", "fraMode", "optA", "lblState", "medOffset", "btnOK"})
        EXPECT_NE(view.find(name), nullptr) << name;
    EXPECT_EQ(view.find<QRadioButton>("optA")->parentWidget(), view.find("fraMode")) << "options sit in the frame";
    // A menu item is a QAction and not a widget, so it is looked up among the window's children by
    // its object name.
    EXPECT_NE(view.widget()->findChild<QAction*>("mnuFileExit"), nullptr);
}

// A window's menu bar stands above the client area: a control at the top is not covered by it.
TEST(FormView, ControlsStandBelowTheWindowsMenuBar) {
    frmSmall f;
    f.txtName.Move(0, 0, 1200, 300);
    FormView view(f);
    view.widget()->resize(300, 200);
    // The window is never shown here, so Qt has not laid it out yet. Activating the layout by hand
    // gives the menu bar and the client area their real geometry before it is read.
    if (QLayout* column = view.widget()->layout()) column->activate();
    const auto* bar = view.widget()->findChild<QMenuBar*>("menuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 0);
    // The box's position is relative to its own parent, so it is mapped to the window first.
    // QRect::bottom() is the last row inside the bar: a bar 22 pixels high at the top has bottom
    // 21, and a control right under it starts at 22.
    EXPECT_GE(view.find("txtName")->mapTo(view.widget(), QPoint(0, 0)).y(), bar->geometry().bottom());
}

TEST(FormView, MirrorsModelChanges) {
    frmSmall f;
    // The view exists before the changes, and no events are pumped between a setter and its check,
    // so each change has to reach the widget during the setter call itself.
    FormView view(f);
    f.txtName.SetText("Reel 1");
    f.cmbSource(1).AddItem("Film");
    f.cmbSource(1).SetListIndex(2);
    f.chkOn.SetValue(vbGrayed);
    f.optB.SetValue(true);
    f.btnOK.SetEnabled(false);
    f.lblState.SetVisible(false);
    f.cmbSource(0).SetLocked(true);
    f.SetCaption("Small");

    EXPECT_EQ(view.find<QLineEdit>("txtName")->text(), "Reel 1");
    auto* combo = view.find<QComboBox>("cmbSource_1");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "Film");
    EXPECT_EQ(view.find<QCheckBox>("chkOn")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(view.find<QRadioButton>("optB")->isChecked());
    // Nothing sets optA here. It has to be off because optB, in the same frame, was chosen.
    EXPECT_FALSE(view.find<QRadioButton>("optA")->isChecked());
    EXPECT_FALSE(view.find("btnOK")->isEnabled());
    // The window was never shown, so isVisible() would be false for every control in it.
    // isHidden() tells a control that was hidden itself from one merely waiting for its window.
    EXPECT_TRUE(view.find("lblState")->isHidden());
    EXPECT_EQ(view.find<QLineEdit>("medOffset")->text(), "  :  ");
    EXPECT_EQ(view.widget()->windowTitle(), "Small");
    f.cmbSource(1).Clear();
    EXPECT_EQ(combo->count(), 0);
}

// A control with colours of its own shows them while enabled; disabled, its text is drawn greyed as any
// disabled control's, on its own background.
TEST(FormView, DisabledControlsDrawGreyedWhateverTheirOwnColours) {
    frmSmall f;
    f.txtName.SetForeColor(vbGreen);
    f.txtName.SetBackColor(vbBlack);
    f.lblState.SetForeColor(vbRed);
    f.btnOK.SetForeColor(vbBlue);
    FormView view(f);
    // Runs parallel to own below, entry by entry: a line edit draws its text with Text, a label
    // with WindowText and a button with ButtonText. A control added to one array needs its role at
    // the same index in the other.
    const QPalette::ColorRole text[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};
    const std::pair<Control*, QColor> own[] = {
        {&f.txtName, Qt::green}, {&f.lblState, Qt::red}, {&f.btnOK, Qt::blue}};
    for (size_t i = 0; i < std::size(own); ++i) {
        auto [control, colour] = own[i];
        QWidget* w = view.find(control->objectName());
        // The third pass enables the control again, to prove that greying it did not lose its own
        // colour.
        for (bool enabled : {true, false, true}) {
            control->SetEnabled(enabled);
            // The palette is asked for the group by name, so the check does not depend on the
            // window being shown or active.
            const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
            if (enabled)
                EXPECT_EQ(w->palette().color(group, text[i]), colour) << control->Name().toStdString();
            else
                EXPECT_NE(w->palette().color(group, text[i]), colour) << control->Name().toStdString();
        }
    }
    // The loop left the box enabled, so it is disabled once more to read the background that goes
    // with the greyed text.
    f.txtName.SetEnabled(false);
    EXPECT_EQ(view.find("txtName")->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::black));
}

// Disabled on a light back colour of its own (a greyed-out prefix box), the greyed text stays readable.
TEST(FormView, DisabledTextStaysReadableOnALightBackColour) {
    // Gives the relative luminance of a colour, from 0 for black to 1 for white. The channels are
    // stored gamma-encoded, so each is made linear before the weighted sum.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The three greys have equal channels, so the byte order of the colour value plays no part.
    // The darkest, 0xC0C0C0, has a luminance of about 0.527. Even white text reaches a ratio of
    // only about 1.8 on it, so the greyed text has to be dark, at most about 0.078.
    for (uint32_t back : {0xC0C0C0u, 0xFFFFFFu, 0xE0E0E0u}) {
        frmSmall f;
        f.txtName.SetForeColor(vbBlue);
        f.txtName.SetBackColor(back);
        f.txtName.SetEnabled(false);
        // The view is built after the colours are set and the box is disabled, so this covers the
        // state a view picks up at the start, where the test above changes it under a living view.
        FormView view(f);
        const QPalette palette = view.find("txtName")->palette();
        const double text = luminance(palette.color(QPalette::Disabled, QPalette::Text));
        const double base = luminance(palette.color(QPalette::Disabled, QPalette::Base));
        // Contrast ratio of the lighter to the darker colour, whichever of the two is the text. It
        // runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05), and the
        // 0.05 also keeps a black background from dividing by zero.
        EXPECT_GE((std::max(text, base) + 0.05) / (std::min(text, base) + 0.05), 4.5) << std::hex << back;
    }
}

TEST(FormView, UserActionsReachTheModel) {
    frmSmall f;
    FormView view(f);
    auto* edit = view.find<QLineEdit>("txtName");
    Type(edit, "ab");
    EXPECT_EQ(f.txtName.Text(), "ab");
    // Change runs once for each character, and the handler already reads the new text.
    EXPECT_EQ(f.log, (std::vector<QString>{"Change a", "Change ab"}));

    f.txtName.SetLocked(true);
    Type(edit, "c");
    EXPECT_EQ(f.txtName.Text(), "ab") << "a locked box takes no typing";
    EXPECT_EQ(edit->text(), "ab");

    auto* med = view.find<QLineEdit>("medOffset");
    med->setCursorPosition(0);
    // Traced through the mask ##:## from position 0: 1 takes the first place, x is refused because
    // it is no digit, 2 takes the second place, and 3 steps over the colon into the third. The
    // last place stays blank.
    Type(med, "1x23");
    EXPECT_EQ(f.medOffset.Text(), "12:3 ");
    EXPECT_EQ(med->text(), "12:3 ") << "the mask keeps its blanks on screen";

    // Drops the Change entries from the typing above, so that the comparison at the end sees just
    // the list, option and menu events.
    f.log.clear();
    // Qt emits activated when the user picks an entry, not when code sets the index. Emitting it
    // by hand stands for that pick, with the entry's index as the argument.
    emit view.find<QComboBox>("cmbSource_1")->activated(1);
    EXPECT_EQ(f.cmbSource(1).ListIndex(), 1);
    f.cmbSource(1).SetLocked(true);
    emit view.find<QComboBox>("cmbSource_1")->activated(0);
    EXPECT_EQ(f.cmbSource(1).ListIndex(), 1);
    EXPECT_EQ(view.find<QComboBox>("cmbSource_1")->currentIndex(), 1) << "a locked list springs back";

    view.find<QCheckBox>("chkOn")->click();
    EXPECT_EQ(f.chkOn.Value(), vbChecked);
    EXPECT_EQ(view.find<QLabel>("lblState")->text(), "on") << "the cascade shows on screen";
    view.find<QRadioButton>("optB")->click();
    view.find<QRadioButton>("optB")->click();
    view.widget()->findChild<QAction*>("mnuFileExit")->trigger();
    // The log also proves what must not happen: the pick in the locked list adds no second Source
    // entry, and clicking optB while it is already chosen raises no second Click.
    EXPECT_EQ(f.log, (std::vector<QString>{"Source 1", "optB", "Exit"}));
}

// A key of an enabled menu item is left to the item's shortcut while a text box has the focus
// (the box does not claim Ctrl+A to select its text); with the item disabled the box keeps the key.
TEST(FormView, MenuKeysComeBeforeATextBoxsOwnKeys) {
    frmSmall f;
    f.mnuFileExit.SetShortcut("Ctrl+A");
    FormView view(f);
    auto* edit = view.find<QLineEdit>("txtName");
    // Qt offers a key to the focused widget as a ShortcutOverride before it looks for a matching
    // shortcut. A widget that accepts the event gets the key as ordinary typing, and one that
    // leaves it lets the shortcut run.
    auto boxClaims = [edit] {
        QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
        // A new event starts out accepted. Without this reset the result would be true even if the
        // box never touched the event.
        check.ignore();
        QApplication::sendEvent(edit, &check);
        return check.isAccepted();
    };
    EXPECT_EQ(view.widget()->findChild<QAction*>("mnuFileExit")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_FALSE(boxClaims());
    f.mnuFileExit.SetEnabled(false);
    EXPECT_TRUE(boxClaims());
}

TEST(FormView, MultiLineBoxesKeepCrLfAndRunKeyPress) {
    Form f("frmNotes");
    TextBox txtComment{f, "txtComment"};
    txtComment.SetMultiLine(true);
    // The key is passed by reference, and setting it to 0 cancels it. This runs for keys typed
    // into the widget as well as for UserType.
    txtComment.KeyPress = [](int16_t& key) {
        if (key == '#') key = 0;
    };
    txtComment.SetText("one");
    // Puts the caret behind the three characters of the text, so that the line break and the 2 are
    // appended.
    txtComment.SetSelStart(3);
    txtComment.UserType(13);
    txtComment.UserType('2');
    // Enter arrives as the single code 13 but is stored as a CR LF pair. The widget, checked
    // below, shows the same break as one newline, so its text is shorter than the model's and
    // positions in the two differ after a break.
    EXPECT_EQ(txtComment.Text(), "one\r\n2");
    FormView view(f);
    auto* edit = view.find<QPlainTextEdit>("txtComment");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), "one\n2");
    // Typing goes in at the widget's cursor, so it is moved to the end for the x to land behind
    // the 2.
    edit->moveCursor(QTextCursor::End);
    Type(edit, "#x");
    EXPECT_EQ(txtComment.Text(), "one\r\n2x") << "the cancelled key never reached the box";
}

TEST(QtWindowHost, RunsAModalFormAsADialogUntilItIsHidden) {
    QtWindowHost host;
    // Declared after the host and before the form, so at the end of the test the form goes first,
    // then this installation, and the host last.
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    frmSmall f(FormKind::Dialog);
    f.SetCaption("Modal");
    bool sawDialog = false;
    // Show(vbModal) does not return while the form is open, so the click has to be queued
    // beforehand. The timer fires once the dialog's event loop runs, and the OK button's handler
    // then hides the form, which lets Show return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        sawDialog = dialog && dialog->windowTitle() == "Modal";
        if (dialog) dialog->findChild<QPushButton*>("btnOK")->click();
    });
    // A guard so a broken binding fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { f.Hide(); });
    guard.start(strovel::test::kStallMs);
    f.Show(vbModal);
    // A single-shot timer stops being active once it has fired. If it is still running, the button
    // closed the dialog and not the guard.
    EXPECT_TRUE(guard.isActive()) << "the guard had to close the dialog";
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(f.Visible());
}

TEST(QtWindowHost, PutsMdiChildrenIntoTheParentsArea) {
    QtWindowHost host;
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    {
        Form frmMDI("frmMDI", FormKind::MdiParent);
        Frame panStatus{frmMDI, "panStatus"};
        panStatus.SetAlign(vbAlignBottom);
        Toolbar Toolbar1{frmMDI, "Toolbar1"};
        Toolbar1.AddButton("Add").SetToolTipText("Add");
        frmSmall child(FormKind::MdiChild);
        child.Move(300, 150, 6000, 3000);
        frmMDI.Show();
        child.Show();
        FormView* parentView = host.ViewOf(frmMDI);
        ASSERT_NE(parentView, nullptr);
        // Stops the test if the area is empty, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(parentView->mdiArea()->subWindowList().size(), 1);
        // The child's frame has the form's place and size, not the empty size of its contents.
        const QRect frame = parentView->mdiArea()->subWindowList().front()->geometry();
        // At 15 twips to the pixel this is a frame at 20, 10 that is 400 wide and 200 high.
        EXPECT_EQ(frame, QRect(TwipsToPixelsX(300), TwipsToPixelsY(150), TwipsToPixelsX(6000), TwipsToPixelsY(3000)));
        child.Move(600, 150, 7500, 3000);
        QMdiSubWindow* sub = parentView->mdiArea()->subWindowList().front();
        EXPECT_EQ(sub->width(), TwipsToPixelsX(7500));
        // The user moves the child's frame without sizing it: the form keeps the new place.
        sub->move(40, 30);
        EXPECT_EQ(child.Left(), PixelsToTwipsX(40));
        EXPECT_EQ(child.Top(), PixelsToTwipsY(30));
        EXPECT_EQ(child.Width(), PixelsToTwipsX(sub->width()));
        EXPECT_NE(parentView->find<QToolBar>("Toolbar1"), nullptr);
        EXPECT_NE(parentView->find("panStatus"), nullptr);
        // Hiding keeps the child's view and hides just its window. Unloading drops the view, so
        // ViewOf returns null, but the form object lives on and can be shown again.
        child.Hide();
        EXPECT_TRUE(host.ViewOf(child)->widget()->isHidden());
        EXPECT_TRUE(child.UnloadForm());
        EXPECT_EQ(host.ViewOf(child), nullptr);
        child.SetCaption("changed while its old window waits to be deleted");
        child.Show();
        EXPECT_NE(host.ViewOf(child), nullptr) << "a form shown again gets a new window";
        EXPECT_TRUE(child.UnloadForm());
        EXPECT_TRUE(frmMDI.UnloadForm());
    }
    // The forms ended with the block above, so events still queued for their old windows are
    // handled here with no form behind them.
    strovel::PumpEvents();
}

// A child window hidden or unloaded takes its frame from the main window's area. With no child window left, the
// focus is on the main window's first control that can take it, also where a click on the frame's title bar gave it
// to the frame: keys typed next reach a control, not the bare main window.
TEST(QtWindowHost, AChildWindowThatGoesTakesItsFrameAlongAndLeavesTheFocusOnAControlOfTheMainWindow) {
    QtWindowHost host;
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    Form frmMDI("frmMDI", FormKind::MdiParent);
    Frame panStatus{frmMDI, "panStatus"};
    panStatus.SetAlign(vbAlignBottom);
    TextBox panUser{frmMDI, "panUser", &panStatus};
    // A locked box refuses typing but still takes the focus, which makes it the control the focus
    // has to land on.
    panUser.SetLocked(true);
    frmSmall child(FormKind::MdiChild);
    child.Move(300, 150, 6000, 3000);
    frmMDI.Show();
    QWidget* main = host.ViewOf(frmMDI)->widget();
    QWidget* user = host.ViewOf(frmMDI)->find("panUser");
    ASSERT_NE(user, nullptr);
    main->activateWindow();
    // The window system activates a window in its own time, and focusWidget() reports a widget
    // only in the active window. The loop below would be meaningless before that has happened.
    ASSERT_TRUE(strovel::test::PumpUntil([main] { return QApplication::activeWindow() == main; }));
    // Hiding comes first because the form must be able to come back for the second round.
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloaded" : "hidden");
        // Shown again after it was hidden, it comes with its frame.
        child.Show();
        // The pointer turns null if unloading deletes the frame, so the check below can accept
        // either a deleted or a hidden frame without touching freed memory.
        const QPointer<QMdiSubWindow> frame = host.ViewOf(frmMDI)->mdiArea()->subWindowList().front();
        ASSERT_TRUE(strovel::test::PumpUntil([&] { return frame->isVisible(); }));
        // A click on its title bar.
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 6));
        if (unload)
            EXPECT_TRUE(child.UnloadForm());
        else
            child.Hide();
        EXPECT_TRUE(!frame || frame->isHidden()) << "its frame stays on the screen";
        // No events are pumped after the child goes, so the focus has to move during Hide or
        // UnloadForm itself.
        EXPECT_EQ(QApplication::focusWidget(), user);
    }
    EXPECT_TRUE(frmMDI.UnloadForm());
}

// A child window shown while the main window is still loading waits for its area and then opens inside it.
TEST(QtWindowHost, AChildShownBeforeItsParentOpensInTheParentsArea) {
    QtWindowHost host;
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    Form frmMDI("frmMDI", FormKind::MdiParent);
    frmSmall child(FormKind::MdiChild);
    child.Move(300, 150, 6000, 3000);
    child.Show();
    QWidget* window = host.ViewOf(child)->widget();
    EXPECT_FALSE(window->isVisible()) << "not a window of its own outside the main window";
    // A change to the model updates the waiting window but must not bring it onto the screen
    // early.
    child.SetCaption("changed meanwhile");
    EXPECT_FALSE(window->isVisible());
    frmMDI.Show();
    const QList<QMdiSubWindow*> frames = host.ViewOf(frmMDI)->mdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    // The area wraps the child's window in a frame of its own, so the frame and not the area is
    // its direct parent.
    EXPECT_EQ(window->parentWidget(), frames.front());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(frames.front()->geometry(),
              QRect(TwipsToPixelsX(300), TwipsToPixelsY(150), TwipsToPixelsX(6000), TwipsToPixelsY(3000)));
    EXPECT_TRUE(child.UnloadForm());
    EXPECT_TRUE(frmMDI.UnloadForm());
}

TEST(FormView, SelfSizingLabelsFollowTheirCaption) {
    Form f("frmValues");
    Label lblCaption{f, "lblCaption"};
    Label lblValue{f, "lblValue"};
    lblCaption.Move(60, 120, 1000, 240);
    lblValue.SetAutoSize(true);
    lblValue.Move(1200, 120);
    FormView view(f);
    auto* value = view.find<QLabel>("lblValue");
    ASSERT_NE(value, nullptr);
    // Goes from empty to short to long and back to short. The width only has to be enough for the
    // text, while the top left corner must stay where Move put it.
    for (const QString& text :
         {QString(), QStringLiteral("0"), QStringLiteral("1234567 frames behind"), QStringLiteral("7")}) {
        lblValue.SetCaption(text);
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        EXPECT_EQ(value->pos(), QPoint(TwipsToPixelsX(1200), TwipsToPixelsY(120)));
    }
}

TEST(QtWindowHost, DockedBarsKeepTheirRowsWhenShownAgain) {
    QtWindowHost host;
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    {
        Form frmMDI("frmMDI", FormKind::MdiParent);
        Frame panTimeBar{frmMDI, "panTimeBar"};
        Label lblVideo{frmMDI, "lblVideo", &panTimeBar};
        Frame panStatus{frmMDI, "panStatus"};
        Frame StatusFrame{frmMDI, "StatusFrame", &panStatus};
        Label panUser{frmMDI, "panUser", &StatusFrame};
        panTimeBar.SetAlign(vbAlignTop);
        panTimeBar.Move(0, 0, 9000, 600);
        lblVideo.Move(60, 60, 1200, 300);
        panStatus.SetAlign(vbAlignBottom);
        panStatus.Move(0, 0, 9000, 360);
        StatusFrame.Move(0, 30, 8950, 300);
        panUser.Move(0, 0, 1275, 300);
        frmMDI.Move(0, 0, 9000, 6000);
        frmMDI.Show();
        FormView* view = host.ViewOf(frmMDI);
        ASSERT_NE(view, nullptr);
        QWidget* timeBar = view->find("panTimeBar");
        QWidget* status = view->find("panStatus");
        ASSERT_TRUE(timeBar && status);
        // Either bar hidden and shown again, by menu toggles in any order.
        const std::vector<std::pair<Frame*, bool>> toggles = {
            {&panStatus, false},  {&panStatus, true},  {&panTimeBar, false}, {&panTimeBar, true},
            {&panTimeBar, false}, {&panStatus, false}, {&panTimeBar, true},  {&panStatus, true}};
        // The first four steps toggle one bar while the other stays. The last four take both away
        // and bring the top bar back before the bottom one, so each bar is also restored while the
        // other is missing.
        for (const auto& [bar, visible] : toggles) {
            bar->SetVisible(visible);
            // Qt lays the window out again through queued events, so the geometry is not current
            // until they have run.
            strovel::PumpEvents();
            const QRect area = view->mdiArea()->geometry();
            if (timeBar->isVisible()) {
                // 600 twips are 40 pixels at 15 to the pixel, and the status bar's 360 are 24. A
                // bar must come back at its own height, neither stretched nor collapsed.
                EXPECT_EQ(timeBar->height(), TwipsToPixelsY(600));
                EXPECT_LE(timeBar->geometry().bottom(), area.top());
            }
            if (status->isVisible()) {
                EXPECT_EQ(status->height(), TwipsToPixelsY(360));
                EXPECT_GE(status->geometry().top(), area.bottom());
                EXPECT_FALSE(status->geometry().intersects(timeBar->geometry()));
            }
        }
        EXPECT_TRUE(frmMDI.UnloadForm());
    }
    strovel::PumpEvents();
}

} // namespace

namespace {

// A window without coordinates: its rows as the form names them, captions beside their boxes.
class frmRows : public Form {
public:
    // The order of the members counts: controls not named in a row follow below in this order, and
    // a label takes the control declared after it to its side.
    Label lblName{*this, "lblName"};
    TextBox txtName{*this, "txtName"};
    Label lblSource{*this, "lblSource"};
    ComboBox cmbSource{*this, "cmbSource"};
    CheckBox chkDrop{*this, "chkDrop"};
    Frame fraMap{*this, "fraMap"};
    CheckBox chkStart{*this, "chkStart", &fraMap};
    Line linRow{*this, "linRow", &fraMap};
    CheckBox chkAlone{*this, "chkAlone"};
    frmRows() : Form("frmRows", FormKind::Dialog) {
        lblName.SetCaption("Name:");
        lblSource.SetCaption("Source:");
        chkDrop.SetCaption("Drop Frame");
        chkAlone.SetCaption("Alone");
        // Four characters make this box narrower than the list, which the layout test checks.
        txtName.SetMaxLength(4);
        // lblName, txtName and chkAlone are in neither row, so the view has to find places for
        // them itself. chkStart and linRow belong to the frame and keep their own coordinates.
        SetLayoutRows(nullptr,
                      {{LayoutCell(lblSource), LayoutCell(cmbSource), LayoutCell(chkDrop)}, {LayoutCell(fraMap)}});
        // The frame's children are placed by twips.
        chkStart.Move(30 * 15, 20 * 15, 16 * 15, 16 * 15);
        linRow.SetEnds(10 * 15, 40 * 15, 200 * 15, 40 * 15);
    }
};

} // namespace

TEST(FormView, LaysOutRowsWithCaptionsBesideTheirBoxes) {
    frmRows f;
    FormView view(f, true);
    QWidget* top = view.widget();
    top->adjustSize();
    top->show();
    // Laying out the frame can queue another layout of the window around it, so several rounds are
    // run before positions are read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Gives a control's rectangle in window coordinates. Controls may have different parents, so
    // their own positions could not be compared directly.
    auto at = [&](const char* name) {
        QWidget* w = view.find(name);
        return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    };
    // The named row: caption, list and box side by side; then the frame; then the rest, a label with
    // the control after it.
    EXPECT_LT(at("lblSource").right(), at("cmbSource").left());
    EXPECT_LT(at("cmbSource").right(), at("chkDrop").left());
    // Centres are compared with a few pixels of slack, because controls of different heights on
    // one row need not line up exactly.
    EXPECT_NEAR(at("lblSource").center().y(), at("chkDrop").center().y(), 4);
    EXPECT_LT(at("cmbSource").bottom(), at("fraMap").top());
    EXPECT_LT(at("fraMap").bottom(), at("lblName").top());
    EXPECT_NEAR(at("lblName").center().y(), at("txtName").center().y(), 4);
    EXPECT_LT(at("lblName").right(), at("txtName").left());
    EXPECT_LT(at("txtName").width(), at("cmbSource").width()) << "a short box is as wide as its characters";
    EXPECT_LT(at("txtName").bottom(), at("chkAlone").top());
    // Inside the frame, places and the line come from the twips, and the frame makes room for them.
    EXPECT_EQ(view.find("chkStart")->geometry(), QRect(30, 20, 16, 16));
    // Both ends of the line are drawn: from 10 to 200 makes 200 - 10 + 1 = 191 pixels, and a level
    // line is 1 pixel high. The upright line further down gets 60 - 40 + 1 = 21 in the same way.
    EXPECT_EQ(view.find("linRow")->geometry(), QRect(10, 40, 191, 1));
    // The line lies on pixel row 40, so the frame needs at least 41 rows to show it.
    EXPECT_GE(view.find("fraMap")->height(), 41);
    f.linRow.SetEnds(10 * 15, 40 * 15, 10 * 15, 60 * 15);
    EXPECT_EQ(view.find("linRow")->geometry(), QRect(10, 40, 1, 21));
}

TEST(QtWindowHost, MaximisedAndRestoredChildrenTellTheirFormTheirSize) {
    QtWindowHost host;
    const strovel::test::ScopedInstall<WindowHost> installed(CurrentWindowHost, SetWindowHost, &host);
    {
        Form frmMDI("frmMDI", FormKind::MdiParent);
        frmMDI.Move(0, 0, 15000, 9000);
        Form child("frmChild", FormKind::MdiChild);
        Label lblPlaced{child, "lblPlaced"};
        lblPlaced.Move(60, 60, 1200, 240);
        int resized = 0;
        child.Resize = [&] { ++resized; };
        child.Move(300, 150, 6000, 3000);
        frmMDI.Show();
        child.Show();
        strovel::PumpEvents();
        QMdiSubWindow* sub = host.ViewOf(frmMDI)->mdiArea()->subWindowList().front();
        // The user maximises the child: its Resize sees the area's size, and its normal place is kept.
        resized = 0;
        // Acts on the frame, as the user's click would, so the form learns of the change from its
        // window and not from its own setter.
        sub->showMaximized();
        strovel::PumpEvents();
        EXPECT_EQ(child.WindowState(), vbMaximized);
        EXPECT_GT(resized, 0);
        EXPECT_EQ(TwipsToPixelsX(child.Width()), sub->width());
        EXPECT_EQ(TwipsToPixelsY(child.Height()), sub->height());
        // Restored, it has its normal place again.
        sub->showNormal();
        strovel::PumpEvents();
        EXPECT_EQ(child.WindowState(), vbNormal);
        EXPECT_EQ(sub->geometry(),
                  QRect(TwipsToPixelsX(300), TwipsToPixelsY(150), TwipsToPixelsX(6000), TwipsToPixelsY(3000)));
        // The width is back to exactly 6000 twips, so going through the maximised size and through
        // pixels has not altered the form's normal size.
        EXPECT_EQ(child.Width(), 6000);
        EXPECT_TRUE(child.UnloadForm());
        EXPECT_TRUE(frmMDI.UnloadForm());
    }
    strovel::PumpEvents();
}

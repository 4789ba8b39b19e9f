// The telecine setup list and the setup window, driven through their controls.

#include "telecine_fixture.h"

#include "configuration/film_telecine.h"
#include "devices/frmtelecine.h"
#include "devices/frmtelecinedetail.h"
#include "shell/window_hooks.h"
#include "support/window_driver.h"

namespace strovel::test {
namespace {

// Gives its tests the right to change setups, a closed link and a list window that the fixture
// owns. The windows pass the setup's name and the read-only flag to each other in globals, so
// these are cleared again at the end.
class TelecineWindowTest : public TelecineTest {
protected:
    TelecineWindowTest() {
        glPermission |= giPERM_TELECINE_SETUPS;
        gaHardwareID = {0x4100, 0x4500};
        // No link (the serial port closed): a saved setup is not sent, and the box says so.
        giCommState = giCOMM_NOCOMM;
        giAckTimeout = 50;
        gaCommType = {kCommSerial, kCommSerial};
    }
    // A list that is still loaded is unloaded before it is destroyed. The hooks are emptied
    // because tests fill them with lambdas that hold their local variables by reference, and those
    // are gone by now. gTelecineSetupsWindow is not among them; a test that installs it sets it
    // back to null itself.
    ~TelecineWindowTest() override {
        if (list && list->Loaded()) list->UnloadForm();
        list.reset();
        gHeadOffsetWindow = {};
        gTCHeadOffsetWindow = {};
        gParametersWindow = {};
        gsCurrentTelecine.clear();
        gbReadOnly = false;
    }

    frmTelecine& OpenList() {
        list = std::make_unique<frmTelecine>();
        list->LoadForm();
        return *list;
    }
    static frmTelecineDetail& Detail(ModalWindow& window) {
        auto* detail = dynamic_cast<frmTelecineDetail*>(controls::FormOfModalWindow(window));
        EXPECT_NE(detail, nullptr);
        return *detail;
    }
    // A setup window shown by the list: `act` works it.
    void InSetupWindow(std::function<void(frmTelecineDetail&)> act) {
        // The answer is stored here and runs later, inside the call of the list that opens the
        // window. `act` is therefore copied, while whatever it holds by reference must live until
        // that call returns.
        prompts.answerWindow("frmTelecineDetail", [act](ModalWindow& window) {
            act(Detail(window));
            return 0;
        });
    }
    static bool Choose(controls::ComboBox& list, const QString& text) { return DevicesTest::Choose(list, text); }
    // The link is lost: "Select" is tried once, then the setup is saved but not sent.
    void ExpectNotSent() {
        // Matched by a piece of the message. Queue it before the click on OK or Apply, as the box
        // comes up while that click is still running.
        prompts.answerMsgDialog("OK", "will not be sent until communications have been re-established");
    }
    static void Leave(controls::TextBox& box, controls::Control& next) {
        box.SetFocus();
        next.SetFocus();
    }

    // Stays empty in tests that open the list through the menu hook, which is why the destructor
    // looks before it unloads.
    std::unique_ptr<frmTelecine> list;
};

// The window starts from the selected row: A's description, rate and delay are filled in and the
// name is left blank. Saving as B also copies A's head offsets and parameters, and the list then
// stands on B.
TEST_F(TelecineWindowTest, AddAsACopyOfTheSelectedSetupSelectsTheNewOne) {
    AddSetup("A");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst(); // "A" sorts before "SYSTEM DEFAULT"
    ASSERT_EQ(l.CurrentSetupName().toString(), "A");
    InSetupWindow([&](frmTelecineDetail& d) {
        EXPECT_EQ(d.Caption(), "Add Telecine Setup");
        EXPECT_EQ(d.txtTelecine.Text(), "");
        EXPECT_EQ(d.txtDescription.Text(), "Setup A");
        EXPECT_EQ(d.cmbBiPhaseRate.Text(), "2 Pulses per Frame");
        // A delay of 4 points to A as the source: the same box holds 2 for SYSTEM DEFAULT, as the
        // odd delay test shows.
        EXPECT_EQ(d.txtVideoDelay.Text(), "4");
        EXPECT_FALSE(d.btnOK.Enabled());
        EXPECT_FALSE(d.btnApply.Visible());
        d.UserActivate();
        EXPECT_FALSE(d.btnKKHeadOffsets.Enabled());
        EXPECT_FALSE(d.btnParameters.Enabled());
        // Blanks do not count as a name: two spaces leave OK off, a letter turns it on.
        EXPECT_TRUE(d.txtTelecine.UserSetText("  "));
        EXPECT_FALSE(d.btnOK.Enabled());
        EXPECT_TRUE(d.txtTelecine.UserSetText("B"));
        EXPECT_TRUE(d.btnOK.Enabled());
        ExpectNotSent();
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    l.AddTelecineSetup();
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(l.CurrentSetupName().toString(), "B");
    EXPECT_EQ(HeadOffsets("B"), HeadOffsets("A"));
    EXPECT_EQ(Parameters("B"), Parameters("A"));
    EXPECT_EQ(l.SetupWindow(), nullptr);
}

TEST_F(TelecineWindowTest, CancelWhileAddingStoresAndCopiesNothing) {
    frmTelecine& l = OpenList();
    const QStringList before = AllSetupTables();
    InSetupWindow([](frmTelecineDetail& d) {
        d.txtTelecine.UserSetText("B");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.AddTelecineSetup();
    EXPECT_EQ(AllSetupTables(), before);
}

// The window is made directly here rather than by a command of the list, so nothing blocks and the
// tables can be looked at between two steps.
TEST_F(TelecineWindowTest, TypeChangeAskedFirst) {
    AddSetup("A");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    // With false the window edits the list's current row instead of starting a new setup. It is
    // set by hand, as no list command runs here to do it.
    gbAddNew = false;
    frmTelecineDetail d(l);
    d.LoadForm();
    ASSERT_EQ(d.cmbTelecineType.Text(), "Generic");
    ASSERT_EQ(d.cmbBiPhaseRate.Text(), "2 Pulses per Frame");

    // No: the old type stays, with its default rates rather than what was shown.
    prompts.answerMsgDialog("No", "Do you want to change the telecine type and overwrite");
    EXPECT_TRUE(Choose(d.cmbTelecineType, "Line Array"));
    EXPECT_EQ(d.cmbTelecineType.Text(), "Generic");
    // The rate read 2 pulses when the window loaded. Refusing the change still reloads the rates
    // of Generic, so it now reads 4.
    EXPECT_EQ(d.cmbBiPhaseRate.Text(), "4 Pulses per Frame");
    EXPECT_EQ(d.cmbFramePulse.Text(), "Active Low Filtered");
    EXPECT_EQ(Parameters("A"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=7"}));

    // Yes: the template overwrites the parameters the window works on, and Cancel drops them.
    gdbSystem.Execute("UPDATE [Telecine Parameters] SET [Value] = 9 WHERE [Telecine Type] = 'Line Array'");
    prompts.answerMsgDialog("Yes", "These changes can not be undone!");
    EXPECT_TRUE(Choose(d.cmbTelecineType, "Line Array"));
    EXPECT_EQ(d.cmbBiPhaseRate.Text(), "8 Pulses per Frame");
    EXPECT_EQ(d.cmbFramePulse.Text(), "Active High Filtered");
    // The template was set to 9 above so that its values cannot be mistaken for A's 0 and 7. They
    // arrive under the working name, not under A.
    EXPECT_EQ(Parameters(WorkingSetupName()),
              QStringList({"1/3 Film Timebase Trim - 3:2=9", "5/12 Frame Pulse Delay=9"}));
    EXPECT_TRUE(d.btnCancel.UserClick());
    // The Tag tells how the window ended: 2 after Cancel here, 1 after OK in the apostrophe test.
    EXPECT_EQ(d.Tag(), "2");
    EXPECT_EQ(Parameters("A"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=7"}));
    EXPECT_TRUE(Parameters(WorkingSetupName()).isEmpty());
    EXPECT_EQ(Rows(gdbUser, "SELECT [Telecine Type] FROM [Telecine Setups] WHERE [Name] = 'A'"), QStringList("Generic"));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// Leaving a box checks it: a number is brought to the nearest limit, and text that is no number
// gives 2. OK makes the same check before it stores.
TEST_F(TelecineWindowTest, DelaysAreHeldWithinTheirLimits) {
    giFilmDelayMax = 40;
    giVideoDelayMax = 60;
    frmTelecine& l = OpenList();
    gbAddNew = false;
    frmTelecineDetail d(l);
    d.LoadForm();
    d.Show();
    // The rows run in order on one window. When "x" is typed the video box holds 60 from the row
    // before and still goes to 2, so the fallback is not the last value kept. The kept values are
    // even, which keeps the question about odd delays out of this test.
    const struct {
        controls::TextBox& box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {d.txtFilmDelay, "ab", "2"},  {d.txtFilmDelay, "300", "40"}, {d.txtFilmDelay, "-3", "0"},
        {d.txtVideoDelay, "300", "60"}, {d.txtVideoDelay, "x", "2"},  {d.txtVideoDelay, "", "2"},
    };
    for (const auto& c : cases) {
        c.box.SetFocus();
        c.box.SetText(c.typed);
        d.txtDescription.SetFocus();
        EXPECT_EQ(c.box.Text(), c.kept) << c.typed;
    }
    // OK holds them too, the focus never having left the box.
    d.txtVideoDelay.SetFocus();
    d.txtVideoDelay.SetText("300");
    ExpectNotSent();
    EXPECT_TRUE(d.btnOK.UserClick());
    EXPECT_EQ(Rows(gdbUser, "SELECT [Video Delay] FROM [Telecine Setups] WHERE [Name] = 'SYSTEM DEFAULT'"),
              QStringList("60"));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// 5 is questioned and refused, then questioned again and accepted. The acceptance holds for the
// rest of the window's life here: no answer is queued for the 7, and it stays.
TEST_F(TelecineWindowTest, AnOddVideoDelayIsQuestionedOnce) {
    frmTelecine& l = OpenList();
    gbAddNew = false;
    frmTelecineDetail d(l);
    d.LoadForm();
    d.Show();
    ASSERT_FALSE(d.bOddDelayOK);
    // No brings back what the box held when it got the focus.
    d.txtVideoDelay.SetFocus();
    d.txtVideoDelay.SetText("5");
    prompts.answerMsgDialog("No", "It is unusual to have a delay which is an odd number of fields.");
    d.txtDescription.SetFocus();
    EXPECT_EQ(d.txtVideoDelay.Text(), "2");
    d.txtDescription.SetFocus();
    d.txtVideoDelay.SetText("5");
    prompts.answerMsgDialog("Yes", "odd number of fields");
    d.txtDescription.SetFocus();
    EXPECT_EQ(d.txtVideoDelay.Text(), "5");
    d.txtVideoDelay.SetFocus();
    d.txtVideoDelay.SetText("7");
    d.txtDescription.SetFocus();
    EXPECT_EQ(d.txtVideoDelay.Text(), "7");
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// One window is built for each hardware ID. The ARRI option goes with 0x4100 alone, and for 4096
// both the parameters and the ARRI button have to be hidden. The globals must be in place before
// the form loads.
TEST_F(TelecineWindowTest, ButtonsFollowTheUnitAndTheName) {
    frmTelecine& l = OpenList();
    gbAddNew = false;
    for (int16_t hardwareId : {int16_t(0x4100), int16_t(4096)}) {
        gaHardwareID[0] = hardwareId;
        gaARRIOption[0] = hardwareId == 0x4100;
        frmTelecineDetail d(l);
        d.LoadForm();
        d.UserActivate();
        EXPECT_EQ(d.btnParameters.Visible(), hardwareId != 4096);
        EXPECT_EQ(d.btnARRIOffsets.Visible(), hardwareId != 4096);
        EXPECT_FALSE(d.txtTelecine.Enabled()) << "a system default setup keeps its name";
        EXPECT_TRUE(d.btnKKHeadOffsets.Enabled());
        d.UnloadForm();
    }
    // The fixture does not put this one back, while its constructor sets the hardware IDs anew for
    // each test.
    gaARRIOption[0] = false;
}

// The buttons reach the other windows through hooks. Those set here note what the globals hold at
// the moment of the call, since that is what an opened window goes by.
TEST_F(TelecineWindowTest, HeadOffsetAndParameterButtonsHandOverTheSetup) {
    frmTelecine& l = OpenList();
    gbAddNew = false;
    frmTelecineDetail d(l);
    d.LoadForm();
    QStringList opened;
    // The Tag names the kind of offset while the window opens, "KeyKode" or "Matrix", so it is
    // read inside the hook.
    gHeadOffsetWindow.show = [&] { opened << d.Tag() + " " + gsCurrentTelecine + (gbReadOnly ? " read-only" : ""); };
    gTCHeadOffsetWindow.show = [&] {
        opened << "film TC " + d.Tag() + " " + gsCurrentTelecine + (gbReadOnly ? " read-only" : "");
    };
    gParametersWindow.show = [&] { opened << "parameters " + gsCurrentTelecine + (gbReadOnly ? " read-only" : ""); };
    d.btnKKHeadOffsets.Click();
    d.btnMatrixOffsets.Click();
    // Taken away between two clicks, so the same window serves first as an editor and then as a
    // viewer. The third entry must therefore name the setup itself and be read-only.
    glPermission &= ~giPERM_TELECINE_SETUPS;
    d.btnParameters.Click();
    // The windows change the setup window's own rows; a viewer's read the setup's.
    const QString working = WorkingSetupName();
    EXPECT_EQ(opened, QStringList({"KeyKode " + working, "film TC Matrix " + working,
                                   "parameters SYSTEM DEFAULT read-only"}));
    EXPECT_EQ(HeadOffsets(working), HeadOffsets("SYSTEM DEFAULT"));
    EXPECT_EQ(Parameters(working), Parameters("SYSTEM DEFAULT"));
}

// A type changed before the new setup has a name overwrites no rows: none are made under an empty
// name, and the new setup takes the selected setup's parameters when it is added.
TEST_F(TelecineWindowTest, ATypeChangeBeforeTheNameLeavesNoRowsWithoutAName) {
    AddSetup("A");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    InSetupWindow([&](frmTelecineDetail& d) {
        d.UserActivate();
        prompts.answerMsgDialog("Yes", "Do you want to change the telecine type and overwrite");
        EXPECT_TRUE(Choose(d.cmbTelecineType, "Line Array"));
        EXPECT_TRUE(d.txtTelecine.UserSetText("Cam A"));
        ExpectNotSent();
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    l.AddTelecineSetup();
    EXPECT_EQ(prompts.unanswered(), 0u);
    // NULL is asked for separately, because in SQL a comparison with '' is not true for it.
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = '' OR [Telecine Setup] IS "
                            "NULL"),
              QStringList());
    EXPECT_EQ(Parameters("Cam A"), Parameters("A"));
}

// A stored name with an apostrophe (from an older database) is not questioned while it is left as
// it is: tabbing out of the box and the head-offset button work; a changed name with one is refused.
TEST_F(TelecineWindowTest, AStoredNameWithAnApostropheIsCheckedOnlyWhenChanged) {
    AddSetup("O'Neil");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    ASSERT_EQ(l.CurrentSetupName().toString(), "O'Neil");
    gbAddNew = false;
    OnScreen screen;
    frmTelecineDetail d(l);
    d.LoadForm();
    WindowDriver w(d);
    QStringList opened;
    gHeadOffsetWindow.show = [&] { opened << gsCurrentTelecine; };
    w.click("txtTelecine").tab();
    EXPECT_EQ(w.focused(), "txtDescription");
    w.click("btnKKHeadOffsets");
    EXPECT_EQ(opened, QStringList(WorkingSetupName()));
    prompts.answerMsgDialog("OK", "Telecine setup name may not contain apostrophe characters.");
    w.click("txtTelecine").type("O'Neal").tab();
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(w.focused(), "txtTelecine");
    // Typed without a click, as the refusal left the focus in the box. With the stored spelling
    // back the name passes again.
    w.type("O'Neil");
    ExpectNotSent();
    w.click("btnOK");
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(d.Tag(), "1");
    d.UnloadForm();
}

TEST_F(TelecineWindowTest, ASystemDefaultNameIsRefusedAndAFailedSaveKeepsTheWindowOpen) {
    AddSetup("A");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    gbAddNew = false;
    frmTelecineDetail d(l);
    d.LoadForm();
    d.Show();
    // The lower case and the 3 at the end show that the check ignores case and looks at the
    // beginning of the name.
    d.txtTelecine.SetText("system default 3");
    prompts.answerMsgDialog("OK", "Telecine name cannot begin with the words 'System Default'.");
    EXPECT_TRUE(d.btnOK.UserClick());
    EXPECT_TRUE(d.Visible());
    const QStringList before = AllSetupTables();
    d.txtTelecine.SetText("SYSTEM DEFAULT");
    d.txtTelecine.SetEnabled(false); // as for a setup of that name: the rename then fails on the key
    prompts.answerMsgDialog("OK", "Unexpected error saving Telecine.");
    EXPECT_TRUE(d.btnOK.UserClick());
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.txtTelecine.Text(), "SYSTEM DEFAULT");
    // A save that fails must not leave the setup tables partly changed.
    EXPECT_EQ(AllSetupTables(), before);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// A name refused as the operator leaves its box for Cancel is told once (the message dismissed with Enter); the
// focus is back in the box, and once the name is mended Cancel closes the window.
TEST_F(TelecineWindowTest, ARefusedNameIsToldOnceWhenCancelIsClicked) {
    AddSetup("Ann");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    gbAddNew = false;
    OnScreen screen;
    prompts.answerWindow("frmTelecineDetail", [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& w) {
            // End and 's turn "Ann" into "Ann's". The click on Cancel first takes the focus out of
            // the box; the name is refused and the window stays open.
            w.click("txtTelecine").key(Qt::Key_End).type("'s").click("btnCancel");
            EXPECT_EQ(w.focused(), "txtTelecine");
            EXPECT_TRUE(w.visible("btnCancel"));
            // Two Backspaces take off the s and the apostrophe. That leaves the stored "Ann", and
            // this time the click goes through.
            w.key(Qt::Key_Backspace).key(Qt::Key_Backspace).click("btnCancel");
        });
    });
    prompts.answerWindow("frmMsgDialog", [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& m) { m.enter(); });
    });
    l.EditTelecineSetup();
    // The first entry is the setup window, the second the message; a message told twice would make
    // three. Asserted because the next line reads the second entry.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].text, "Telecine setup name may not contain apostrophe characters.");
}

// A setup renamed in its window takes the stored configurations that name it (in any case) along, saved with the
// setup by OK or Apply; Cancel leaves them as they were, and the configurations of another setup keep theirs.
TEST_F(TelecineWindowTest, StoredConfigurationsFollowARenamedSetup) {
    AddSetup("Nu");
    AddSetup("Omicron");
    const QString bay = "System Default NTSC KeyKode Test Config";
    // All configurations first get Omicron, then the rows of one of them get "nu", in lower case
    // against the stored "Nu", so the rename has to find them without regard to case.
    gdbUser.Execute("UPDATE [Configurations] SET [Telecine Setup] = 'Omicron'");
    gdbUser.Execute("UPDATE [Configurations] SET [Telecine Setup] = 'nu' WHERE [Name] = ?", {bay});
    // Returns name and device but not the setup, so one expected list serves before and after each
    // rename.
    const auto named = [](const QString& setup) {
        return Rows(gdbUser, "SELECT [Name], [Device] FROM [Configurations] WHERE [Telecine Setup] = ?", {setup});
    };
    const QStringList bayRows = named("nu"), others = named("Omicron");
    ASSERT_EQ(bayRows, QStringList({bay + "|0", bay + "|1"}));
    ASSERT_FALSE(others.isEmpty());
    // The steps build on each other. Cancel leaves Nu, OK makes it Sigma, so the third step looks
    // for Sigma; there Apply saves Tau, and the Cancel after it does not take that back.
    const struct {
        const char* setup;
        const char* typed;
        std::vector<const char*> buttons;
        const char* configurationsName;
    } steps[] = {
        {"Nu", "Sigma", {"btnCancel"}, "nu"},
        {"Nu", "Sigma", {"btnOK"}, "Sigma"},
        {"Sigma", "Tau", {"btnApply", "btnCancel"}, "Tau"},
    };
    frmTelecine& l = OpenList();
    OnScreen screen;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + " " + step.buttons.front());
        // The walk stops at a match alone, so the list must hold the name wanted: Nu twice, then
        // Sigma.
        for (l.dbTelecine.MoveFirst(); l.CurrentSetupName().toString() != step.setup;)
            l.dbTelecine.MoveNext();
        prompts.answerWindow("frmTelecineDetail", [&](ModalWindow& window) {
            return DriveModal(window, [&](WindowDriver& w) {
                // Home and Shift+End select the whole name, so typing replaces it instead of
                // adding to it.
                w.click("txtTelecine").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier).type(step.typed);
                for (const char* button : step.buttons) {
                    if (QString(button) != "btnCancel") ExpectNotSent();
                    w.click(button);
                }
            });
        });
        l.EditTelecineSetup();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(named(step.configurationsName), bayRows);
        EXPECT_EQ(named("Omicron"), others);
    }
}

// The list sorts as A, SYSTEM DEFAULT, Z: one step from the first row is the protected setup, and
// the last row is Z.
TEST_F(TelecineWindowTest, DeleteRefusesSystemDefaultSetupsAndSelectsTheRowBefore) {
    AddSetup("A");
    AddSetup("Z");
    frmTelecine& l = OpenList();
    l.dbTelecine.MoveFirst();
    l.dbTelecine.MoveNext();
    prompts.answerMsgDialog("OK", "System Default Telecine Setups cannot be deleted.");
    l.DeleteTelecineSetup();
    l.dbTelecine.MoveLast();
    prompts.answerMsgDialog("Cancel", "Delete Telecine Setting:  Z ?");
    l.DeleteTelecineSetup();
    // The same question comes up again because the cancelled attempt left Z in place. Once Z is
    // gone, the row before it becomes the current one.
    prompts.answerMsgDialog("OK", "Delete Telecine Setting:  Z ?");
    l.DeleteTelecineSetup();
    EXPECT_EQ(l.CurrentSetupName().toString(), "SYSTEM DEFAULT");
    EXPECT_TRUE(HeadOffsets("Z").isEmpty());
    EXPECT_TRUE(Parameters("Z").isEmpty());
    EXPECT_FALSE(HeadOffsets("A").isEmpty());
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(TelecineWindowTest, WithoutTheRightTheListOnlyShows) {
    glPermission &= ~giPERM_TELECINE_SETUPS;
    frmTelecine& l = OpenList();
    EXPECT_FALSE(l.Toolbar1.Visible());
    EXPECT_EQ(l.btnEdit.Caption(), "View");
    EXPECT_EQ(l.Caption(), "Telecine Setups (Read Only)");
    const QStringList before = AllSetupTables();
    // With the toolbar hidden, the keys could still reach the commands. No prompt is queued for
    // them, and the tables must not change.
    for (int16_t key : {int16_t('+'), int16_t('-')}) {
        int16_t k = key;
        l.tdgTelecine.UserKeyPress(k);
    }
    EXPECT_EQ(AllSetupTables(), before);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// From the setup list to a refused parameter value, each window stands over the window it was opened from, so that
// the window system keeps the chain in order above the main window (and does not drop it behind it).
TEST_F(TelecineWindowTest, EachWindowOfTheSetupChainStandsOverTheOneItCameFrom) {
    AddSetup("A");
    InstallTelecineWindows();
    OnScreen screen;
    QStringList seen;
    // Each window: what it stands over, then the operator's step in it, then closing it.
    const auto drive = [&](const char* name, std::function<void(WindowDriver&)> step) {
        // `step` is copied because the answer runs after `drive` has returned. `seen` lives in the
        // test and gathers its lines in the order in which the windows open.
        prompts.answerWindow(name, [&seen, step](ModalWindow& window) {
            return DriveModal(window, [&seen, step](WindowDriver& w) {
                seen << w.window()->objectName() + " over " + w.standsOver();
                step(w);
            });
        });
    };
    // Queued from the outermost window inwards. A click that opens a window returns once that
    // window has closed, so the close() after it comes last.
    drive("frmTelecine", [](WindowDriver& w) {
        w.click("btnEdit");
        w.window()->close();
    });
    drive("frmTelecineDetail", [](WindowDriver& w) { w.click("btnParameters").click("btnCancel"); });
    drive("frmParam", [](WindowDriver& w) {
        w.click("btnEdit");
        w.window()->close();
    });
    drive("frmParamDetail", [](WindowDriver& w) { w.click("txtValue").key(Qt::Key_End).type("abc").tab().esc(); });
    drive("frmMsgDialog", [](WindowDriver& w) { w.enter(); });
    // Two answers serve two message boxes: the first is worked as a window to see what it stands
    // over, the second is settled by its text.
    prompts.answerMsgDialog("OK", "Decimal values must contain 0-9 only");
    gTelecineSetupsWindow();
    EXPECT_EQ(prompts.unanswered(), 0u);
    // The first entry, the list itself, is left out; the others name the window they were opened
    // from.
    EXPECT_EQ(seen.mid(1), QStringList({"frmTelecineDetail over frmTelecine", "frmParam over frmTelecineDetail",
                                        "frmParamDetail over frmParam", "frmMsgDialog over frmParamDetail"}));
    gTelecineSetupsWindow = nullptr;
    gParametersWindow = {};
}

TEST_F(TelecineWindowTest, TheMenuOpensTheListModallyWithTheWatchdogStopped) {
    InstallTelecineWindows();
    frmMDI().Timer1.SetEnabled(true);
    // Starts as true so that the check below fails if the window does not open and the answer does
    // not run.
    bool watchdogRan = true;
    prompts.answerWindow("frmTelecine", [&](ModalWindow&) {
        watchdogRan = frmMDI().Timer1.Enabled();
        EXPECT_NE(TelecineListWindow(), nullptr);
        return 0;
    });
    gTelecineSetupsWindow();
    EXPECT_FALSE(watchdogRan);
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
    EXPECT_EQ(TelecineListWindow(), nullptr);
    gTelecineSetupsWindow = nullptr;
    frmMDI().Timer1.SetEnabled(false);
}

} // namespace
} // namespace strovel::test

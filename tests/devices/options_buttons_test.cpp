// The options window's buttons and "Hardware" tab: factory reset, the 7730 front panel, the
// alignment text, OK's resend question, and the openers that reach the window.

#include "devices_fixture.h"

#include "configuration/film_telecine.h"
#include "devicelink/device_selection.h"
#include "shell/project_commands.h"

namespace strovel::test {

namespace {

// Two records are compared here: Sent(), the text log of messages with their waits, and
// unit.commands(), the bytes the emulator received. The tests clear whichever record they read
// just before the step under test, so that exact list comparisons see that step alone and not what
// loading the window sent.
class OptionsButtonsTest : public DevicesTest {
protected:
    // Messages sent with a command byte: "wait name" each.
    QStringList SentNamed(const QString& part) const {
        // The first word of a log line is its wait; whatever stands between it and `part` is
        // dropped, and the text from `part` to the end is kept. Callers can thus split the wait
        // off again with section(' ', 0, 0).
        QStringList lines;
        for (const QString& line : Sent())
            if (line.contains(part)) lines << line.section(' ', 0, 0) + ' ' + line.mid(line.indexOf(part));
        return lines;
    }
    static QString Hex(const UnitEmulator::Command& c) {
        // Address, id and command are padded to two hex digits and the data bytes follow, so
        // address 0x0f, id 0, command 0x2f and data 0d read "0f 00 2f 0d".
        return QString("%1 %2 %3 ").arg(c.addr, 2, 16, QChar('0')).arg(c.id, 2, 16, QChar('0')).arg(c.cmd, 2, 16,
                                                                                                  QChar('0')) +
               QString(c.data.toHex(' '));
    }
    QStringList Commands(uint8_t cmd) const {
        // Keeps the order of arrival, which the cancel check of the front panel test relies on.
        QStringList out;
        for (const auto& c : unit.commands())
            if (c.cmd == cmd) out << Hex(c);
        return out;
    }
};

TEST_F(OptionsButtonsTest, FactoryResetSendsItsByteUnderTheLongWaitAndPutsTheWaitBack) {
    const struct {
        const char* name;
        bool reboot;
        bool silent;
        const char* reset;
        const char* message;
    } cases[] = {
        {"with reboot", true, false, "0f 00 2f 0d",
         "Factory Reset operation complete.  Please wait for the Encoder  to reboot to complete the reset."},
        {"without reboot, no answer", false, true, "0f 00 2f 09", "Factory Reset error."},
    };
    StartNetworkUnit(0, 0x4500);
    frmMDI().btnDevices(0).SetTag("3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit.setAnswer(c.silent ? UnitEmulator::Answer::Silent : UnitEmulator::Answer::Ack);
        // Twenty times this is still short when the unit keeps silent.
        giAckTimeout = c.silent ? 60 : 300;
        // Read before the call because it serves two checks: the logged wait must be twenty times
        // this (300 gives 6000, 60 gives 1200), and the global must hold it again afterwards, with
        // or without an answer from the unit.
        const int16_t before = giAckTimeout;
        ClearSent();
        // The answers are queued before FactoryReset runs, since its questions come up while the
        // call is still in progress. The unanswered count of 0 afterwards proves that each one was
        // asked.
        prompts.answerMsgDialog("Yes", "The Encoder  will be reset to Factory Settings.  Are you sure?");
        prompts.answerMsgDialog(c.reboot ? "Yes" : "No", "Do you want to reboot the unit after the factory reset?");
        prompts.answerMsgDialog("OK", "Factory Reset takes several seconds please be patient.");
        prompts.answerMsgDialog("OK", c.message);
        FactoryReset(0);
        EXPECT_EQ(prompts.unanswered(), 0u);
        const QStringList resets = Commands(0x2F);
        // An assertion and not an expectation, because front() on an empty list is undefined. Only
        // the first command is compared, so repeats to a silent unit would not matter.
        ASSERT_FALSE(resets.isEmpty());
        EXPECT_EQ(resets.front(), c.reset);
        const QStringList sent = SentNamed("Factory Reset Most");
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.front().section(' ', 0, 0), QString::number(before * 20));
        EXPECT_EQ(giAckTimeout, before);
    }
    // No at the first question: nothing is sent, the wait is as it was.
    unit.setAnswer(UnitEmulator::Answer::Ack);
    // The last pass left 60 here; a different value shows that the refused reset leaves the wait
    // alone.
    giAckTimeout = 300;
    ClearSent();
    prompts.answerMsgDialog("No", "will be reset to Factory Settings");
    FactoryReset(1);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(giAckTimeout, 300);
}

TEST_F(OptionsButtonsTest, A7730TakesEachFrontPanelStepAndGetsTheStoredValuesBackOnCancel) {
    StartNetworkUnit(0, 4096);
    // The fixture allows brightness 0 to 15 and size 1 to 9, so 20 has to be cut to 15 while 4
    // passes unchanged.
    gdbUser.Execute("UPDATE [General] SET [Display Brightness] = 20, [Horizontal Character Size] = 4");
    frmOptions& o = LoadOptions();
    o.UserActivate();
    EXPECT_TRUE(o.fra7730.Visible());
    EXPECT_FALSE(o.fraEncoder.Visible());
    // Loading sends the stored values (20 is above the maximum 15).
    EXPECT_EQ(o.txtBrightness.Text(), "15");
    EXPECT_EQ(Commands(0x29), QStringList({"0f 00 29 0f", "02 08 29 04"}));
    EXPECT_TRUE(o.btnApply.Enabled());
    unit.clearCommands();
    EXPECT_TRUE(o.updnBrightness.UserDown());
    EXPECT_TRUE(o.updnBrightness.UserDown());
    EXPECT_TRUE(o.updnHorizontalSize.UserUp());
    // One command per click, each carrying the new value: brightness 15 goes to 14 (0e) and 13
    // (0d), size 4 goes to 5.
    EXPECT_EQ(Commands(0x29), QStringList({"0f 00 29 0e", "0f 00 29 0d", "02 08 29 05"}));
    EXPECT_EQ(o.txtBrightness.Text(), "13");
    // At the maximum the arrow sends nothing more.
    o.txtHorizontalSize.SetText("9");
    // Cleared after SetText, so that only what the arrow itself sends is counted.
    unit.clearCommands();
    EXPECT_TRUE(o.updnHorizontalSize.UserUp());
    EXPECT_TRUE(Commands(0x29).isEmpty());

    unit.clearCommands();
    ClearSent();
    EXPECT_TRUE(o.btnCancel.UserClick());
    // Back through the change handling, then once more explicitly, character size first.
    EXPECT_EQ(Commands(0x29), QStringList({"0f 00 29 0f", "02 08 29 04", "02 08 29 04", "0f 00 29 0f"}));
    // section(' ', 1) removes the wait and the second section cuts at " to ". The expected
    // trailing space means that the logged message has two spaces before "to".
    EXPECT_EQ(SentNamed("Set Display Brightness").last().section(' ', 1).section(" to ", 0, 0),
              "Set Display Brightness ");
    EXPECT_FALSE(o.Loaded());
}

TEST_F(OptionsButtonsTest, A7730ThatIsNotTheCurrentUnitGetsNothing) {
    // The 7730 is the Encoder; the Glimmercast is the current unit.
    StartNetworkUnit(1, 0x6800);
    // Set after the unit has started, so that slot 0 counts as a 7730 and its frame shows while
    // slot 1 stays the current unit.
    gaHardwareID[0] = 4096;
    frmOptions& o = LoadOptions();
    o.UserActivate();
    EXPECT_TRUE(o.fra7730.Visible());
    const QString before = o.txtBrightness.Text();
    EXPECT_TRUE(o.updnBrightness.UserUp());
    // The field still changes, which shows that the arrow works and that only the sending is held
    // back.
    EXPECT_NE(o.txtBrightness.Text(), before);
    EXPECT_TRUE(Commands(0x29).isEmpty());
}

TEST_F(OptionsButtonsTest, AlignmentTextGoesOnOnceAndComesOffWithOk) {
    StartNetworkUnit(0, 4096);
    gaRasterLimits[0].maxVertical = 20;
    gaRasterLimits[0].maxHorizontal = 40;
    AddDevice("ZI6140", 0, 1, false);
    frmOptions& o = LoadOptions();
    o.UserActivate();
    unit.clearCommands();
    EXPECT_TRUE(o.btnAlign.UserClick());
    EXPECT_TRUE(o.btnAlign.UserClick());
    const QString text = QString(QByteArray("<THIS IS THE FULL SCREEN WIDTH >").toHex(' '));
    // The second click adds nothing, hence a single entry. The text is 32 characters long, which
    // is the 20 (hex) that ends the 0x21 command below; the 08 there is the row.
    EXPECT_EQ(Commands(0x28), QStringList({"02 08 28 0e " + text}));
    EXPECT_EQ(Commands(0x21).filter("02 08 21"), QStringList({"02 08 21 0e c0 08 00 20"}));
    unit.clearCommands();
    o.btnApply.SetEnabled(false); // nothing to save
    EXPECT_TRUE(o.btnOK.UserClick());
    // Here no text bytes follow the 0e, so the line is emptied. The 0x21 command differs from the
    // earlier one only in its second data byte, 00 instead of c0.
    EXPECT_EQ(Commands(0x28).first(), "02 08 28 0e");
    EXPECT_EQ(Commands(0x21).filter("02 08 21"), QStringList({"02 08 21 0e 00 08 00 20"}));
    EXPECT_FALSE(o.Loaded());
    // ~DevicesTest does not reset these limits, so the test clears them itself.
    gaRasterLimits = {};
}

// From a fresh start the raster limits are those of the standard the unit senses at its check, so
// the alignment text is placed at row 8 over its 32 columns without the configuration editor.
TEST_F(OptionsButtonsTest, AlignmentTextFromAFreshStartFollowsTheSensedStandard) {
    StartNetworkUnit(0, 4096);
    unit.setVideoStandard(1); // NTSC
    gaRasterLimits = {};
    giDeviceCode = 4096;
    // The limits were just zeroed, so this check is what has to fill them; without it the
    // placement below would have nothing to follow.
    ASSERT_TRUE(CheckCommDevice());
    AddDevice("ZI6140", 0, 1, false);
    frmOptions& o = LoadOptions();
    o.UserActivate();
    unit.clearCommands();
    EXPECT_TRUE(o.btnAlign.UserClick());
    EXPECT_EQ(Commands(0x21).filter("02 08 21"), QStringList({"02 08 21 0e c0 08 00 20"}));
    o.btnApply.SetEnabled(false);
    EXPECT_TRUE(o.btnOK.UserClick());
    gaRasterLimits = {};
}

TEST_F(OptionsButtonsTest, OkAsksToResendOnlyWhenAProjectIsOpenAndTheUnitsChanged) {
    for (bool project : {false, true}) {
        SCOPED_TRACE(project ? "project open" : "no project");
        // Each pass needs exactly one row, and that row is inactive, so the save finds no active
        // unit and the tag falls from "5" to "0".
        gdbUser.Execute("DELETE * FROM [Devices]");
        AddDevice("RA6120TR", 0, 1, false);
        if (project) {
            OpenProject(kNtsc);
            gbProjectConfig = true;
        }
        // The Encoder in use until the save finds no active unit.
        frmMDI().btnDevices(0).SetTag("5");
        frmOptions& o = LoadOptions();
        EXPECT_EQ(o.cmbResolution.Enabled(), !project);
        if (project)
            prompts.answerMsgDialog("No", "One or more devices have changed. Would you like to resend your "
                                          "configuration now?");
        EXPECT_TRUE(o.btnOK.UserClick());
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(frmMDI().btnDevices(0).Tag(), "0");
        EXPECT_FALSE(o.Loaded());
        // LoadOptions builds the new window before the assignment destroys the old one. Resetting
        // here keeps two windows from existing at once, and ends this one before the project
        // database closes.
        options.reset();
        if (project) {
            gsProjectFile.clear();
            gdbProject.Close();
        }
    }
}

TEST_F(OptionsButtonsTest, DisplaySwitchesAndColoursFollowTheirBoxes) {
    frmOptions& o = LoadOptions();
    o.chkDisplay(0).SetValue(controls::vbChecked);
    o.chkDisplay(4).SetValue(controls::vbChecked);
    // Box 0 was ticked, so this click clears it, which also clears and disables box 4. The next
    // click enables box 4 again but does not bring its tick back.
    EXPECT_TRUE(o.chkDisplay(0).UserClick());
    EXPECT_EQ(o.chkDisplay(4).Value(), controls::vbUnchecked);
    EXPECT_FALSE(o.chkDisplay(4).Enabled());
    EXPECT_TRUE(o.chkDisplay(0).UserClick());
    EXPECT_TRUE(o.chkDisplay(4).Enabled());
    EXPECT_EQ(o.chkDisplay(4).Value(), controls::vbUnchecked);
    // The audio time code's colour goes to its user bits; a cancelled picker keeps the colour.
    prompts.answerColor(0x0000FF);
    EXPECT_TRUE(o.btnColor(2).UserClick());
    EXPECT_EQ(o.chkDisplay(2).ForeColor(), 0x0000FFu);
    EXPECT_EQ(o.chkDisplay(5).ForeColor(), 0x0000FFu);
    prompts.answerColor(-1);
    EXPECT_TRUE(o.btnColor(2).UserClick());
    EXPECT_EQ(o.chkDisplay(2).ForeColor(), 0x0000FFu);
    // The general warnings switch enables Apply like every other box.
    o.btnApply.SetEnabled(false);
    EXPECT_TRUE(o.chkShowWarnings.UserClick());
    EXPECT_TRUE(o.btnApply.Enabled());
}

TEST_F(OptionsButtonsTest, ToolsOptionsShowsTheWindowWithTheStreamStoppedUntilItCloses) {
    InstallOptionsWindow();
    StartNetworkUnit(0, 0x4500);
    giCommState = giCOMM_BROADCAST;
    frmMDI().Timer1.SetEnabled(true);
    // The handler runs while the window is open inside RunProjectCommand, so its checks see the
    // stopped state: timer off and one 0x21 sent. The checks after the call see the timer on again
    // and one 0x22.
    prompts.answerWindow("frmOptions", [this](ModalWindow& window) {
        auto* o = dynamic_cast<frmOptions*>(controls::FormOfModalWindow(window));
        EXPECT_NE(o, nullptr);
        if (!o) return 0;
        EXPECT_EQ(OptionsWindow(), o);
        EXPECT_FALSE(frmMDI().Timer1.Enabled());
        EXPECT_EQ(unit.commandCount(0x21), 1); // "Select"
        EXPECT_EQ(o->SSTab1.Tab(), frmOptions::kDevicesTab);
        EXPECT_TRUE(o->btnCancel.UserClick());
        return 0;
    });
    RunProjectCommand(ProjectCommand::Options);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
    EXPECT_EQ(unit.commandCount(0x22), 1); // "Broadcasting"
    EXPECT_EQ(OptionsWindow(), nullptr);
    // Both hooks outlive the test and ~DevicesTest leaves them alone, so they are emptied here.
    gOptionsWindow = {};
    gfnShowUnitParameters = nullptr;
}

TEST_F(OptionsButtonsTest, PinQuestionOpensTheParametersWithoutTheOptionsWindow) {
    InstallOptionsWindow();
    int shown = 0;
    // Stands in for the real window and holds a reference to the local counter, so it must not be
    // called once the test has returned; ~DevicesTest empties the hook.
    gParametersWindow.show = [&] {
        ++shown;
        EXPECT_EQ(gsCurrentTelecine, "Glimmercast Parameters");
        EXPECT_FALSE(gbReadOnly);
    };
    glPermission = giPERM_TELECINE_SETUPS;
    frmMDI().Timer1.SetEnabled(true);
    gfnShowUnitParameters(1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
    EXPECT_EQ(OptionsWindow(), nullptr);
    // Without the setup permission the same opener must set gbReadOnly before it calls show, which
    // is why the check sits inside the replaced hook.
    glPermission = 0;
    gParametersWindow.show = [&] { EXPECT_TRUE(gbReadOnly); };
    gfnShowUnitParameters(0);
    gOptionsWindow = {};
    gfnShowUnitParameters = nullptr;
    gsCurrentTelecine.clear();
    gbReadOnly = false;
}

} // namespace

} // namespace strovel::test

#include "codeedit/frmtimecode.h"
#include "codeedit/set_codes.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_fixture.h"
#include "foundation/footage.h"
#include "foundation/frmmsgdialog.h"
#include "shell/config_constants.h"
#include "support/window_driver.h"

namespace strovel {
namespace {

TEST(SetCodesRules, PerfFramesPrefixesAndVideoFromAudio) {
    const std::tuple<const char*, int16_t, const char*> frames[] = {
        {"05", 0, "05"}, {"05", 1, "05"}, {"05", 2, "26"}, {"05", 3, "47"}, {"05", 7, "47"}, {"00", 2, "21"}};
    for (const auto& [text, perf, want] : frames)
        EXPECT_EQ(PerfFramesText(text, perf), want) << text << " perf " << perf;
    const std::tuple<const char*, const char*> prefixes[] = {
        {"7", "??000456"}, {"6", "??000056"}, {"5", "??000006"}, {"4", "??000000"}, {"", "??000000"}};
    for (const auto& [digit, want] : prefixes)
        EXPECT_EQ(LegacyPresetPrefix("KU123456", digit), want) << digit;
    const std::tuple<const char*, const char*> videos[] = {{"01:00:00:00", "01:00:00:00"},
                                                           {"01:00:00:05", "01:00:00:04"},
                                                           {"01:00:00:25", "01:00:00:20"},
                                                           {"01:00:00:07", ""}};
    for (const auto& [audio, want] : videos)
        EXPECT_EQ(VideoTimeCodeFromAudio(audio, false).video, want) << audio;
    EXPECT_TRUE(VideoTimeCodeFromAudio("01:00:00:07", false).error.contains("divisible by 5"));
    EXPECT_TRUE(VideoTimeCodeFromAudio("01;00;00;05", true).error.contains("Drop Frame"));
}

// The dialog over a unit emulator on a pseudo-terminal; the time bar shows fixed codes.
class SetCodesTest : public test::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
        gaHardwareID[0] = 0x4100;
        giVideoFrameRate = 30;
        giAudioTCRate = 30;
        w.Timer1.SetEnabled(true);
        SetTimeCode(w.lblVideoTC, "01", "00", "00", "00");
        SetTimeCode(w.lblAudioTC, "01", "00", "00", "00");
        for (int i = 0; i < 4; ++i) {
            w.lblU1(i).SetCaption("00");
            w.lblU3(i).SetCaption("00");
        }
        SetFootage(w.lblKeyKode, "KU120000", "0010", "05");
        SetFootage(w.lblInk, "AB12", "0100", "00");
        for (int i = 1; i <= 3; ++i) {
            w.linKKPerf(i).SetVisible(false);
            w.linInkPerf(i).SetVisible(false);
        }
    }
    void TearDown() override {
        giVideoFrameRate = 0;
        giAudioTCRate = 30;
        giPerfsPerFrame = 4;
        gsProjectFile.clear();
        gbLegacyKeyKode = false;
        ReleaseConfigDetail();
        LinkTest::TearDown();
    }
    static void SetTimeCode(controls::ControlArray<controls::Label>& l, const char* h, const char* m, const char* s,
                            const char* f) {
        const char* parts[] = {h, m, s, f, ":", ":", ":"};
        for (int i = 0; i < 7; ++i)
            l(i).SetCaption(parts[i]);
    }
    static void SetFootage(controls::ControlArray<controls::Label>& l, const char* prefix, const char* feet,
                           const char* frames) {
        l(0).SetCaption(prefix);
        l(1).SetCaption(feet);
        l(2).SetCaption(frames);
        l(3).SetCaption("+");
    }

    // Opens the dialog as the main window does; `act` works it.
    void Run(std::function<void(frmTimeCode&)> act) {
        prompts.answerWindow("frmTimeCode", [act](ModalWindow& window) {
            act(static_cast<frmTimeCode&>(*controls::FormOfModalWindow(window)));
            return 0;
        });
        ShowSetCodes();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // The same with the dialog drawn on screen and worked with real keys and clicks; `operate` closes it.
    void RunOnScreen(std::function<void(test::WindowDriver&)> operate) {
        test::OnScreen screen;
        prompts.answerWindow("frmTimeCode", [&](ModalWindow& window) { return test::DriveModal(window, operate); });
        ShowSetCodes();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // The commands the unit received once the dialog has closed, as "addr,id,cmd: data".
    QStringList Sent(size_t expected) {
        EXPECT_TRUE(unit.waitForCommands(expected));
        QStringList out;
        for (const auto& c : unit.commands())
            out << QStringLiteral("%1,%2,%3: %4")
                       .arg(c.addr)
                       .arg(c.id)
                       .arg(c.cmd, 2, 16, QLatin1Char('0'))
                       .arg(QString::fromLatin1(c.data.toHex(' ')))
                       .toUpper()
                       .trimmed();
        return out;
    }

    MainWindowControls& w = frmMDI();
};

TEST_F(SetCodesTest, SendsOnlyTheChangedCode) {
    Run([](frmTimeCode& d) {
        EXPECT_EQ(d.medVideo.Text(), "01:00:00:00");
        EXPECT_EQ(d.medKK.Text(), "0010+05");
        EXPECT_FALSE(d.frmKKPerf.Visible()) << "no perf mark in the time bar";
        EXPECT_FALSE(frmMDI().Timer1.Enabled()) << "the watchdog is off while the dialog is open";
        d.medVideo.SetText("01:02:03:04");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A7: 20 04 03 02 01", "15,0,22:"}));
    EXPECT_EQ(w.lblVideoTC(1).Caption(), "02");
    EXPECT_TRUE(w.Timer1.Enabled());
}

TEST_F(SetCodesTest, ThreePerfKeyKodeWithThePerfPicked) {
    giPerfsPerFrame = 3;
    w.linKKPerf(1).SetVisible(true);
    SetFootage(w.lblKeyKode, "FX123456", "0010", "05");
    Run([](frmTimeCode& d) {
        EXPECT_EQ(d.iKKPerf, 1);
        EXPECT_TRUE(d.optKKPerf(3).UserClick());
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A5: 47 10 00 56 34 12 12 03", "15,0,22:"}));
    EXPECT_TRUE(w.linKKPerf(3).Visible());
    EXPECT_FALSE(w.linKKPerf(1).Visible());
}

TEST_F(SetCodesTest, VideoFromAudioInMultiCameraAt1080p24) {
    gsProjectFile = folders.programFile("Project.tsn");
    // Only the mode's name matters here: the editor's own handling of a chosen mode stays out.
    controls::ComboBox& mode = ConfigDetail().cmbModeName;
    const auto click = std::move(mode.Click);
    mode.Click = nullptr;
    mode.AddItem("Multi-Camera Slate");
    mode.SetListIndex(0);
    mode.Click = click;
    gbVideo1080p24 = true;
    giVideoFrameRate = 24;
    Run([this](frmTimeCode& d) {
        EXPECT_FALSE(d.medVideo.Enabled());
        EXPECT_EQ(giEditField, 5);
        EXPECT_EQ(d.ActiveControl(), &d.medAudio);
        d.medAudio.SetText("01:00:00:07");
        prompts.answerMsgDialog("OK", "Video Time code can not be converted unless Audio Time Code is divisible by 5");
        EXPECT_TRUE(d.btnOK.UserClick());
        EXPECT_TRUE(d.Loaded());
        d.medAudio.SetText("01:00:00:25");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    EXPECT_EQ(Sent(4), (QStringList{"15,0,21:", "1,5,A7: 20 20 00 00 01", "1,5,A7: 22 25 00 00 01", "15,0,22:"}));
}

TEST_F(SetCodesTest, BadInputIsToldAndChangesNothingStored) {
    for (int i = 0; i < 4; ++i)
        w.lblU1(i).SetCaption(QString::number(12 + 22 * i));
    Run([this](frmTimeCode& d) {
        d.medVideo.SetText("25:00:00:00");
        prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
        EXPECT_TRUE(d.btnOK.UserClick());
        EXPECT_EQ(d.ActiveControl(), &d.medVideo);
        EXPECT_TRUE(d.Loaded());
        d.medVideo.SetText("01:00:00:00");
        d.medU1.SetText("0G 00 00 00");
        prompts.answerMsgDialog("OK", "Invalid user bits.  Values can only be hex digits 0 thru F.");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A8: 21 00 00 00 00", "15,0,22:"}));
    EXPECT_EQ(w.lblVideoTC(0).Caption(), "01");
    EXPECT_EQ(w.lblU1(0).Caption(), "00");
}

TEST_F(SetCodesTest, CancelSendsOnlyBroadcasting) {
    Run([](frmTimeCode& d) {
        d.medKK.SetText("0020+00");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    EXPECT_EQ(Sent(2), (QStringList{"15,0,21:", "15,0,22:"}));
    EXPECT_EQ(w.lblKeyKode(1).Caption(), "0010");
}

// Fields left as the dialog opened them are neither checked nor sent: here the KeyKode frames exceed what
// the program takes a 4-perf gauge to allow, and the ink prefix ends in a blank.
TEST_F(SetCodesTest, FieldsLeftAsOpenedAreNeitherCheckedNorSent) {
    SetFootage(w.lblKeyKode, "KU120000", "5715", "16");
    SetFootage(w.lblInk, "AB1 ", "0100", "00");
    RunOnScreen([](test::WindowDriver& d) { d.click("medKK").click("medU1").key(Qt::Key_Home).type("12").enter(); });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A8: 21 00 00 00 12", "15,0,22:"}));
    EXPECT_EQ(w.lblKeyKode(2).Caption(), "16");
    EXPECT_EQ(w.lblU1(0).Caption(), "12");
}

// Before a configuration has told the program the gauge (it takes 4 perfs a frame), a new prefix or perf
// alone sends the frames as read from a 3-perf unit: they are neither checked nor zeroed.
TEST_F(SetCodesTest, FramesLeftAsReadGoWithANewPrefixOrPerf) {
    const std::pair<std::function<void(test::WindowDriver&)>, const char*> cases[] = {
        {[](test::WindowDriver& d) { d.click("txtKKPrefix").key(Qt::Key_End).key(Qt::Key_Backspace).type("5"); },
         "1,5,A5: 37 15 57 35 12 23 00 02"},
        {[](test::WindowDriver& d) { d.click("optKKPerf_1"); }, "1,5,A5: 16 15 57 34 12 23 00 02"}};
    for (const auto& [change, sent] : cases) {
        SCOPED_TRACE(sent);
        unit.clearCommands();
        w.linKKPerf(1).SetVisible(false);
        w.linKKPerf(2).SetVisible(true);
        SetFootage(w.lblKeyKode, "KJ231234", "5715", "16");
        RunOnScreen([&change](test::WindowDriver& d) {
            change(d);
            d.enter();
        });
        EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", sent, "15,0,22:"}));
        EXPECT_EQ(w.lblKeyKode(2).Caption(), "16");
    }
}

// A perf picked stays picked, and the focus where the operator put it, after a message box drawn over
// the dialog.
TEST_F(SetCodesTest, PerfPickedOutlivesAMessageBox) {
    giPerfsPerFrame = 3;
    w.linKKPerf(1).SetVisible(true);
    SetFootage(w.lblKeyKode, "FX123456", "0010", "05");
    RunOnScreen([this](test::WindowDriver& d) {
        d.click("optKKPerf_3").click("medU1").type("0G");
        prompts.answerWindow("frmMsgDialog", [](ModalWindow& box) {
            return test::DriveModal(box, [](test::WindowDriver& m) { m.enter(); });
        });
        d.click("medU3");
        EXPECT_EQ(d.focused(), "medU3");
        d.enter();
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A5: 47 10 00 56 34 12 12 03", "15,0,22:"}));
}

// Each label's access key focuses the box it names, with a project whose configuration leaves only the film
// boxes to set and without one: "&Ink Code:" the ink prefix, so an ink prefix typed and Enter preset the ink
// number (and nothing else); "&Audio Time Code:" the audio time code, which then presets the audio register. The two
// "&User Bits:" labels share their key: it goes to the first of them after the focused box, round the window.
TEST_F(SetCodesTest, EachLabelsAccessKeyFocusesTheBoxItNames) {
    const auto keys = [](test::WindowDriver& d, const std::vector<std::pair<char, const char*>>& steps) {
        for (const auto& [letter, box] : steps) {
            d.alt(letter);
            EXPECT_EQ(d.focused(), box) << "Alt+" << letter;
        }
    };
    RunOnScreen([&](test::WindowDriver& d) {
        keys(d, {{'k', "txtKKPrefix"}, {'v', "medVideo"}, {'u', "medU1"}, {'u', "medU3"}, {'u', "medU1"},
                 {'i', "txtInkPrefix"}, {'a', "medAudio"}});
        d.type("05060708").enter();
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A7: 22 08 07 06 05", "15,0,22:"}));
    unit.clearCommands();
    // A project whose configuration leaves the time codes and user bits disabled.
    gsProjectFile = folders.programFile("Project.tsn");
    frmConfigDetail& config = ConfigDetail();
    for (controls::CheckBox* box : {&config.chkVideo_TimeDF(0), &config.chkAudio_TimeDF(0),
                                    &config.chkVideo_UserBitsDF(0), &config.chkAudio_UserBitsDF(0)})
        box->SetEnabled(false);
    RunOnScreen([&](test::WindowDriver& d) {
        keys(d, {{'k', "txtKKPrefix"}, {'i', "txtInkPrefix"}});
        d.type("456B").enter();
    });
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A6: 00 00 01 00 60 45", "15,0,22:"}));
    EXPECT_EQ(w.lblInk(0).Caption(), "456B");
}

// A click on the time bar's video code opens the dialog with the focus in its video code: keys typed at once,
// while the dialog is being drawn, land there whole and in order.
TEST_F(SetCodesTest, KeysTypedWhileTheDialogIsDrawnLandInItsField) {
    giEditField = 1;
    test::TypeWhenShown typing("frmTimeCode", "01020304");
    RunOnScreen([](test::WindowDriver& d) {
        EXPECT_EQ(d.focused(), "medVideo");
        EXPECT_EQ(d.text("medVideo"), "01:02:03:04");
        d.enter();
    });
    EXPECT_TRUE(typing.typed());
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A7: 20 04 03 02 01", "15,0,22:"}));
}

// A refused time code is told once per Enter: Enter leaves the box, whose check tells the refusal, and OK does not
// tell it again; the Enter that closes the message does nothing more, and the code typed at once replaces the
// refused one in its box.
TEST_F(SetCodesTest, ARefusalComesOncePerEnterAndTheCodeTypedNextIsTaken) {
    QStringList told;
    RunOnScreen([&](test::WindowDriver& d) {
        prompts.answerWindow("frmMsgDialog", [&](ModalWindow& box) {
            told << static_cast<frmMsgDialog&>(box).lblMessage.Caption();
            return test::DriveModal(box, [](test::WindowDriver& m) { m.enter(); });
        });
        d.type("10203040").enter();
        EXPECT_EQ(d.focused(), "medVideo");
        d.type("10203029").enter();
    });
    EXPECT_EQ(told, QStringList{"Invalid time code.  Frames cannot exceed 29"});
    EXPECT_EQ(Sent(3), (QStringList{"15,0,21:", "1,5,A7: 20 29 30 20 10", "15,0,22:"}));
}

} // namespace
} // namespace strovel

#include "codeedit/frmtimeedit.h"
#include "configuration/config_globals.h"
#include "events/events_fixture.h"
#include "foundation/footage.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QWindow>

namespace strovel {
namespace {

// The event log of a project copied from the master, an event editor over one event and the code
// editor installed as the program installs it.
class TimeEditTest : public test::EventsTest {
protected:
    TimeEditTest() {
        AddRoll("    VT01");
        AddPlaceholders();
        gEventLogHooks.showTimeEdit = [](frmEventDetail& e) { ShowTimeEdit(e); };
        config.videoFrameRate = 30;
        config.audioTCRate = 30;
        config.captureKeyKode = true;
        config.videoMode = "NTSC";
        gsVideoStandard = "NTSC";
    }
    ~TimeEditTest() override {
        gsVideoStandard.clear();
        gbLegacyKeyKode = false;
    }

    // An event of 4 seconds at 30 fps from 24 fps film: 120 video and audio frames, 96 film frames.
    void AddEvent(QVariantMap extra = {}) {
        QVariantMap fields{{"Event Number", 1},
                           {"VT Roll", "    VT01"},
                           {"Film Gauge", "35 mm 4 perf"},
                           {"Film Rate", "24 frames per second (60i)"},
                           {"Video TC In", "01:00:00:00"},
                           {"Video TC Out", "01:00:04:00"},
                           {"Video TC Drop", false},
                           {"audio tc In", "02:00:00:00"},
                           {"audio tc out", "02:00:04:00"},
                           {"KeyKode In Prefix", "KU120000"},
                           {"KeyKode In", "0010+00"},
                           {"KeyKode Out Prefix", "KU120000"},
                           {"KeyKode out", "0016+00"},
                           {"ABS Frames In", 1000},
                           {"ABS Frames Out", 1096}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            fields[it.key()] = it.value();
        AddEventRow(fields);
    }

    // Opens the event in the event editor and its codes in the code editor; `act` works the code editor
    // (an editor left open is then closed) and `after` looks at the event editor once it has closed.
    void EditCodes(std::function<void(frmTimeEdit&)> act, std::function<void(frmEventDetail&)> after = {},
                   bool save = false) {
        Open(
            [&](ModalWindow& window) {
                frmTimeEdit& t = TimeEditOf(window);
                act(t);
                if (t.Loaded()) t.UnloadForm(controls::vbFormControlMenu);
                return 0;
            },
            after, save);
    }
    // The same with the code editor drawn on screen and worked with real keys and clicks; `operate` closes it.
    void EditCodesOnScreen(std::function<void(test::WindowDriver&, frmTimeEdit&)> operate,
                           std::function<void(frmEventDetail&)> after = {}, bool save = false) {
        test::OnScreen screen;
        Open(
            [&](ModalWindow& window) {
                return test::DriveModal(window, [&](test::WindowDriver& w) { operate(w, TimeEditOf(window)); });
            },
            after, save);
    }

    // The same for a test that installs the screen itself, its callback taking the editor first.
    void EditCodesOnScreen(std::function<void(frmTimeEdit&, test::WindowDriver&)> act) {
        Open(
            [&](ModalWindow& window) {
                return test::DriveModal(window, [&](test::WindowDriver& w) { act(TimeEditOf(window), w); });
            },
            {}, false);
    }

    // The editor behind its window; taking it has the window up (its first activation has run). On screen it
    // is taken once the window is drawn.
    static frmTimeEdit& TimeEditOf(ModalWindow& window) {
        return static_cast<frmTimeEdit&>(*controls::FormOfModalWindow(window));
    }

    void Open(std::function<int(ModalWindow&)> run, std::function<void(frmEventDetail&)> after, bool save) {
        frmEvents& log = OpenLog();
        Editor([&](frmEventDetail& e) {
            // The code editor's messages while it opens come once its window is up.
            prompts.answerWindow("frmTimeEdit", [&](ModalWindow& window) { return run(window); });
            for (const auto& [button, text] : opening)
                prompts.answerWindow("frmMsgDialog", [this, button = button, text = text](ModalWindow& box) {
                    openingOverTheEditor.push_back(EditorDrawn());
                    if (!openingDrawn) return test::PressMsgDialogButton(box, button, text);
                    EXPECT_TRUE(box.promptText().contains(text)) << box.promptText().toStdString();
                    return test::DriveModal(box, [button](test::WindowDriver& m) {
                        for (const char* name : {"btn_1", "btn_2", "btn_3"})
                            if (m.visible(name) && m.text(name).remove('&') == button) {
                                m.click(name);
                                return;
                            }
                        ADD_FAILURE() << "no button " << button.toStdString();
                    });
                });
            opening.clear();
            EXPECT_TRUE(e.btnTimeAdjust.UserClick());
            if (after) after(e);
            EXPECT_TRUE((save ? e.btnOK : e.btnCancel).UserClick());
        });
        log.EditEvent();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }

    // Answers (button, text) to the messages the code editor shows as it opens, and whether the editor was
    // on the screen (drawn) when each was shown.
    std::vector<std::pair<QString, QString>> opening;
    std::vector<bool> openingOverTheEditor;
    // The messages are drawn over the editor and answered by a click on their button.
    bool openingDrawn = false;
    static bool EditorDrawn() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmTimeEdit" && w->isVisible() && w->windowHandle() &&
                w->windowHandle()->isExposed())
                return true;
        return false;
    }
};

TEST_F(TimeEditTest, LoadsSlidesAndSavesThroughTheEventEditor) {
    AddEvent({{"Video TC Drop", true}, {"Video TC In", "01;00;00;00"}, {"Video TC Out", "01;00;04;00"}});
    EditCodes(
        [](frmTimeEdit& t) {
            EXPECT_EQ(t.Caption(), "Edit Event Codes");
            EXPECT_EQ(t.medVideoIn.Mask(), "##;##;##;##");
            EXPECT_EQ(t.medVideoIn.Text(), "01;00;00;00");
            EXPECT_EQ(t.medAudioIn.Mask(), "##:##:##:##");
            EXPECT_EQ(t.chkSync.Value(), controls::vbChecked) << "the codes are in step";
            EXPECT_FALSE(t.fraCodes(0).Enabled());
            EXPECT_EQ(t.lblKKFramesIn.Caption(), "160");
            EXPECT_EQ(t.lblKKFF.Caption(), "00000006+00");
            EXPECT_FALSE(t.fraKKPerfIn.Visible()) << "a 4-perf gauge";
            // Both Out points one step later (video 5 frames, KeyKode 4 frames).
            EXPECT_TRUE(t.btnAdjust(3).UserMouseDown(1, 0, 100, 100));
            EXPECT_TRUE(t.btnAdjust(3).UserMouseUp(1, 0, 100, 100));
            EXPECT_EQ(t.medVideoOut.Text(), "01;00;04;05");
            EXPECT_EQ(t.medKKOut.Text(), "0016+04");
            EXPECT_EQ(t.medAudioOut.Text(), "02:00:04:05");
            EXPECT_TRUE(t.btnOK.UserClick());
            EXPECT_FALSE(t.Loaded());
        },
        [](frmEventDetail& e) {
            EXPECT_EQ(e.lblVideoOut.Caption(), "01;00;04;05");
            EXPECT_TRUE(e.bVideoDropFrame);
            EXPECT_EQ(e.lblKKOut.Caption(), "0016+04");
            EXPECT_EQ(e.sFootage, "00000006+04");
            EXPECT_EQ(e.iKKPerfIn, 0) << "no perf selectors on a 4-perf gauge";
            EXPECT_EQ(e.lABSFramesOut, 1100);
        },
        true);
    EXPECT_EQ(Column("Video TC Out"), "01;00;04;05");
    EXPECT_EQ(Column("KeyKode out"), "0016+04");
}

TEST_F(TimeEditTest, CancelAndTheCloseBoxChangeNothing) {
    AddEvent();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        EditCodes(
            [closeBox](frmTimeEdit& t) {
                t.chkShowCalculations.SetValue(controls::vbChecked);
                EXPECT_TRUE(t.btnAdjust(5).UserMouseDown(1, 0, 100, 100));
                EXPECT_EQ(t.medVideoIn.Text(), "01:00:00:05");
                if (closeBox)
                    t.UserClose();
                else
                    EXPECT_TRUE(t.btnCancel.UserClick());
                EXPECT_FALSE(t.tmrRepeat.Running());
            },
            [](frmEventDetail& e) {
                EXPECT_EQ(e.lblVideoIn.Caption(), "01:00:00:00");
                EXPECT_EQ(e.lABSFramesOut, 1096);
            });
        EXPECT_EQ(ReadIni("DisplayOptions", "TimeEditShowCalculations", "", gsUserIniFile), "True");
    }
}

TEST_F(TimeEditTest, RefusedValidationKeepsTheWindowOpen) {
    AddEvent({{"Video TC Out", "01:00:04:03"}});
    opening = {{"No", "Video Out Point is not an A Frame."}};
    EditCodes([this](frmTimeEdit& t) {
        // The first activation asked already; the switch stays off.
        EXPECT_EQ(t.chkSync.Value(), controls::vbUnchecked);
        prompts.answerMsgDialog("No", "Video Out Point is not an A Frame.");
        EXPECT_TRUE(t.btnOK.UserClick());
        EXPECT_TRUE(t.Loaded());
        EXPECT_EQ(t.medVideoOut.Text(), "01:00:04:03");
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

TEST_F(TimeEditTest, BadTimeCodeKeepsTheFocusAndChangesNothing) {
    AddEvent({{"Video TC Out", "01:00:04:03"}});
    opening = {{"No", "Video Out Point is not an A Frame."}};
    EditCodes(
        [this](frmTimeEdit& t) {
            t.medVideoIn.SetFocus();
            t.medVideoIn.SetText("25:00:00:00");
            prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
            EXPECT_TRUE(t.btnOK.UserClick());
            EXPECT_EQ(t.ActiveControl(), &t.medVideoIn);
            EXPECT_TRUE(t.Loaded());
            EXPECT_EQ(t.lblVideoFramesIn.Caption(), "108000") << "the counts of the codes confirmed before";
            EXPECT_TRUE(t.btnCancel.UserClick());
        },
        [](frmEventDetail& e) { EXPECT_EQ(e.lblVideoIn.Caption(), "01:00:00:00"); });
}

TEST_F(TimeEditTest, TimeCodeKeysStepByTheVideoStep) {
    AddEvent({{"Video TC Out", "01:00:04:03"}});
    opening = {{"No", "Video Out Point is not an A Frame."}};
    EditCodes([](frmTimeEdit& t) {
        // Typed digits followed by "+" give way to the last confirmed point plus one step.
        t.medAudioOut.SetFocus();
        t.medAudioOut.SetText("02:00:09:00");
        int16_t plus = '+';
        t.medAudioOut.UserKeyPress(plus);
        EXPECT_EQ(t.medAudioOut.Text(), "02:00:04:05");
        EXPECT_EQ(t.lblAudioFrames.Caption(), "125");
        EXPECT_EQ(t.medVideoOut.Text(), "01:00:04:03") << "the other code stays";
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

TEST_F(TimeEditTest, RepeatAcceleratesAndAnyReleaseEndsIt) {
    AddEvent();
    EditCodes([](frmTimeEdit& t) {
        controls::CommandButton& later = t.btnAdjust(5);
        EXPECT_TRUE(later.UserMouseDown(1, 0, 100, 100));
        EXPECT_TRUE(t.tmrRepeat.Running());
        std::vector<int> gaps{t.tmrRepeat.Interval()};
        for (int i = 0; i < 7; ++i) {
            t.tmrRepeat.Tick();
            gaps.push_back(t.tmrRepeat.Interval());
        }
        EXPECT_EQ(gaps, (std::vector<int>{500, 250, 200, 150, 100, 50, 50, 50}));
        EXPECT_EQ(t.lblVideoFramesIn.Caption(), QString::number(108000 + 8 * 5)) << "the press and seven repeats";
        // Leaving the pressed button stops the repeat; coming back does not restart it.
        EXPECT_TRUE(later.UserMouseMove(1, 0, -30, 100));
        EXPECT_FALSE(t.tmrRepeat.Running());
        EXPECT_TRUE(later.UserMouseMove(1, 0, 100, 100));
        EXPECT_FALSE(t.tmrRepeat.Running());
        EXPECT_TRUE(t.bMouseCaptured);
        // A press handed on by the window, then a release outside every button.
        const controls::CommandButton& b = t.btnAdjust(4);
        t.UserMouseDown(1, 0, b.Left() + 60, b.Top() + 60);
        EXPECT_TRUE(t.tmrRepeat.Running());
        EXPECT_EQ(t.tmrRepeat.Tag(), "4");
        t.UserMouseUp(1, 0, 10, 10);
        EXPECT_FALSE(t.tmrRepeat.Running());
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

// A code refused as the focus leaves its box shows once; the slide button pressed to leave it neither slides
// nor repeats.
TEST_F(TimeEditTest, ARefusedCodeShowsOnceAndTheSlideButtonStaysStill) {
    AddEvent({{"Video TC Out", "01:00:04:03"}});
    opening = {{"No", "Video Out Point is not an A Frame."}};
    test::OnScreen screen;
    EditCodesOnScreen([this](frmTimeEdit& t, test::WindowDriver& w) {
        t.medVideoIn.SetFocus();
        t.medVideoIn.SetText("25:00:00:00");
        prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
        w.press("btnAdjust_3");
        EXPECT_FALSE(t.tmrRepeat.Running());
        w.release("btnAdjust_3");
        EXPECT_EQ(t.medVideoOut.Text(), "01:00:04:03");
        EXPECT_EQ(w.focused(), "medVideoIn");
        t.medVideoIn.SetText("01:00:00:00");
        w.esc();
    });
}

// The repeat slides only while its button is held.
TEST_F(TimeEditTest, TheRepeatStopsOnceTheButtonIsNoLongerHeld) {
    AddEvent();
    EditCodes([](frmTimeEdit& t) {
        EXPECT_TRUE(t.btnAdjust(5).UserMouseDown(1, 0, 100, 100));
        const QString slid = t.lblVideoFramesIn.Caption();
        t.bAdjustMouseDown = false;
        t.tmrRepeat.Tick();
        EXPECT_FALSE(t.tmrRepeat.Running());
        EXPECT_EQ(t.lblVideoFramesIn.Caption(), slid);
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

TEST_F(TimeEditTest, SwitchesGreyTheirRowAndAskOnOK) {
    AddEvent();
    EditCodes([this](frmTimeEdit& t) {
        EXPECT_TRUE(t.chkKKEnable.UserClick());
        EXPECT_EQ(t.txtKKInPrefix.BackColor(), 0xC0C0C0u);
        EXPECT_EQ(t.txtKKOutPrefix.BackColor(), 0xC0C0C0u);
        EXPECT_FALSE(t.txtKKInPrefix.Enabled());
        EXPECT_FALSE(t.btnAdjust(8).Enabled());
        EXPECT_FALSE(t.lblKKFF.Enabled());
        EXPECT_EQ(t.txtKKInPrefix.Text(), "KU120000") << "values stay";
        EXPECT_EQ(t.medKKIn.Text(), "0010+00");
        prompts.answerMsgDialog("No", "Do you really want to disable KeyKode?");
        EXPECT_TRUE(t.btnOK.UserClick());
        EXPECT_TRUE(t.Loaded());
        prompts.answerMsgDialog("Yes", "Do you really want to disable KeyKode?");
        EXPECT_TRUE(t.btnOK.UserClick());
        EXPECT_FALSE(t.Loaded());
    }, [](frmEventDetail& e) {
        EXPECT_FALSE(e.lblKeyKode.Enabled());
        EXPECT_EQ(e.lblKKIn.Caption(), "0010+00");
    });
}

// An event without film codes: the gauge's perfs are read all the same, so ticking Enable KeyKode
// computes without "Per per frame can not be 0.".
TEST_F(TimeEditTest, EnablingKeyKodeLaterComputesWithTheGauge) {
    AddEvent({{"KeyKode In Prefix", QVariant()},
              {"KeyKode In", QVariant()},
              {"KeyKode Out Prefix", QVariant()},
              {"KeyKode out", QVariant()}});
    EditCodes([](frmTimeEdit& t) {
        EXPECT_EQ(t.chkKKEnable.Value(), controls::vbUnchecked);
        t.chkSync.SetValue(controls::vbUnchecked);
        EXPECT_TRUE(t.chkKKEnable.UserClick());
        t.medKKIn.SetFocus();
        t.medKKIn.SetText("0012+05");
        t.medKKOut.SetFocus();
        EXPECT_EQ(t.lblKKFramesIn.Caption(), "197");
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

TEST_F(TimeEditTest, ThreePerfPickByHandMovesTheOut) {
    AddEvent({{"Film Gauge", "35 mm 3 perf"}, {"KeyKode In", "0004+05"}, {"KeyKode out", "0010+05"},
              {"Perf In", "1"}, {"Perf Out", "1"}});
    config.filmGauge = "35 mm 3 perf";
    opening = {{"No", "Video and KeyKode durations do not coincide."}};
    EditCodes([](frmTimeEdit& t) {
        EXPECT_TRUE(t.fraKKPerfIn.Visible());
        EXPECT_EQ(t.lblKKFramesIn.Caption(), "91");
        const int length = t.lblKKFrames.Caption().toInt();
        const int out = t.lblKKFramesOut.Caption().toInt();
        t.optKKPerfIn(2).SetFocus();
        EXPECT_TRUE(t.optKKPerfIn(2).UserClick());
        EXPECT_EQ(t.lblKKFramesIn.Caption(), "90");
        EXPECT_EQ(t.lblKKFramesOut.Caption().toInt(), out - 1);
        EXPECT_EQ(t.lblKKFrames.Caption().toInt(), length);
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

TEST_F(TimeEditTest, TwentyFourFrameVideoFromAnotherFilmRateIsToldOnce) {
    config.videoFrameRate = 24;
    AddEvent({{"Film Rate", "30 frames per second (60i)"}, {"Video TC Out", "01:00:04:00"}});
    // 96 video frames against 120 audio frames at an audio step of 5 do not coincide.
    opening = {{"OK", "Invalid Film Transfer Rate for 24 Frame per second video."},
               {"No", "Video and Audio durations do not coincide."}};
    EditCodes([](frmTimeEdit& t) {
        EXPECT_EQ(t.Codes().steps.iVideoStep, 1);
        EXPECT_EQ(t.Codes().steps.iAudioStep, 5);
        t.UserActivate();
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
}

// A damaged event: each stored code its checks refuse is reported as the editor opens, and OK stores no
// blank mask in its place: a box the operator left alone keeps the stored text.
TEST_F(TimeEditTest, RefusedStoredCodesAreReportedAndKeptOnOK) {
    AddEvent({{"Video TC In", "1:2:3"},
              {"Footage", "00006+00"},
              {"KeyKode In", "12"},
              {"KeyKode out", "9999+99"},
              {"Ink Prefix In", "AB12"},
              {"Ink In", "abc"},
              {"Ink Prefix Out", "AB12"},
              {"Ink out", "0106+00"}});
    opening = {{"OK", "The event's Video TC In \"1:2:3\" is not a valid code."},
               {"OK", "The event's KeyKode In \"12\" is not a valid code."},
               {"OK", "Maximum frames can only be 15."},
               {"OK", "The event's Ink In \"abc\" is not a valid code."}};
    EditCodes(
        [](frmTimeEdit& t) {
            EXPECT_EQ(t.medVideoIn.Text(), "  :  :  :  ");
            EXPECT_EQ(t.medKKIn.Text(), "    +  ") << "a refused film code leaves its box as empty as a time code's";
            // Without a video In there is no duration to hold the other codes against: OK asks nothing
            // and calculates nothing.
            EXPECT_TRUE(t.btnOK.UserClick());
            EXPECT_FALSE(t.Loaded());
        },
        [](frmEventDetail& e) {
            EXPECT_EQ(e.lblVideoIn.Caption(), "1:2:3");
            EXPECT_EQ(e.lblKKIn.Caption(), "12");
        },
        true);
    const std::pair<const char*, const char*> stored[] = {
        {"Video TC In", "1:2:3"},   {"Video TC Out", "01:00:04:00"}, {"audio tc out", "02:00:04:00"},
        {"KeyKode In", "12"},       {"KeyKode out", "9999+99"},      {"Ink In", "abc"},
        {"Ink out", "0106+00"},     {"ABS Frames In", "1000"},       {"ABS Frames Out", "1096"},
        {"Footage", "00006+00"}};
    for (const auto& [field, value] : stored)
        EXPECT_EQ(Column(field), value) << field;
}

// An event whose video Out is not stored (an older or damaged file): the editor reports it and leaves its box
// empty, compares and calculates nothing against a video duration it does not have, and OK keeps the code
// missing, with the stored duration, frame count, Outs and frame counter.
TEST_F(TimeEditTest, AMissingStoredVideoCodeIsReportedAndStaysMissing) {
    AddEvent({{"Video TC Out", QVariant()},
              {"Video Duration", "00:00:04:00"},
              {"Video Frames", 120},
              {"Footage", "00006+00"}});
    opening = {{"OK", "The event's Video TC Out is missing."}};
    EditCodesOnScreen(
        [](test::WindowDriver& w, frmTimeEdit& t) {
            EXPECT_EQ(w.text("medVideoOut"), "  :  :  :  ");
            EXPECT_EQ(t.lblVTDuration.Caption(), "00:00:00:00") << "no length without an Out";
            w.click("btnOK");
        },
        [](frmEventDetail& e) { EXPECT_EQ(e.lblVideoOut.Caption(), ""); }, true);
    const std::pair<const char*, const char*> stored[] = {{"Video TC Out", "<null>"}, {"Video Duration", "00:00:04:00"},
                                                          {"Video Frames", "120"},    {"audio tc out", "02:00:04:00"},
                                                          {"KeyKode out", "0016+00"}, {"ABS Frames Out", "1096"},
                                                          {"Footage", "00006+00"}};
    for (const auto& [field, value] : stored)
        EXPECT_EQ(Column(field), value) << field;
}

// A row that opens off because the event lacks one of its codes: its boxes show the code the event has and leave
// the missing one empty, with no length made up from a zero; ticking Enable reports the missing code, and OK
// (confirming the row) calculates nothing from it and stores the present code as it was and the missing one as
// Null, a missing prefix too.
TEST_F(TimeEditTest, ARowTurnedOnKeepsItsStoredCodeAndReportsTheMissingOne) {
    struct Case {
        const char* name;
        QVariantMap stored;
        std::vector<std::pair<const char*, const char*>> shown; // box or label, text while the row is off
        const char* enable;
        const char* missing;
        const char* confirm;
        std::vector<std::pair<const char*, const char*>> columns; // after OK
    };
    const Case cases[] = {
        {"audio In",
         {{"audio tc In", QVariant()}, {"audio tc out", "02:00:14:20"}},
         {{"medAudioIn", "  :  :  :  "}, {"medAudioOut", "02:00:14:20"}, {"lblAudioDuration", "00:00:00:00"}},
         "chkAudioEnable",
         "The event's Audio TC In is missing.",
         "Do you really want to reenable Audio Time Codes?",
         {{"audio tc In", "<null>"}, {"audio tc out", "02:00:14:20"}}},
        {"KeyKode Out",
         {{"KeyKode In Prefix", "KJ231234"}, {"KeyKode In", "5770+00"}, {"KeyKode out", QVariant()}},
         {{"txtKKInPrefix", "KJ231234"}, {"medKKIn", "5770+00"}, {"medKKOut", "    +  "}, {"lblKKFF", ""}},
         "chkKKEnable",
         "The event's KeyKode Out is missing.",
         "Do you really want to reenable KeyKode?",
         {{"KeyKode In Prefix", "KJ231234"}, {"KeyKode In", "5770+00"}, {"KeyKode out", "<null>"}}},
        {"ink In with its prefix",
         {{"Ink Prefix Out", "AB12"}, {"Ink out", "0106+00"}},
         {{"txtInkOutPrefix", "AB12"}, {"medInkOut", "0106+00"}, {"medInkIn", "    +  "}, {"lblInkFF", ""}},
         "chkInkEnable",
         "The event's Ink In is missing.",
         "Do you really want to reenable Ink Numbers?",
         {{"Ink Prefix In", "<null>"}, {"Ink In", "<null>"}, {"Ink Prefix Out", "AB12"}, {"Ink out", "0106+00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnloadEventLogWindow();
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(c.stored);
        EditCodesOnScreen(
            [&](test::WindowDriver& w, frmTimeEdit& t) {
                for (const auto& [name, text] : c.shown) {
                    const controls::Control* control = t.Find(name);
                    ASSERT_NE(control, nullptr) << name;
                    const QString shown = control->kind() == controls::Kind::Label
                                              ? static_cast<const controls::Label*>(control)->Caption()
                                              : w.text(name);
                    EXPECT_EQ(shown, text) << name;
                }
                prompts.answerMsgDialog("OK", c.missing);
                w.click(c.enable);
                EXPECT_EQ(prompts.unanswered(), 0u) << "told as the row is turned on";
                prompts.answerMsgDialog("Yes", c.confirm);
                w.click("btnOK");
            },
            {}, true);
        for (const auto& [field, value] : c.columns)
            EXPECT_EQ(Column(field), value) << field;
    }
}

// A code typed into a box whose stored code was refused gives the row a position, not a movement: the
// frame counter stays as stored.
TEST_F(TimeEditTest, ACodeTypedForARefusedOneLeavesTheFrameCounter) {
    AddEvent({{"KeyKode In", "12"}});
    opening = {{"OK", "The event's KeyKode In \"12\" is not a valid code."}};
    EditCodesOnScreen(
        [](test::WindowDriver& w, frmTimeEdit&) {
            w.click("chkSync").click("medKKIn").type("0010+00").tab();
            w.click("btnOK");
        },
        [](frmEventDetail& e) {
            EXPECT_EQ(e.lblKKIn.Caption(), "0010+00");
            EXPECT_EQ(e.lABSFramesIn, 1000);
            EXPECT_EQ(e.lABSFramesOut, 1096);
        },
        true);
}

// What the editor finds as it opens, a stored code it refuses and the first activation's questions, is told
// once the editor is drawn, so that the operator sees the codes being asked about.
TEST_F(TimeEditTest, OpeningReportsAndQuestionsShowOverTheDrawnEditor) {
    AddEvent({{"KeyKode In", "12"}, {"Video TC Out", "01:00:04:03"}});
    opening = {{"OK", "The event's KeyKode In \"12\" is not a valid code."},
               {"No", "Video Out Point is not an A Frame."}};
    EditCodesOnScreen([](test::WindowDriver& w, frmTimeEdit&) { w.click("btnCancel"); });
    EXPECT_EQ(openingOverTheEditor, (std::vector<bool>{true, true}));
}

// Reports drawn over the editor and closed leave it active as it was, no new activation: the first activation's
// questions come once, after all the reports.
TEST_F(TimeEditTest, DrawnOpeningReportsLeaveTheFirstActivationsQuestions) {
    AddEvent({{"audio tc In", "2:0"}, {"KeyKode In", "12"}, {"Video TC Out", "01:00:04:03"}});
    opening = {{"OK", "The event's Audio TC In \"2:0\" is not a valid code."},
               {"OK", "The event's KeyKode In \"12\" is not a valid code."},
               {"No", "Video Out Point is not an A Frame."}};
    openingDrawn = true;
    EditCodesOnScreen([](test::WindowDriver& w, frmTimeEdit&) { w.click("btnCancel"); });
    EXPECT_EQ(openingOverTheEditor, (std::vector<bool>{true, true, true}));
}

// "+" typed where the separator stands is the separator; "+" and "-" step the point when they replace
// the whole box or follow its last place.
TEST_F(TimeEditTest, PlusAtTheSeparatorsPlaceIsTheSeparator) {
    AddEvent();
    EditCodesOnScreen([](test::WindowDriver& w, frmTimeEdit& t) {
        w.click("chkSync");
        w.click("medKKIn").key(Qt::Key_Home).type("0011+05").tab();
        EXPECT_EQ(w.text("medKKIn"), "0011+05");
        EXPECT_EQ(t.lblKKFramesIn.Caption(), "181");
        w.backTab();
        EXPECT_EQ(w.selectedText("medKKIn"), "0011+05");
        w.type("+");
        EXPECT_EQ(w.text("medKKIn"), "0011+09") << "one step of 4 frames";
        w.key(Qt::Key_End).type("-");
        EXPECT_EQ(w.text("medKKIn"), "0011+05");
        w.click("btnCancel");
    });
}

TEST_F(TimeEditTest, TabFollowsTheRows) {
    AddEvent();
    EditCodesOnScreen([](test::WindowDriver& w, frmTimeEdit&) {
        w.click("chkSync").click("medVideoIn");
        QStringList seen;
        for (int i = 0; i < 27; ++i)
            seen << w.tab().focused();
        // The ink row is off (the event has no ink numbers): its boxes and slide buttons take no focus.
        const QStringList rows{"medVideoOut", "chkDrop_0",      "btnAdjust_4",   "btnAdjust_5",         "medAudioIn",
                               "medAudioOut", "chkDrop_1",      "btnAdjust_6",   "btnAdjust_7",         "chkAudioEnable",
                               "txtKKInPrefix", "medKKIn",      "txtKKOutPrefix", "medKKOut",           "btnAdjust_8",
                               "btnAdjust_9", "chkKKEnable",    "chkInkEnable",  "btnOK",               "btnCancel",
                               "chkSync",     "chkShowCalculations", "btnAdjust_0", "btnAdjust_1",      "btnAdjust_2",
                               "btnAdjust_3", "medVideoIn"};
        EXPECT_EQ(seen, rows);
        w.click("btnCancel");
    });
}

} // namespace
} // namespace strovel

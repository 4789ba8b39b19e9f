/*
 * Drives the event editor as an operator would and checks what ends up in the [Events] table. A
 * test stores rows, opens the log, queues a callback that acts on the form, and only then calls
 * the log method or clicks the button that shows the editor. The callback has to be queued first
 * because that call is the one that runs it. Message boxes work the same way: their answers are
 * queued ahead of the click that asks. Stored values are read back afterwards through Column.
 */
#include "events_fixture.h"

#include "platform/controls/view.h"
#include "support/scoped_locale.h"
#include "support/window_driver.h"

#include <QLabel>

namespace strovel {
namespace {

class EventEditorTest : public test::EventsTest {
protected:
    // Two rolls give the log's list three entries: ALL at 0, VT01 at 1 and VT02 at 2. The sort
    // column is written here because the log reads it as it opens; 28 is the column headed "ID ".
    EventEditorTest() {
        AddRoll("    VT01");
        AddRoll("    VT02");
        AddPlaceholders();
        WriteIni("Desktop", "EventSortOrderColumn", "28", gsUserIniFile);
    }
};

TEST_F(EventEditorTest, NewEventContinuesTheCurrentOne) {
    AddEventRow({{"Event Number", 12},
                 {"Take", "3"},
                 {"Scene", "4A"},
                 {"VT Roll", "    GONE"},
                 {"Video TC In", "01:00:00:00"},
                 {"Video TC Out", "01:00:10:00"},
                 {"Sound Roll", "S1"},
                 {"Audio Tracks", "24"},
                 {"Red Slope", "1.2000"},
                 {"ABS Frames In", 10},
                 {"ABS Frames Out", 250}});
    SetLastRoll(2);
    config.captureKeyKode = true;
    // The stored event has no film gauge, so the gauge the editor shows further down can only come
    // from this configuration.
    config.filmGauge = "35 mm 4 perf";
    frmEvents& log = OpenLog();
    gdbProject.Execute("UPDATE [Events] SET [VT Roll] = '    GONE'");
    // The event's roll is not in the list, so only entry 0, ALL, brings the event into the log's
    // rows, where AddEvent can continue from it.
    log.cmbVTRoll.SetListIndex(0);
    Editor([](frmEventDetail& e) {
        // The event number goes from 12 to 13 and the take from "3" to "4", while the scene is
        // carried over as it is.
        EXPECT_EQ(e.txtField(0).Text(), "13");
        EXPECT_EQ(e.txtField(5).Text(), "4");
        EXPECT_EQ(e.txtField(4).Text(), "4A");
        // The new event begins where the last one ended: the stored Out, 01:00:10:00, becomes both
        // its In and its Out, and the old In is dropped.
        EXPECT_EQ(e.lblVideoIn.Caption(), "01:00:10:00");
        EXPECT_EQ(e.lblVideoOut.Caption(), "01:00:10:00");
        EXPECT_EQ(e.lblKKIn.Caption(), "0000+00");
        EXPECT_EQ(e.lblRedSlope.Caption(), "1.2000");
        EXPECT_EQ(e.cmbField(2).Text(), "    VT01"); // a roll no longer listed: the first, as the log shows all
        EXPECT_EQ(e.cmbFilmGauge.Text(), "35 mm 4 perf");
        // The stored "24" is a list of track digits, 2 and 4, and not the number 24. Box 2 is
        // therefore ticked and box 3 is not.
        EXPECT_EQ(e.chkATrack(2).Value(), controls::vbChecked);
        EXPECT_EQ(e.chkATrack(3).Value(), controls::vbUnchecked);
        // Unlike the video codes, the frame counts are taken over in their own places: 10 stays In
        // and 250 stays Out.
        EXPECT_EQ(e.lABSFramesIn, 10);
        EXPECT_EQ(e.lABSFramesOut, 250);
        EXPECT_TRUE(e.btnCancel.UserClick());
    });
    log.AddEvent();
    // Cancel has to leave gbDetailOK false, and the event number read back is still 12, not the 13
    // that the editor proposed.
    EXPECT_FALSE(gbDetailOK);
    EXPECT_EQ(Column("Event Number"), "12");
}

// All checks run in one showing of the editor. A refused OK leaves it visible, so each step
// corrects the field that was refused and goes on to the next check, until the last OK closes it.
TEST_F(EventEditorTest, ChecksBeforeSaving) {
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}, {"Camera Roll", "A001"}, {"Sound Roll", "S1"}});
    frmEvents& log = OpenLog();
    // WILD and MOS together are refused by OK and by Edit Codes.
    Editor([&](frmEventDetail& e) {
        e.txtField(12).SetText("wild");
        e.txtField(9).SetText("mos");
        prompts.answerMsgDialog("OK", "An event cannot be WILD and MOS.");
        EXPECT_TRUE(e.btnOK.UserClick());
        // Edit Codes words its refusal with "both" and OK does not, so the expected text also
        // tells which of the two buttons asked.
        prompts.answerMsgDialog("OK", "An event cannot be both WILD and MOS.");
        EXPECT_TRUE(e.btnTimeAdjust.UserClick());
        EXPECT_TRUE(e.Visible());
        // MOS alone asks; No keeps the editor open with the KeyKode heading as it was.
        e.txtField(12).SetText("A001");
        prompts.answerMsgDialog("No", "You have set the Sound Roll to MOS.");
        EXPECT_TRUE(e.btnOK.UserClick());
        EXPECT_TRUE(e.Visible());
        // A changed film gauge asks for revalidation; Yes opens the code editor, which accepts.
        e.txtField(9).SetText("S1");
        // Picking another entry makes the combo box differ from sOldFilmGauge, and that difference
        // is what brings up the question.
        e.cmbFilmGauge.SetListIndex(1);
        prompts.answerMsgDialog("Yes", "Film Gauge or Film Rate has been modified.");
        // The handler does what an accepted code editor leaves behind. It brings sOldFilmGauge up
        // to date, so the later clicks on OK do not ask about the gauge again, and it writes a
        // video Out that the test looks for in the table at the end.
        prompts.answerWindow("frmTimeEdit", [&e](ModalWindow&) {
            e.sOldFilmGauge = e.cmbFilmGauge.Text();
            e.lblVideoOut.SetCaption("01:00:00:10");
            return 0;
        });
        EXPECT_TRUE(e.btnOK.UserClick());
        // Accepting the codes does not save the event: the editor stays open and needs another OK.
        EXPECT_TRUE(e.Visible());
        // A date that is none is refused with the focus in its box.
        e.txtField(3).SetText("abc");
        prompts.answerMsgDialog("OK", "\"abc\" is not a valid date.");
        EXPECT_TRUE(e.btnOK.UserClick());
        EXPECT_TRUE(e.Visible());
        // An empty date box is valid, so this OK passes every check and closes the editor.
        e.txtField(3).SetText("");
        EXPECT_TRUE(e.btnOK.UserClick());
        EXPECT_FALSE(e.Visible());
    });
    log.EditEvent();
    EXPECT_EQ(Column("Video TC Out"), "01:00:00:10");
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// A date typed with separators and a two-digit year is stored as read in the system's short date order, or
// refused; never read in another order.
TEST_F(EventEditorTest, TypedDatesAreReadInTheShortDateOrder) {
    // Neither of these two dates is typed over in the cases below. The production date has a time
    // of day, so a round trip through a plain date would lose the 14:07:09 and show up.
    AddEventRow({{"Event Number", 1},
                 {"VT Roll", "    VT01"},
                 {"Camera Roll", "A001"},
                 {"Sound Roll", "S1"},
                 {"Loaded", QDateTime(QDate(2025, 1, 2), QTime(0, 0))},
                 {"Production Date", QDateTime(QDate(2024, 12, 16), QTime(14, 7, 9))}});
    frmEvents& log = OpenLog();
    // The cases share one row and depend on their order, since a refused date leaves the one
    // stored by the case before. "5/4/24" is 5 April under en_GB, and the two refusals after it
    // still expect 2024-04-05. "01-31-12" is refused under sv_SE because, read year first, its
    // month would be 31.
    const struct {
        const char* locale;
        const char* typed;
        bool refused;
        const char* stored; // [Print Date] afterwards
    } cases[] = {
        {"sv_SE", "26-12-01", false, "2026-12-01T00:00:00.000"}, {"C", "24-05-04", false, "2024-05-04T00:00:00.000"},
        {"en_GB", "5/4/24", false, "2024-04-05T00:00:00.000"},   {"sv_SE", "01-31-12", true, "2024-04-05T00:00:00.000"},
        {"C", "12-31-24", true, "2024-04-05T00:00:00.000"},
        // The locale's own form, blanks and a closing dot: the stored date shown passes OK with the one typed.
        {"ko_KR", "2026. 12. 1.", false, "2026-12-01T00:00:00.000"},
        {"ko_KR", "2026. 13. 1.", true, "2026-12-01T00:00:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        // The locale is set before the editor opens, so the stored dates are shown, and read again
        // on OK, in the same order as the typed one.
        test::ScopedLocale locale(c.locale);
        Editor([&](frmEventDetail& e) {
            e.txtField(1).SetText(c.typed);
            if (c.refused) prompts.answerMsgDialog("OK", QString("\"%1\" is not a valid date.").arg(c.typed));
            EXPECT_TRUE(e.btnOK.UserClick());
            EXPECT_EQ(e.Visible(), c.refused);
            // A refused date keeps the editor open, so Cancel has to close it before the table can
            // be checked.
            if (c.refused) {
                EXPECT_TRUE(e.btnCancel.UserClick());
            }
        });
        log.EditEvent();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(Column("Print Date"), QString(c.stored));
        EXPECT_EQ(Column("Loaded") + " " + Column("Production Date"),
                  "2025-01-02T00:00:00.000 2024-12-16T14:07:09.000");
    }
}

TEST_F(EventEditorTest, FocusRulesForRollsAndTracks) {
    AddEventRow({{"Event Number", 1},
                 {"VT Roll", "    VT01"},
                 {"Sound Roll", "mos"},
                 {"audio tc In", "01:00:00:00"},
                 {"audio tc out", "01:00:01:00"},
                 {"Audio TC Drop", false}});
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& e) {
        // The roll is stored as "mos" in lower case and still counts as MOS, so the four track
        // boxes are clear and disabled from the start.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_FALSE(e.chkATrack(i).Enabled());
            EXPECT_EQ(e.chkATrack(i).Value(), controls::vbUnchecked);
        }
        // The audio label stays enabled despite the MOS roll; this event has audio codes stored.
        EXPECT_TRUE(e.lblAudio.Enabled());
        // The rules run when the focus leaves a box, so each step enters the box, sets its text
        // and then moves the focus elsewhere. Without the last move the text would stay "wild" and
        // the KeyKode labels would stay enabled.
        e.txtField(12).SetFocus();
        e.txtField(12).SetText("wild");
        e.txtField(9).SetFocus();
        EXPECT_EQ(e.txtField(12).Text(), "WILD");
        EXPECT_FALSE(e.lblKeyKode.Enabled());
        EXPECT_FALSE(e.lblKKIn.Enabled());
        e.txtField(9).SetText("s2");
        e.txtField(8).SetFocus();
        EXPECT_EQ(e.txtField(9).Text(), "S2");
        EXPECT_TRUE(e.lblAudio.Enabled());
        EXPECT_TRUE(e.chkATrack(1).Enabled());
        // Upper case is a rule of single boxes: 9 and 12 are converted on leaving, 8 is not.
        e.txtField(8).SetText("lower case stays");
        e.txtField(9).SetFocus();
        EXPECT_EQ(e.txtField(8).Text(), "lower case stays");
    });
    log.EditEvent();
}

// OK stores what the operator left alone as it was stored: code columns the event opened without (one of their
// codes missing) are neither cleared nor filled, an empty load and a missing video Out stay Null, the stored
// duration stays. Audio the operator turns off by answering the MOS question is cleared.
TEST_F(EventEditorTest, OKKeepsWhatTheOperatorLeftAlone) {
    // One map serves as the stored row and as the expected result. It has gaps on purpose: video
    // and audio have an In without an Out, KeyKode has no In prefix, and ink has no Out number.
    const QVariantMap stored{{"Event Number", 1},
                             {"VT Roll", "    VT01"},
                             {"Sound Roll", "S1"},
                             {"Camera Roll", "A001"},
                             {"Load", QVariant()},
                             {"Video TC In", "01:00:00:00"},
                             {"Video TC Out", QVariant()},
                             {"Video Duration", "00:00:10:00"},
                             {"Video Frames", 300},
                             {"audio tc In", "01:01:06:20"},
                             {"Audio TC Drop", false},
                             {"KeyKode In", "0010+00"},
                             {"KeyKode Out Prefix", "KJ231234"},
                             {"KeyKode out", "0016+00"},
                             {"Perf In", "1"},
                             {"Film Gauge", "35 mm 4 perf"},
                             {"Film Rate", "24 frames per second (60i)"},
                             {"Ink Prefix In", "AB12"},
                             {"Ink In", "0100+00"},
                             {"Ink Prefix Out", "AB12"}};
    AddEventRow(stored);
    frmEvents& log = OpenLog();
    // The changed map names only the columns that should differ from the stored row; an empty one
    // means that OK must alter nothing.
    struct Case {
        const char* name;
        std::function<void(test::WindowDriver&)> operate;
        QVariantMap changed;
    };
    // Both cases edit the same row, so "OK alone" has to run first. After the MOS case the audio
    // In is Null and the unchanged row could no longer be expected.
    const Case cases[] = {
        {"OK alone", [](test::WindowDriver& d) { d.click("btnOK"); }, {}},
        {"MOS",
         [this](test::WindowDriver& d) {
             prompts.answerMsgDialog("Yes", "You have set the Sound Roll to MOS.");
             // End and two Backspaces remove the stored "S1" before the new text is typed. It is
             // typed as "mos" and stored as "MOS".
             d.click("txtField_9").key(Qt::Key_End).key(Qt::Key_Backspace).key(Qt::Key_Backspace).type("mos");
             d.click("btnOK");
         },
         {{"Sound Roll", "MOS"}, {"audio tc In", QVariant()}}}};
    test::OnScreen screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.answerWindow("frmEventDetail",
                             [&c](ModalWindow& window) { return test::DriveModal(window, c.operate); });
        log.EditEvent();
        EXPECT_TRUE(gbDetailOK);
        QVariantMap want = stored;
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
            want[it.key()] = it.value();
        // Column gives "<null>" for a Null field, so a column wrongly filled with an empty text is
        // told apart from one left Null.
        for (auto it = want.begin(); it != want.end(); ++it)
            EXPECT_EQ(Column(it.key()), it.value().isNull() ? "<null>" : it.value().toString()) << it.key().toStdString();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}

TEST_F(EventEditorTest, ViewOnlyEditor) {
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}});
    // With another owner than the user the log opens view only, and the editor takes this over
    // from it. The owner has to be set before OpenLog.
    gsProjectOwner = "BOB";
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& e) {
        EXPECT_EQ(e.Caption(), "View Events (Read Only)");
        EXPECT_FALSE(e.btnOK.Enabled());
        EXPECT_FALSE(e.btnCDLAdjust.Enabled());
        // The text boxes stay enabled in a read-only editor; what prevents a change from being
        // stored is the disabled OK button.
        EXPECT_TRUE(e.txtField(4).Enabled());
        EXPECT_TRUE(e.PressEscape());
    });
    EXPECT_TRUE(log.btnEdit.UserClick());
}

TEST_F(EventEditorTest, ColourDecisionEditorWritesTheLabels) {
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}});
    frmEvents& log = OpenLog();
    Editor([&](frmEventDetail& e) {
        // The colour window opens from inside the editor, so its answer is queued while the editor
        // is showing. It only changes a label, and the editor's own OK then stores that caption.
        prompts.answerWindow("frmCDLEdit", [&e](ModalWindow&) {
            e.lblSaturation.SetCaption("0.5000");
            return 0;
        });
        EXPECT_TRUE(e.btnCDLAdjust.UserClick());
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    log.EditEvent();
    EXPECT_EQ(Column("Saturation"), "0.5000");
}

// The event's tag and codes are its data: the drawn editor and the log show an "&" in them as it stands.
TEST_F(EventEditorTest, TheEventsTagAndCodesShowTheirAmpersands) {
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}, {"Tag", "R&D1"}, {"Red Slope", "1.2000"}});
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& e) {
        controls::FormView view(e, true);
        EXPECT_EQ(view.find<QLabel>("lblTag")->text(), "R&D1");
        // The captions are set after the view was built, so this also checks that a later change
        // reaches the drawn label unaltered.
        for (controls::Label* label : {&e.lblKKInPrefix, &e.lblInkOut, &e.lblRedSlope, &e.lblID}) {
            label->SetCaption("K&J");
            EXPECT_EQ(view.find<QLabel>(label->objectName())->text(), "K&J") << label->objectName().toStdString();
        }
        // Cancel keeps the "K&J" captions out of the table.
        EXPECT_TRUE(e.btnCancel.UserClick());
    });
    log.EditEvent();
    // The event log's pending event shows its codes the same way.
    controls::FormView view(log, true);
    for (controls::Label* label : {&log.lblVideoTC, &log.lblAudioTC, &log.lblKeyKode, &log.lblInk}) {
        label->SetCaption("K&J");
        EXPECT_EQ(view.find<QLabel>(label->objectName())->text(), "K&J") << label->objectName().toStdString();
    }
}

} // namespace
} // namespace strovel

/*
 * Checks what the event editor stores when events are added, edited singly or edited as a group. A
 * test queues a script for the editor, and an answer for any message that OK will raise, then
 * starts the edit from the log and reads the stored columns back. The cases cover typed numbers,
 * derived durations and tags, values carried on from the preceding event, and stores that are
 * refused or declined. Placeholder rows in [Dummy Events] supply the tags of new events, so
 * several tests compare that table as well.
 */
#include "events_fixture.h"

namespace strovel {
namespace {

// Starts with one roll, chosen in the log, and two placeholders on that roll; the event table is
// left for each test to fill.
class SaveEventTest : public test::EventsTest {
protected:
    SaveEventTest() {
        AddRoll("    VT01");
        AddPlaceholders("    VT01");
        SetLastRoll(1);
        WriteIni("Desktop", "EventSortOrderColumn", "28", gsUserIniFile);
    }
    // Checks only that the click was taken, not that anything was stored: the refused store below
    // passes through here too.
    static void OK(frmEventDetail& editor) { EXPECT_TRUE(editor.btnOK.UserClick()); }
};

// Text without a usable positive number gives 1, and "7abc" gives its leading 7. Halves round to
// the even number, so 12.5 becomes 12 and 13.5 becomes 14.
TEST_F(SaveEventTest, EventNumbersAsTyped) {
    AddEventRow({{"Event Number", 5}, {"VT Roll", "    VT01"}});
    frmEvents& log = OpenLog();
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"0", "1"},    {"", "1"},      {"abc", "1"},   {"-4", "1"},
                 {"7abc", "7"}, {"12.5", "12"}, {"13.5", "14"}, {"99999", "1"}};
    // All cases edit the same row, so each starts from the number the one before it stored. That
    // is how 99999 is seen to store 1 despite its message: the row held 14 until then.
    for (const auto& c : cases) {
        Editor([&](frmEventDetail& editor) {
            EXPECT_EQ(editor.Caption(), "Edit Event");
            editor.txtField(0).SetText(c.typed);
            OK(editor);
        });
        // Only this case raises the message, so only this case queues an answer.
        if (QString(c.typed) == "99999") prompts.answerMsgDialog("OK", "Unexpected error saving event.");
        log.EditEvent();
        EXPECT_EQ(Column("Event Number"), c.stored) << c.typed;
    }
    // The editor stops the timer while it is open; after all the edits, including the one with the
    // error, it must be running again.
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
}

TEST_F(SaveEventTest, NewEventTakesThePlaceholderTagAndStoresCodesAndTracks) {
    config.videoFrameRate = 25;
    config.captureKeyKode = true;
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Add Event");
        EXPECT_FALSE(frmMDI().Timer1.Enabled());
        editor.txtField(0).SetText("1");
        editor.cmbField(2).SetListIndex(0);
        // The codes cross midnight: one second before it and one after make 00:00:02:00, which is
        // 50 frames at the 25 set above.
        editor.lblVideoIn.SetCaption("23:59:59:00");
        editor.lblVideoOut.SetCaption("00:00:01:00");
        for (int track : {1, 3, 4})
            editor.chkATrack(track).SetValue(controls::vbChecked);
        // A perforation of 0 is stored as an empty string, not as null, while 2 is stored as "2";
        // joined with a slash they read "/2".
        editor.iKKPerfIn = 0;
        editor.iKKPerfOut = 2;
        // Only the last eight characters are stored, so 123456789+00 becomes 56789+00.
        editor.sFootage = "123456789+00";
        editor.lABSFramesIn = 100;
        OK(editor);
    });
    log.AddEvent();
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
    EXPECT_EQ(Column("Tag"), "1A2B0001");
    EXPECT_EQ(Column("Video Duration"), "00:00:02:00");
    EXPECT_EQ(Column("Video Frames"), "50");
    // The checked track numbers are written one after another, so tracks 1, 3 and 4 give "134".
    EXPECT_EQ(Column("Audio Tracks"), "134");
    EXPECT_EQ(Column("Perf In") + "/" + Column("Perf Out"), "/2");
    // KeyKode capture is on, so the untouched prefix is stored as zeros. Audio capture was not
    // turned on, and its code stays null.
    EXPECT_EQ(Column("KeyKode In Prefix"), "00000000");
    EXPECT_EQ(Column("audio tc In"), "<null>");
    EXPECT_EQ(Column("Footage"), "56789+00");
    EXPECT_EQ(Column("ABS Frames In"), "100");
    EXPECT_EQ(Column("VT Roll"), "    VT01");
    EXPECT_EQ(log.Events()["Tag"].toString(), "1A2B0001"); // the new event is current
    // The used placeholder is renewed with its own Event ID in hex.
    EXPECT_EQ(Column("Tag", "Dummy Events"), "1A2B0002|1A2B0003");
    EXPECT_EQ(Column("Comments", "Dummy Events"), "Dummy Placeholder|Dummy Placeholder");

    // WILD clears the film values.
    prompts.answerWindow("frmEventDetail", [](ModalWindow& window) {
        auto& editor = static_cast<frmEventDetail&>(*controls::FormOfModalWindow(window));
        // Lower case counts as WILD too. The question comes up while OK is being handled, so its
        // answer is queued before AddEvent is called.
        editor.txtField(12).SetText("wild");
        OK(editor);
        return 0;
    });
    prompts.answerMsgDialog("Yes", "You have set the Camera Roll to WILD.");
    log.AddEvent();
    EXPECT_EQ(Column("Footage"), "56789+00|<null>");
    EXPECT_EQ(Column("ABS Frames In"), "100|<null>");
    // Even the zeros that a new event would get by default are left out, while the first event
    // keeps its values.
    EXPECT_EQ(Column("KeyKode In Prefix"), "00000000|<null>");
}

// "+" and OK store a new event whether the log is empty (the editor's initial codes) or stands on a
// captured event (its Out codes as both In and Out), for every film gauge, with and without drop frame.
TEST_F(SaveEventTest, AddingToAnEmptyLogAndAfterACapturedEvent) {
    config.captureAudio = config.captureKeyKode = config.captureInk = true;
    config.videoMode = "NTSC";
    config.filmRate = "24 frames per second (60i)";
    QStringList gauges;
    for (auto rs = gdbSystem.OpenRecordset("SELECT [Description] FROM [Film Gauge] WHERE [Ignore] = FALSE",
                                           dao::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        gauges << rs["Description"].toString();
    // Without this check an empty gauge list would let the loops below pass without testing
    // anything.
    ASSERT_GE(gauges.size(), 9);
    // Opens the log afresh each time, so that it reads the gauge just put in `config`, and unloads
    // it again for the next round.
    auto addWithPlus = [&] {
        frmEvents& log = OpenLog();
        // [Event ID] is never blank, so an empty string here means there are no rows, and then
        // there is no last row to move to.
        if (!Column("Event ID").isEmpty()) log.dbEvents.MoveLast();
        Editor(OK);
        int16_t plus = '+';
        log.tdgEvents.UserKeyPress(plus);
        EXPECT_TRUE(gbDetailOK);
        UnloadEventLogWindow();
    };
    for (const QString& gauge : gauges)
        for (bool drop : {false, true}) {
            SCOPED_TRACE((gauge + (drop ? " drop frame" : "")).toStdString());
            // Drop-frame codes are written with ";" separators.
            auto tc = [drop](QString code) { return drop ? code.replace(':', ';') : code; };
            config.filmGauge = gauge;
            gdbProject.Execute("DELETE FROM [Events]");
            addWithPlus();
            EXPECT_EQ(Column("Event Number"), "1");
            // With no event to continue from, the codes are zeros written with ":" in the
            // drop-frame round too.
            EXPECT_EQ(Column("Video TC In") + "/" + Column("audio tc out"), "00:00:00:00/00:00:00:00");
            EXPECT_EQ(Column("KeyKode In Prefix") + "/" + Column("KeyKode out"), "00000000/0000+00");
            EXPECT_EQ(Column("Ink Prefix In") + "/" + Column("Ink Prefix Out") + "/" + Column("Ink In"),
                      "00000000/00000000/0000+00");
            EXPECT_EQ(Column("Film Gauge") + "/" + Column("Film Rate"), gauge + "/" + config.filmRate);

            // An event as capture stores it, then the next one.
            gdbProject.Execute("DELETE FROM [Events]");
            // The Out codes differ from the In codes throughout, so the checks below can tell
            // which of the two the new event took over.
            AddEventRow({{"Event Number", 5},
                         {"VT Roll", "    VT01"},
                         {"Tag", "1A2B0000"},
                         {"Take", "1"},
                         {"Video TC In", tc("01:00:00:00")},
                         {"Video TC Out", tc("01:00:10:02")},
                         {"Video TC Drop", drop},
                         {"Video Duration", tc("00:00:10:02")},
                         {"audio tc In", tc("02:00:00:00")},
                         {"audio tc out", tc("02:00:10:02")},
                         {"Audio TC Drop", drop},
                         {"KeyKode In Prefix", "KJ123456"},
                         {"KeyKode In", "0001+00"},
                         {"KeyKode Out Prefix", "KJ123456"},
                         {"KeyKode out", "0016+00"},
                         {"Perf In", "1"},
                         {"Perf Out", "3"},
                         {"Ink Prefix In", "AB1 "},
                         {"Ink In", "0001+00"},
                         {"Ink Prefix Out", "AB1 "},
                         {"Ink out", "0016+00"},
                         {"Ink Perf In", "1"},
                         {"Ink Perf Out", ""},
                         {"ABS Frames In", 16},
                         {"ABS Frames Out", 256},
                         {"Footage", "00015+00"},
                         {"Film Gauge", gauge},
                         {"Film Rate", config.filmRate}});
            addWithPlus();
            EXPECT_EQ(Column("Event Number"), "5|6");
            // `tc` converts the whole joined string; the "|" between the rows is not affected. The
            // new event starts at 01:00:10:02, where the captured one ended.
            EXPECT_EQ(Column("Video TC In"), tc("01:00:00:00|01:00:10:02"));
            EXPECT_EQ(Column("Video TC Drop"), drop ? "true|true" : "false|false");
            // In and Out of the new event are the same code, so its duration is zero, written with
            // the separators of the round.
            EXPECT_EQ(Column("Video Duration"), tc("00:00:10:02|00:00:00:00"));
            EXPECT_EQ(Column("audio tc In"), tc("02:00:00:00|02:00:10:02"));
            EXPECT_EQ(Column("KeyKode In Prefix") + "/" + Column("KeyKode In"), "KJ123456|KJ123456/0001+00|0016+00");
            EXPECT_EQ(Column("Ink Prefix In") + "/" + Column("Ink In"), "AB1 |AB1 /0001+00|0016+00");
            // The footage is carried over from the captured event as it stands.
            EXPECT_EQ(Column("Footage"), "00015+00|00015+00");
            EXPECT_EQ(Column("Film Gauge"), gauge + "|" + gauge);
        }
}

// A malformed stored video code (a damaged or older file) gives no duration: OK keeps the stored
// duration and frame count, and the code itself as it stands.
TEST_F(SaveEventTest, AMalformedVideoCodeKeepsTheStoredDuration) {
    // At 30 frames per second the stored ten seconds and 300 frames agree with each other, so any
    // change to either would come from the save.
    config.videoFrameRate = 30;
    AddEventRow({{"Event Number", 1},
                 {"VT Roll", "    VT01"},
                 {"Video TC In", "1:2:3"},
                 {"Video TC Out", "01:00:10:00"},
                 {"Video Duration", "00:00:10:00"},
                 {"Video Frames", 300}});
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& editor) { OK(editor); });
    log.EditEvent();
    EXPECT_EQ(Column("Video TC In"), "1:2:3");
    EXPECT_EQ(Column("Video Duration"), "00:00:10:00");
    EXPECT_EQ(Column("Video Frames"), "300");
}

TEST_F(SaveEventTest, TagsByHardware) {
    // A row without time codes among the two highest is a placeholder: opening the log renews its tag
    // from its Event ID (69999 gives 116F). Event ID 70000 gives the four characters 1170.
    gdbProject.Execute("INSERT INTO [Dummy Events] ([Event ID], [Tag]) VALUES (69999, 'ZZZZ')");
    frmEvents& log = OpenLog();
    auto add = [&] {
        Editor(OK);
        log.AddEvent();
    };
    add();
    // The event took the tag of the lowest placeholder, 1A2B0001. That row is gone, and a new one
    // with ID 70000 has been added at the end.
    EXPECT_EQ(Column("Tag", "Dummy Events"), "1A2B0002|1A2B116F|1A2B1170");
    // With 4096 here the new event gets no tag, and no placeholder is used up.
    gaHardwareID[0] = 4096;
    add();
    EXPECT_EQ(Column("Tag"), "1A2B0001|<null>");
    EXPECT_EQ(Column("Tag", "Dummy Events"), "1A2B0002|1A2B116F|1A2B1170");
    // With this value and `prodMetaData` set together, an event takes the first placeholder's tag
    // but leaves the placeholder in place. Two adds therefore both get 1A2B0002.
    gaHardwareID[0] = 0x4100;
    config.prodMetaData = true;
    add();
    add();
    EXPECT_EQ(Column("Tag"), "1A2B0001|<null>|1A2B0002|1A2B0002");
    EXPECT_EQ(Column("Tag", "Dummy Events"), "1A2B0002|1A2B116F|1A2B1170");
}

// The checks after OK run inside the script, while the editor is still up; the helper hides it
// afterwards, which lets AddEvent return.
TEST_F(SaveEventTest, RefusedStoreKeepsTheEditorOpenAndStoresNothing) {
    frmEvents& log = OpenLog();
    Editor([](frmEventDetail& editor) {
        editor.txtField(13).SetText(QString(300, 'x')); // longer than [Comments]
        OK(editor);
        EXPECT_TRUE(editor.Visible());
        EXPECT_EQ(editor.txtField(13).Text().size(), 300);
        EXPECT_FALSE(gbDetailOK);
    });
    prompts.answerMsgDialog("OK", "Unexpected error saving event.");
    log.AddEvent();
    EXPECT_EQ(Column("Event ID"), "");
    // The placeholders are unchanged, so a refused store does not use up a tag.
    EXPECT_EQ(Column("Tag", "Dummy Events"), "1A2B0001|1A2B0002");
}

TEST_F(SaveEventTest, GroupEditWritesOnlyFieldsThatHoldData) {
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}, {"Take", "1"}, {"Scene", "A"}, {"Audio Tracks", "12"}});
    AddEventRow({{"Event Number", 2}, {"VT Roll", "    VT01"}, {"Take", "2"}, {"Scene", "B"}, {"Audio Tracks", "3"}});
    frmEvents& log = OpenLog();
    // Selecting two rows turns EditEvent into a group edit. The event number and the time
    // adjustment are disabled for it.
    log.tdgEvents.UserSetSelection({0, 1});
    Editor([](frmEventDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Group Edit Event");
        EXPECT_FALSE(editor.txtField(0).Enabled());
        EXPECT_FALSE(editor.btnTimeAdjust.Enabled());
        EXPECT_EQ(editor.txtField(4).Text(), "");
        editor.txtField(5).SetText(" 3 ");
        editor.txtField(6).SetText("   ");
        OK(editor);
    });
    prompts.answerMsgDialog("No", "All selected records will be updated");
    log.EditEvent();
    // Answering No leaves both rows as they were. The selection also survives, so the second edit
    // reaches both rows without selecting them again.
    EXPECT_EQ(Column("Take"), "1|2");
    Editor([](frmEventDetail& editor) {
        editor.txtField(5).SetText(" 3 ");
        OK(editor);
    });
    prompts.answerMsgDialog("Yes", "All selected records will be updated");
    log.EditEvent();
    // The typed value goes into both rows with its spaces kept. Fields left blank in the editor
    // keep each row's own value, such as scenes A and B.
    EXPECT_EQ(Column("Take"), " 3 | 3 ");
    EXPECT_EQ(Column("Scene"), "A|B");
    EXPECT_EQ(Column("Audio Tracks"), "12|3");
}

} // namespace
} // namespace strovel

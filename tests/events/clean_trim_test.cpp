/*
 * Checks how an event's end is moved to a given length and how a whole roll is cleaned of gaps and
 * overlaps with it. A trim works from the In point and a number of video frames, and carries the
 * new length over to film frames, footage, audio time code, KeyKode and ink. The tests write rows
 * into the project, open the log, run the trim or the walk and read the columns back. Cleaning and
 * the removal of comments both need a chosen roll.
 */
#include "codeedit/perf_cycle.h"
#include "events/frmcleanlist.h"

#include "events_fixture.h"

#include <sqlite3.h>

namespace strovel {
namespace {

// Starts with one roll, set as the last one used. Its name is stored with four leading blanks,
// while the messages show it without them.
class CleanTrimTest : public test::EventsTest {
protected:
    CleanTrimTest() {
        AddRoll("    VT01");
        SetLastRoll(1);
        WriteIni("Desktop", "EventSortOrderColumn", "28", gsUserIniFile);
    }
    // Trims the only event of the roll and returns the fields asked for, joined with "|".
    QString Trim(const QVariantMap& event, int32_t duration, const QStringList& fields) {
        QVariantMap row = event;
        row["VT Roll"] = "    VT01";
        AddEventRow(row);
        frmEvents& log = OpenLog();
        log.dbEvents.MoveFirst();
        log.TrimEvent(duration);
        QStringList values;
        for (const QString& field : fields)
            values << Column(field);
        // Emptied so that the next call again finds a single event: MoveFirst then lands on it,
        // and Column, which joins the rows with "|", gives one value for each field.
        gdbProject.Execute("DELETE FROM [Events]");
        UnloadEventLogWindow();
        return values.join('|');
    }
    // Cleans the chosen roll's gaps (and overlaps when asked) without questions; the completion is reported.
    void CleanWithoutQuestions(frmEvents& log, bool overlaps) {
        frmCleanList dialog(log);
        dialog.chkGaps.SetValue(controls::vbChecked);
        dialog.chkOverlaps.SetValue(overlaps ? controls::vbChecked : controls::vbUnchecked);
        log.SetCleanListDialog(&dialog);
        prompts.answerMsgDialog("OK", "Event list cleaning for VT Roll VT01 complete.");
        log.CleanList();
        // The log was given a pointer to the dialog above, so it is taken back before the dialog
        // ends with this function.
        log.SetCleanListDialog(nullptr);
    }
};

TEST_F(CleanTrimTest, PerfCycle) {
    const int16_t zero = PerfAtZero(300, 2);
    EXPECT_EQ(zero, 2);
    // From 2 at foot 300 the perf moves on by one a foot and wraps after 3: 301 gives 3 (its 5
    // frames do not count), 302 gives 1, 303 gives 2 again. "Negative" gives the perf at zero
    // itself.
    const struct {
        const char* ff;
        int16_t perf;
    } cases[] = {{"00000302+00", 1}, {"00000301+05", 3}, {"00000303+00", 2}, {"Negative", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(GetKKPerf(c.ff, zero), c.perf) << c.ff;
    // The result stays within 1 to 3, so a perf of 0 at zero reads as 3.
    EXPECT_EQ(GetKKPerf("Negative", 0), 3);
    // The numbers lie 10000 feet apart and 10000 = 3 * 3333 + 1, so the perf is one step further
    // on; % 3 + 1 takes 3 back to 1.
    EXPECT_EQ(GetInkPerf("20012+00", 1), (GetInkPerf("10012+00", 1) % 3) + 1);
}

TEST_F(CleanTrimTest, TrimTable) {
    const QVariantMap base = {{"Video TC In", "01:00:00:00"},
                              {"Video TC Drop", false},
                              {"ABS Frames In", 1000},
                              {"Film Rate", "24 frames per second (60i)"},
                              {"Film Gauge", "35 mm 4 perf"}};
    QVariantMap audio = base;
    audio.insert({{"audio tc In", "02:00:00:00"}, {"audio tc out", "x"}, {"Audio TC Drop", false}});
    const QStringList video = {"Video TC Out", "Video Duration", "ABS Frames Out", "Footage"};
    config.videoFrameRate = 30;
    // 100 video frames at 30 are 3 seconds and 10 frames. On film at 24 they are 100 * 24 / 30 =
    // 80 frames, so 1000 becomes 1080, and at 16 frames a foot the footage is 5.
    EXPECT_EQ(Trim(base, 100, video), "01:00:03:10|00:00:03:10|1080|00005+00");
    EXPECT_EQ(Trim(base, 0, video), "01:00:00:00|00:00:00:00|1000|00000+00");
    // 0.8, 1.6 and 2.4 film frames are rounded to 1, 2 and 2.
    for (const auto& [duration, film] : {std::pair{1, "1001"}, {2, "1002"}, {3, "1002"}})
        EXPECT_EQ(Trim(base, duration, {"ABS Frames Out"}), film) << duration;
    EXPECT_EQ(Trim(audio, 100, {"audio tc out"}), "02:00:03:10");

    // 24 fps video, audio time code at 30: c/4 of the video length, halves to even.
    config.videoFrameRate = 24;
    config.audioTCRate = 30;
    // 2 * 30 / 24 = 2.5 goes to 2, and the 6 frames below give 7.5, which goes to 8.
    EXPECT_EQ(Trim(audio, 2, {"audio tc out"}), "02:00:00:02");
    EXPECT_EQ(Trim(audio, 6, {"audio tc out"}), "02:00:00:08");
    // An invalid film rate is reported; the audio keeps the same ratio.
    QVariantMap invalid = audio;
    invalid["Film Rate"] = "25 frames per second (50i)";
    prompts.answerMsgDialog("OK", "Invalid Film Transfer Rate for 24 Frame per second video.");
    EXPECT_EQ(Trim(invalid, 4, {"ABS Frames Out", "audio tc out"}), "1004|02:00:00:05");
}

TEST_F(CleanTrimTest, KeyKodeAndInkOutPoints) {
    config.videoFrameRate = 30;
    const QVariantMap film = {{"Video TC In", "01:00:00:00"},
                              {"Video TC Drop", false},
                              {"Film Rate", "24 frames per second (60i)"},
                              {"Film Gauge", "35 mm 4 perf"},
                              {"KeyKode In Prefix", "KU123456"},
                              {"KeyKode In", "0100+00"},
                              {"KeyKode Out Prefix", "KU123456"},
                              {"KeyKode out", "0100+00"},
                              {"Perf In", ""},
                              {"Ink Prefix In", "0001"},
                              {"Ink In", "0100+00"},
                              {"Ink Prefix Out", "0001"},
                              {"Ink out", "0100+00"},
                              {"Ink Perf In", "1"},
                              {"Comments", QString(75, 'c')}};
    const QStringList out = {"KeyKode Out Prefix", "KeyKode out", "Perf Out", "Ink out", "Ink Perf Out"};
    // 80 film frames are 5 feet, added to 0100+00 for KeyKode and ink alike. An empty Perf In
    // gives an empty Perf Out.
    EXPECT_EQ(Trim(film, 100, out), "KU123456|0105+00||0105+00|1");
    // FG354R counts KeyKode backwards and ink forwards; a KeyKode before the roll's start is not written.
    QVariantMap reverse = film;
    reverse["Film Gauge"] = "35 mm 4 perf reverse";
    EXPECT_EQ(Trim(reverse, 100, out), "KU123456|0095+00||0105+00|1");
    reverse["KeyKode In Prefix"] = "KU000000";
    reverse["KeyKode In"] = "0000+04";
    // 4 frames less 80 would fall below zero, so the KeyKode keeps its old 0100+00, while the
    // footage is still worked out.
    EXPECT_EQ(Trim(reverse, 100, {"KeyKode out", "Footage"}), "0100+00|00005+00");
    // The note goes into the comments when the cleaning asks for it, cut to 80 characters.
    frmEvents& log = OpenLog();
    QVariantMap row = film;
    row["VT Roll"] = "    VT01";
    AddEventRow(row);
    log.RefreshEventList();
    frmCleanList options(log);
    options.chkComments.SetValue(controls::vbChecked);
    log.SetCleanListDialog(&options);
    log.dbEvents.MoveFirst();
    log.TrimEvent(10);
    log.SetCleanListDialog(nullptr);
    // 75 characters and the 5 of " Trim" make up the 80.
    EXPECT_EQ(Column("Comments"), QString(75, 'c') + " Trim");
}

TEST_F(CleanTrimTest, CleaningARoll) {
    config.videoFrameRate = 30;
    const char* events[][2] = {
        {"01:00:00:00", "01:00:05:00"}, // gap to the next
        {"01:00:10:00", "01:00:20:00"}, // overlap with the next
        {"01:00:15:00", "01:00:16:00"}, // gap to the next
    };
    for (const auto& e : events)
        AddEventRow({{"VT Roll", "    VT01"},
                     {"Video TC In", e[0]},
                     {"Video TC Out", e[1]},
                     {"Video TC Drop", false},
                     {"Film Rate", "24 frames per second (60i)"},
                     {"Film Gauge", "35 mm 4 perf"}});
    // The last event, without an Out, is never trimmed.
    AddEventRow({{"VT Roll", "    VT01"}, {"Video TC In", "01:00:30:00"}, {"Video TC Drop", false}});
    AddEventRow({{"VT Roll", "    OTHER"}, {"Video TC In", "01:00:00:00"}, {"Video TC Out", "02:00:00:00"}});
    frmEvents& log = OpenLog();

    // Asked at each finding: No trims this one and asks again, Cancel ends the walk.
    WriteIni("Clean List", "CleanGaps", "True", gsUserIniFile);
    WriteIni("Clean List", "CleanOverlaps", "True", gsUserIniFile);
    WriteIni("Clean List", "NotifyUser", "True", gsUserIniFile);
    prompts.answerWindow("frmCleanList", [](ModalWindow& window) {
        auto& dialog = static_cast<frmCleanList&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(dialog.chkComments.Value(), controls::vbUnchecked);
        EXPECT_TRUE(dialog.btnOK.UserClick());
        return 0;
    });
    prompts.answerMsgDialog("No", "Video Time Code gap detected.");
    prompts.answerMsgDialog("Cancel", "Video Time Code overlap detected.");
    ShowCleanEventList();
    // The No moved the first Out from 5 to 10 seconds, the In of the next event. Cancel left the
    // overlap at 20 and ended the walk before the third event, which keeps its 16.
    EXPECT_EQ(Column("Video TC Out"), "01:00:10:00|01:00:20:00|01:00:16:00|<null>|02:00:00:00");
    EXPECT_EQ(log.lblSort.Caption(), "[Video TC In]");

    // Without questions every finding is trimmed, and the completion is reported.
    log.cmbVTRoll.SetListIndex(1);
    CleanWithoutQuestions(log, true);
    // The overlap is cut back from 20 to 15 and the last gap filled from 16 to 30. The other roll
    // keeps its Out although it covers the same times.
    EXPECT_EQ(Column("Video TC Out"), "01:00:10:00|01:00:15:00|01:00:30:00|<null>|02:00:00:00");

    // With all rolls chosen nothing is cleaned.
    log.cmbVTRoll.SetListIndex(0);
    prompts.answerMsgDialog("OK", "You must choose a VT Roll before you can begin cleaning");
    log.CleanList();
}

// A walk keeps what the gauge table says of each gauge; each event is still trimmed by its own gauge.
TEST_F(CleanTrimTest, CleaningTrimsEachEventByItsOwnGauge) {
    config.videoFrameRate = 30;
    // The Ins lie 100 frames apart and the events start with no length, so three gaps are trimmed
    // by 5 feet of film each. The gauges alternate, so a direction kept from the event before
    // would show. The last event has no successor and keeps its 0100+00.
    const char* events[][2] = {
        {"01:00:00:00", "35 mm 4 perf"},
        {"01:00:03:10", "35 mm 4 perf reverse"},
        {"01:00:06:20", "35 mm 4 perf"},
        {"01:00:10:00", "35 mm 4 perf reverse"},
    };
    for (const auto& [in, gauge] : events)
        AddEventRow({{"VT Roll", "    VT01"},
                     {"Video TC In", in},
                     {"Video TC Out", in},
                     {"Video TC Drop", false},
                     {"Film Rate", "24 frames per second (60i)"},
                     {"Film Gauge", gauge},
                     {"KeyKode In Prefix", "KU123456"},
                     {"KeyKode In", "0100+00"},
                     {"KeyKode Out Prefix", "KU123456"},
                     {"KeyKode out", "0100+00"}});
    frmEvents& log = OpenLog();
    CleanWithoutQuestions(log, false);
    EXPECT_EQ(Column("KeyKode out"), "0105+00|0095+00|0105+00|0100+00");
}

TEST_F(CleanTrimTest, RemovingComments) {
    AddRoll("    VT02");
    AddEventRow({{"VT Roll", "    VT01"}, {"Comments", "one"}});
    AddEventRow({{"VT Roll", "    VT01"}});
    AddEventRow({{"VT Roll", "    VT02"}, {"Comments", "keep"}});
    frmEvents& log = OpenLog();
    prompts.answerMsgDialog("No", "Do you want to permanently remove all the comments?");
    RemoveEventComments();
    EXPECT_EQ(Column("Comments"), "one|<null>|keep");
    prompts.answerMsgDialog("Yes", "Do you want to permanently remove all the comments?");
    prompts.answerMsgDialog("OK", "All Comments removed from VT Roll VT01");
    RemoveEventComments();
    // Both rows of the roll now hold an empty string, also the one that was null; the other roll
    // is left alone.
    EXPECT_EQ(Column("Comments"), "||keep");
    log.cmbVTRoll.SetListIndex(0);
    prompts.answerMsgDialog("OK", "You must choose a VT Roll before you can remove comments");
    log.RemoveComments();
}

// Another program reading the project: the comments' batch cannot be committed, so the walk reports
// its error instead of the completion, and the comments stay.
TEST_F(CleanTrimTest, ACommitThatFailsIsReportedAndKeepsTheRows) {
    AddEventRow({{"VT Roll", "    VT01"}, {"Comments", "one"}});
    AddEventRow({{"VT Roll", "    VT01"}, {"Comments", "two"}});
    OpenLog();
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(projectPath.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // In SQLite a plain BEGIN takes no lock yet. The SELECT takes a read lock and the open
    // transaction holds it, which keeps the writer from committing until the reader is closed.
    sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    prompts.answerMsgDialog("Yes", "Do you want to permanently remove all the comments?");
    prompts.answerMsgDialog("OK", "Error removing comments.");
    RemoveEventComments();
    sqlite3_close(reader);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(Column("Comments"), "one|two");
}

} // namespace
} // namespace strovel

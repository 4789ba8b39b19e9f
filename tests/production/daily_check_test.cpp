/*
 * Runs ValidateDailyInOut of the Daily Roll window against small rolls built in the database and
 * checks its answer, the refusal message and the record left current. Takes are stored through
 * AddTake before Open, the settings hooks are set before the check, and a refusal's message box
 * gets its answer queued before the call that raises it. One test walks a table of neighbouring
 * capture points; the other covers the window's sort order, Null points and the hardware
 * exemption.
 */
#include "daily_fixture.h"

namespace strovel::test {
namespace {

using DailyCheck = DailyTest;

struct Take {
    const char* in;
    const char* out;
    int action = 0;
    bool done = false;
    const char* scene = "";
};

struct Case {
    const char* name;
    const char* mode;
    const char* delay;
    const char* advance;
    std::vector<Take> takes;
    bool passes;
    const char* message; // part of the refusal
    int namedId;         // the record the window shows after a refusal
};

TEST_F(DailyCheck, CapturePointsFollowEachOther) {
    const char* kPrevious = "must be greater than In Point of previous event";
    // A take is compared with the one after it, and that refusal names the later of the two; equal
    // points fail as well. A skipped take still counts as a neighbour, so 0100+00 before a skipped
    // 0050+00 fails, yet a skipped 0300+00 starts no comparison with the 0100+00 after it. With an
    // advance of 3 an in of 0201+00 may follow an out of 0203+00.
    const Case cases[] = {
        {"empty roll", "DAILY ROLL IN", "2", "0", {}, true, "", 0},
        {"rising in points", "DAILY ROLL IN", "2", "0", {{"0100+00", ""}, {"0100+10", ""}}, true, "", 0},
        {"falling in points", "DAILY ROLL IN", "2", "0", {{"0100+10", ""}, {"0100+05", ""}}, false, kPrevious, 2},
        {"equal in points", "DAILY ROLL IN", "2", "0", {{"0100+10", ""}, {"0100+10", ""}}, false, kPrevious, 2},
        {"last without out", "DAILY ROLL IN", "0", "0", {{"0200+00", ""}}, true, "", 0},
        {"last out before in",
         "DAILY ROLL IN",
         "0",
         "0",
         {{"0100+00", ""}, {"0200+00", "0150+00"}},
         false,
         "of last event must be less than Out Point",
         2},
        {"skip neighbour compared",
         "DAILY ROLL IN",
         "0",
         "0",
         {{"0100+00", ""}, {"0050+00", "", 1}},
         false,
         kPrevious,
         2},
        {"done neighbour compared",
         "DAILY ROLL IN",
         "0",
         "0",
         {{"0100+00", ""}, {"0050+00", "", 0, true}},
         false,
         kPrevious,
         2},
        {"skip not examined", "DAILY ROLL IN", "0", "0", {{"0300+00", "", 1}, {"0100+00", ""}}, true, "", 0},
        {"feet wrap", "DAILY ROLL IN", "5", "0", {{"0001+00", ""}, {"9998+00", ""}}, false, kPrevious, 2},
        {"in equals out",
         "DAILY ROLL IN & OUT",
         "0",
         "0",
         {{"0300+00", "0300+00"}},
         false,
         "must be less than Out Point including all Delays",
         1},
        {"in at previous out",
         "DAILY ROLL IN & OUT",
         "0",
         "0",
         {{"0100+00", "0200+00"}, {"0200+00", "0300+00"}},
         false,
         kPrevious,
         2},
        {"advance moves the out",
         "DAILY ROLL IN & OUT",
         "0",
         "3",
         {{"0100+00", "0203+00"}, {"0201+00", "0300+00"}},
         true,
         "",
         0},
        {"other mode passes", "MANUAL", "0", "0", {{"0100+10", ""}, {"0100+05", ""}}, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdbDaily.Execute("DELETE FROM Daily", {}, dao::dbFailOnError);
        // Clearing sqlite_sequence restarts the automatic IDs at 1, so that a namedId of 2 means
        // the second take in each case.
        gdbDaily.Execute("DELETE FROM sqlite_sequence", {}, 0);
        for (const Take& t : c.takes)
            AddTake({QString("Capture In Ink=") + t.in, QString("Capture Out Ink=") + t.out,
                     "Action=" + QString::number(t.action), QString("Done=") + (t.done ? "1" : "0")});
        const QString mode = c.mode, delay = c.delay, advance = c.advance;
        gDailyRollSettings.captureMode = [mode](int) { return mode; };
        gDailyRollSettings.inkDelay = [delay] { return delay; };
        gDailyRollSettings.inkAdvance = [advance] { return advance; };
        frmProduction& w = Open();
        if (!c.passes) prompts.answerMsgDialog("OK", c.message);
        EXPECT_EQ(w.ValidateDailyInOut(), c.passes);
        if (!c.passes) {
            EXPECT_EQ(Current(w, "ID").toInt(), c.namedId);
        }
        // The window serves one case. The next one deletes and inserts through gdbDaily, so path
        // and database are set again after the unload.
        UnloadDailyRollWindow();
        gsDailyFile = dailyPath;
        gdbDaily = gwsMain.OpenDatabase(dailyPath);
    }
}

TEST_F(DailyCheck, SortOrderNullNeighboursAndTheGlimmercast) {
    // The mixed-case spelling has to be recognised like the capitals in the table above, or the
    // refusals below would not come.
    gDailyRollSettings.captureMode = [](int) { return QStringLiteral("Daily Roll In"); };
    AddTake({"Scene=B", "Capture In Ink=0100+00", "Capture Out Ink="});
    AddTake({"Scene=A", "Capture In Ink=0200+00", "Capture Out Ink="});
    AddTake({"Scene=C"}); // no capture points stored: not examined, read as no point
    frmProduction& w = Open();
    // In ID order the points rise until the Null neighbour, which reads as "0000+00" and stops capture.
    prompts.answerMsgDialog("OK", "previous event");
    EXPECT_FALSE(w.ValidateDailyInOut());
    EXPECT_EQ(Current(w, "ID"), "3");
    // This delete goes round the window, so the refresh must come before the next check. It leaves
    // 0100+00 and 0200+00, which rise.
    gdbDaily.Execute("DELETE FROM Daily WHERE ID = 3", {}, dao::dbFailOnError);
    w.btnRefresh.UserClick();
    EXPECT_TRUE(w.ValidateDailyInOut());
    // Sorted by Scene, A (0200) comes before B (0100).
    w.SortByHeader(8);
    prompts.answerMsgDialog("OK", "previous event");
    EXPECT_FALSE(w.ValidateDailyInOut());
    EXPECT_EQ(Current(w, "Scene"), "B");
    // A Glimmercast of the 0xA00 family passes without a check.
    gaHardwareID = {2560, 2560};
    // The takes are still in the falling order just refused and no answer is queued, so the
    // changed hardware ID alone accounts for the pass.
    EXPECT_TRUE(w.ValidateDailyInOut());
}

} // namespace
} // namespace strovel::test

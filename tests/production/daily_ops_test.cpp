/*
 * Drives the window's commands on whole rolls: renumbering, deleting, adding under a sort order,
 * and resetting for another transfer. The tests queue the answer to a prompt before the click or
 * call that shows it. Rows inserted behind an open window need btnRefresh first, and results are
 * read from the table in ID order, whatever order the window shows.
 */
#include "daily_fixture.h"

namespace strovel::test {
namespace {

using DailyOps = DailyTest;

TEST_F(DailyOps, RenumberAnswers) {
    // Blanks around the number and text after it are ignored. A half is rounded to the even
    // number, and only once: 2.5 starts at 2 and counts on to 3 and 4, while rounding 2.5, 3.5 and
    // 4.5 row by row would give 2, 4 and 4. Zero is accepted as "0" but not as "00", and Cancel
    // changes nothing and shows no message.
    const struct {
        const char* answer; // "" is Cancel
        const char* numbers;
        bool refused;
    } cases[] = {{" 7 ", "7|8|9", false}, {"7x", "7|8|9", false},  {"-3", "-3|-2|-1", false},
                 {"2.5", "2|3|4", false}, {"3.5", "4|5|6", false}, {"0", "0|1|2", false},
                 {"00", "1|2|3", true},   {"abc", "1|2|3", true},  {"", "1|2|3", false}};
    AddTakes(3);
    frmProduction& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        gdbDaily.Execute("UPDATE Daily SET [Event Number] = ID", {}, dao::dbFailOnError);
        prompts.answerInput(c.answer);
        if (c.refused)
            prompts.answerMsgDialog("OK", "Starting value for renumbering is invalid.  Renumbering cancelled.");
        w.btnNumber.UserClick();
        EXPECT_EQ(Column("Event Number"), c.numbers);
    }
}

TEST_F(DailyOps, RenumberFollowsTheSortOrder) {
    AddTake({"Scene=C"});
    AddTake({"Scene=A"});
    AddTake({"Scene=B"});
    frmProduction& w = Open();
    w.SortByHeader(8);
    prompts.answerInput("101");
    w.btnNumber.UserClick();
    // By Scene the order is A, B, C, numbered 101, 102, 103. Column lists by ID, which is C, A, B.
    EXPECT_EQ(Column("Event Number"), "103|101|102");
}

TEST_F(DailyOps, DeleteCases) {
    frmProduction& w = Open();
    prompts.answerMsgDialog("OK", "There are no records to delete");
    w.DeleteDailyRecords();

    AddTakes(5);
    w.btnRefresh.UserClick();
    // The last record: the one before it becomes current.
    w.dbDaily.MoveLast();
    prompts.answerMsgDialog("OK", "Are you sure you want to delete Daily Roll record:  5 ?");
    w.DeleteDailyRecords();
    EXPECT_EQ(Column("Event Number"), "1|2|3|4");
    EXPECT_EQ(Current(w, "Event Number"), "4");

    // One row selected: the current record goes, whichever row is selected.
    w.dbDaily.MoveFirst();
    w.tdgDaily.UserSetSelection({2});
    // Selecting a row may move the current record, so it is put back on the first take; the
    // selected row holds event 3.
    w.dbDaily.MoveFirst();
    prompts.answerMsgDialog("OK", "record:  1 ?");
    w.DeleteDailyRecords();
    EXPECT_EQ(Column("Event Number"), "2|3|4");
    EXPECT_EQ(w.tdgDaily.SelBookmarks().size(), 1u);

    // Three selected: Cancel keeps them, OK deletes them and empties the selection.
    w.tdgDaily.UserSetSelection({0, 1, 2});
    prompts.answerMsgDialog("Cancel", "There are 3 records marked for deletion.\r\n\r\nAre you sure");
    w.DeleteDailyRecords();
    EXPECT_EQ(Column("Event Number"), "2|3|4");
    prompts.answerMsgDialog("OK", "There are 3 records");
    w.DeleteDailyRecords();
    EXPECT_EQ(Column("Event Number"), "");
    EXPECT_TRUE(w.tdgDaily.SelBookmarks().empty());
}

TEST_F(DailyOps, AddedTakeIsCurrentInAnySort) {
    AddTake({"Event Number=1", "Scene=M", "Take=1"});
    AddTake({"Event Number=2", "Scene=Z", "Take=1"});
    frmProduction& w = Open();
    for (int column : {0, 8}) {
        w.SortByHeader(column);
        // A second click on the same header reverses the direction. Scene A then sorts last and
        // the newest ID first, so the new take has to be found by itself, not by its place.
        w.SortByHeader(column); // descending
        AnswerDetail([](frmProdDetail& d) {
            d.txtField(5).SetText("A");
            d.btnOK.UserClick();
        });
        w.AddDailyRecord();
        EXPECT_TRUE(gbDetailOK);
        EXPECT_EQ(Current(w, "Scene"), "A");
        EXPECT_EQ(Current(w, "ID"), Column("ID").section('|', -1));
    }
    // Cancel adds nothing.
    AnswerDetail([](frmProdDetail& d) { d.btnCancel.UserClick(); });
    w.AddDailyRecord();
    EXPECT_FALSE(gbDetailOK);
    // Three separators mean four rows: the two from the start and one for each sorted column.
    EXPECT_EQ(Column("ID").count('|'), 3);
}

TEST_F(DailyOps, DoAgainResetsTwentyDoneTakesAndSendsOnlyTheFirst) {
    frmProduction& w = Open();
    // An empty roll asks nothing.
    w.btnReDo.UserClick();
    for (int i = 1; i <= 20; ++i)
        AddTake({"Event Number=" + QString::number(i), "Scene=S" + QString::number(i), "Done=1"});
    w.btnRefresh.UserClick();
    w.dbDaily.MoveLast();
    // The result is dropped on purpose: the call empties the record of messages sent so far.
    Sent();
    prompts.answerMsgDialog("OK", "Reset Daily Roll for retransfer?");
    w.btnReDo.UserClick();
    EXPECT_EQ(Column("Done"), QStringList(20, "false").join('|'));
    EXPECT_EQ(Current(w, "Event Number"), "1");
    const QStringList sent = Sent();
    // Nine messages are the windows of a single take; sending all twenty takes would give 180.
    EXPECT_EQ(sent.size(), 9);
    EXPECT_EQ(sent.value(0), "9:S1");
}

} // namespace
} // namespace strovel::test

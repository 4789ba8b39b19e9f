/*
 * Follows entries from the record dialog into the Daily table, for a single add, an edit and a
 * group update, and shows what remains when the database refuses a write. Refusals come from a
 * trigger placed in the file before the window opens. Scripts and message answers are queued
 * first, then AddDailyRecord or EditDailyRecord runs them, and Column reads the stored rows back.
 */
#include "daily_fixture.h"

#include <sqlite3.h>

namespace strovel::test {
namespace {

using DailySave = DailyTest;

// Makes the daily-roll file refuse some writes, as a file refusing a value would: a trigger put in
// through the engine itself.
void AddRefusal(const QString& path, const QString& when, const char* operation = "UPDATE") {
    // A connection of its own is enough, because a trigger is stored in the database file and so
    // also applies to writes made through gdbDaily.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The operation goes into both the trigger's name and its event. The condition must fit it:
    // OLD.Scene reads the row before an UPDATE, while an INSERT has only NEW. ABORT undoes the
    // refused statement alone, so rows written by earlier statements stay.
    const QString sql = QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON Daily WHEN %2 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(operation), when);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(DailySave, AddWritesTheDialogsFields) {
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(0).SetText("12");
        d.txtField(3).SetText("A1");
        d.txtField(6).SetText(" 7 ");
        d.txtField(9).SetText(" wide ");
        d.txtField(8).SetText("no date");
        d.chkATrack(1).SetValue(1);
        d.chkATrack(2).SetValue(1);
        d.medCaptureIn.SetText(frmProdDetail::kNoPoint);
        d.medCaptureOut.SetText(frmProdDetail::kNoPoint);
        bool add = true;
        // Calling SaveDaily directly skips the checks behind OK, so the text "no date" reaches the
        // save and ends up as Null. The take loses its outer blanks, while the description keeps
        // them.
        EXPECT_TRUE(DailyRollWindow()->SaveDaily(add));
        d.Hide();
    });
    w.AddDailyRecord();
    EXPECT_EQ(Column("Event Number"), "12");
    EXPECT_EQ(Column("Action"), "0");
    EXPECT_EQ(Column("Sound Roll"), "A1");
    EXPECT_EQ(Column("Take"), "7");
    EXPECT_EQ(Column("Scene Description"), " wide ");
    EXPECT_EQ(Column("Production Date"), "~");
    EXPECT_EQ(Column("Audio Tracks"), "12");
    // Both points are stored as empty strings; two Nulls would read "~~" here.
    EXPECT_EQ(Column("Capture In Ink") + Column("Capture Out Ink"), "");
    EXPECT_EQ(Column("Done"), "false");
}

TEST_F(DailySave, EditOfAMosTakeWritesTheRememberedTracks) {
    AddTake({"Event Number=1", "Sound Roll=A1", "Audio Tracks=13"});
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.chkATrack(1).Value(), 1);
        EXPECT_EQ(d.chkATrack(3).Value(), 1);
        d.txtField(3).SetFocus();
        d.txtField(3).UserSetText("mos");
        d.txtField(0).SetFocus();
        EXPECT_EQ(d.txtField(3).Text(), "MOS");
        EXPECT_EQ(d.chkATrack(1).Value(), 0);
        EXPECT_FALSE(d.chkATrack(1).Enabled());
        d.btnOK.UserClick();
    });
    w.EditDailyRecord();
    EXPECT_EQ(Column("Sound Roll"), "MOS");
    // The boxes were unticked and disabled when OK was clicked, but the save takes the remembered
    // tracks 1 and 3, so the entry of MOS does not lose them.
    EXPECT_EQ(Column("Audio Tracks"), "13");
}

TEST_F(DailySave, GroupUpdateWritesOnlyTheFilledInFields) {
    for (int i = 1; i <= 3; ++i)
        AddTake({"Event Number=" + QString::number(i), "Scene=S", "Take=1", "Action=1", "Scene Description=d"});
    frmProduction& w = Open();
    w.tdgDaily.UserSetSelection({0, 1, 2});
    // No: nothing is written.
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.mode(), frmProdDetail::Mode::GroupEdit);
        // Event number, points and Done stay disabled for a group, and the other boxes start
        // empty, because an empty box means that the field is left as it is in each row.
        EXPECT_FALSE(d.txtField(0).Enabled());
        EXPECT_FALSE(d.medCaptureIn.Enabled());
        EXPECT_FALSE(d.btnGrabOut.Enabled());
        EXPECT_FALSE(d.chkDone.Enabled());
        EXPECT_EQ(d.txtField(5).Text(), "");
        d.txtField(6).SetText("2");
        d.btnOK.UserClick();
        // Answering No still closes the dialog; the entry is dropped and no row is written.
        EXPECT_FALSE(d.Visible());
    });
    prompts.answerMsgDialog("No", "You can not undo these changes.");
    w.EditDailyRecord();
    EXPECT_EQ(Column("Take"), "1|1|1");

    AnswerDetail([](frmProdDetail& d) {
        d.txtField(6).SetText("2");
        d.btnOK.UserClick();
    });
    prompts.answerMsgDialog("Yes", "Are you sure that you want to save changes to all records?");
    w.EditDailyRecord();
    EXPECT_EQ(Column("Take"), "2|2|2");
    EXPECT_EQ(Column("Action"), "1|1|1");
    EXPECT_EQ(Column("Scene Description"), "d|d|d");
    EXPECT_EQ(w.tdgDaily.SelBookmarks().size(), 3u);
}

TEST_F(DailySave, FailureOnTheSecondOfThreeRowsKeepsTheFirstAndTheDialog) {
    for (int i = 1; i <= 3; ++i)
        AddTake({"Event Number=" + QString::number(i), "Scene=" + QString(i == 2 ? "X" : "S"), "Take=1"});
    AddRefusal(dailyPath, "OLD.Scene = 'X'");
    frmProduction& w = Open();
    w.tdgDaily.UserSetSelection({0, 1, 2});
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(7).SetText("SL");
        d.btnOK.UserClick();
        // The failure was reported; the dialog stays open with the entry.
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.txtField(7).Text(), "SL");
        d.btnCancel.UserClick();
    });
    prompts.answerMsgDialog("Yes", "Are you sure");
    prompts.answerMsgDialog("OK", "Unexpected error saving Daily Roll record.");
    w.EditDailyRecord();
    // The rows are written one after another without a rollback: the first gets SL, the trigger
    // refuses the second, and the third is not reached. Cancel then leaves gbDetailOK false.
    EXPECT_EQ(Column("Slate"), "SL|~|~");
    EXPECT_FALSE(gbDetailOK);
}

TEST_F(DailySave, FailedAddKeepsTheDialogOpenAndMovesNowhere) {
    AddTake({"Event Number=1", "Scene=S"});
    AddRefusal(dailyPath, "NEW.Take = 'BAD'", "INSERT");
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(6).SetText("BAD");
        d.btnOK.UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.txtField(6).Text(), "BAD");
        // Corrected, the same dialog saves.
        d.txtField(6).SetText("2");
        d.btnOK.UserClick();
        EXPECT_FALSE(d.Visible());
    });
    prompts.answerMsgDialog("OK", "Unexpected error saving Daily Roll record.");
    w.AddDailyRecord();
    // The first row was added without a take and reads as Null. Only one more row exists, so the
    // refused insert left nothing behind and the corrected entry was added once.
    EXPECT_EQ(Column("Take"), "~|2");
    EXPECT_EQ(Current(w, "Take"), "2");
}

} // namespace
} // namespace strovel::test

/*
 * Runs whole imports through the import window and checks the rows that arrive in the daily roll.
 * A test writes a file, opens the window with RunImport, sets the lists and presses Import inside
 * the callback, and then compares single database columns. The daily window and the project's
 * audio default are state shared with the import: the last row in the window gives the next event
 * number, and a chosen audio entry can become the new default. The other tests cover cancelling,
 * unreadable files, a refusal part way, and the commands sent to the unit around the window.
 */
#include "import_fixture.h"

#include "foundation/settings.h"
#include "shell/project_commands.h"

#include <sqlite3.h>

namespace strovel::test {
namespace {

// Gives the entries in display order, so a comparison also covers their position, which the
// mapping relies on.
QStringList Entries(const controls::ComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries << list.List(i);
    return entries;
}

// Mixes the cases one file can bring: lines ending with and without a carriage return, a last line
// without any ending, a roll and a comment that are too long, an empty comment and a date that
// cannot be read.
const QByteArray kTakes("Roll\tScene\tTake\tComment\tDate\tNumber\r\n"
                        "A001B002XY\t12A\tTAKE56\t" +
                        QByteArray(300, 'c') +
                        "\t05/04/24\t900\r\n"
                        "A002\t 13 \t2\tshort\t13/04/2024\t901\n"
                        "A003\t14\t3\t\tnot a date\t902");

TEST_F(ImportTest, TabListNumbersAfterTheRowBeforeAndCutsToTheColumns) {
    // In the window's order (by event number, ascending here) 12 is the last row, whatever was stored last.
    AddTake({"Event Number=12", "Scene=S12"});
    AddTake({"Event Number=1", "Scene=S1"});
    frmProduction& daily = Open();
    // Sorting ascending by event number puts 12 last although 1 was stored after it.
    daily.iDailyOrderColumn = 1;
    daily.bDailyOrderAscending = true;
    daily.SortDailyList();
    // Takes away what was sent so far, so that the empty result near the end speaks for the import
    // alone.
    Sent();
    const QString path = WriteFile("takes.txt", kTakes);
    RunImport(path, [&path](frmImport& w) {
        EXPECT_EQ(w.Caption(), "Import Interface");
        EXPECT_EQ(w.txtFileName.Text(), path);
        EXPECT_EQ(w.lNumofCols.Caption(), "This file contains 6 Tab  delimited columns.");
        // "Skip Item" takes position 0, so an entry's position equals its column number: "Comment"
        // is 4.
        EXPECT_EQ(Entries(w.Combo1(3)), QStringList({"Skip Item", "Roll", "Scene", "Take", "Comment", "Date", "Number"}));
        EXPECT_EQ(Entries(w.cmbDateFormat).size(), 12);
        EXPECT_EQ(w.cmbSceneTakeJoin.Text(), "None");
        EXPECT_TRUE(w.optNo.Value());
        // Marks the first line as a header. It is then not imported, leaving three new rows.
        w.optYes.UserClick();
        // The Production Date list has to be set first, because the date format list is disabled
        // until then. In the mapping that follows, each pair is a list number and the entry to
        // choose in it.
        w.Combo1(5).UserSelect(5);
        w.cmbDateFormat.UserSelect(2); // dd/mm/yy
        // The file's numbers are not used while the numbering works.
        MapAndImport(w, {{0, 6}, {1, 1}, {6, 2}, {7, 3}, {10, 4}});
    });
    // Column gives the rows in the order they were stored. Numbering goes on from 12, the last row
    // shown, and the file's 900 to 902 are ignored.
    EXPECT_EQ(Column("Event Number"), "12|1|13|14|15");
    // "A001B002XY" keeps its last eight characters; "~" stands for Null.
    EXPECT_EQ(Column("Daily Roll"), "~|~|01B002XY|A002|A003");
    EXPECT_EQ(Column("Scene"), "S12|S1|12A|13|14");
    EXPECT_EQ(Column("Take"), "~|~|TAKE|2|3");
    // The comment keeps as much as its column holds.
    EXPECT_EQ(Column("Comment"), "~|~|" + QString(80, 'c') + "|short|~");
    // "13/04/2024" is read with a two-digit-year layout. The unreadable date becomes Null and its
    // row is imported all the same.
    EXPECT_EQ(Column("Production Date"), "~|~|2024-04-05T00:00:00.000|2024-04-13T00:00:00.000|~");
    // The Audio Tracks list kept the project's "1234", which stays the project's default.
    EXPECT_EQ(Column("Audio Tracks"), "~|~|1234|1234|1234");
    EXPECT_EQ(ProjectAudio(), "1234");
    EXPECT_EQ(ReadIni("Import", "TargetFilename", "", gsUserIniFile), path);
    // No imported row reached the unit's character windows; the grid shows the new rows.
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(DailyRollWindow()->tdgDaily.RowCount(), 5);
    // The current row is the first in the window's order, not the last one imported.
    EXPECT_EQ(DailyRollWindow()->Daily()["Event Number"].toInt(), 1);
}

TEST_F(ImportTest, EmptyRollNumbersFromOneAndNumbersPastTheShortRange) {
    const QString path = WriteFile("n.txt", "N,S\r\n7,a\r\n8,b\r\n9,c\r\n");
    // The header choice is left alone, so the line "N,S" is imported as a row too: four lines give
    // 1 to 4, not the file's 7 to 9.
    RunImport(path, [](frmImport& w) { MapAndImport(w, {{0, 1}, {6, 2}}); });
    EXPECT_EQ(Column("Event Number"), "1|2|3|4");
    // The daily window was loaded for the import.
    ASSERT_NE(DailyRollWindow(), nullptr);

    // 40000 does not fit a signed 16-bit number, whose limit is 32767. The value is changed
    // directly in the database, so the window must be refreshed before the import can number from
    // it.
    gdbDaily.Execute("UPDATE Daily SET [Event Number] = 40000 WHERE [Event Number] = 4");
    DailyRollWindow()->btnRefresh.UserClick();
    // With nothing mapped, each line still gives a row, numbered 40001 to 40004.
    RunImport(path, [](frmImport& w) { MapAndImport(w, {}); });
    EXPECT_EQ(Column("Event Number"), "1|2|3|40000|40001|40002|40003|40004");
}

TEST_F(ImportTest, RowWithoutNumberStopsTheNumbering) {
    AddTake({"Scene=X"});
    const QString path = WriteFile("n.txt", "7,a\r\nx,b\r\n");
    // The first row takes 7 from the file. The second has only "x" there, but the row before it
    // now has a number, so it gets 8.
    RunImport(path, [](frmImport& w) { MapAndImport(w, {{0, 1}}); });
    // The row before has no number: the file's number is used, and the numbering goes on after it.
    EXPECT_EQ(Column("Event Number"), "~|7|8");
}

TEST_F(ImportTest, DatesInEveryLayout) {
    const QString path = WriteFile("d.txt", "05/04/24\t1\r\n12/31/2023\t2\r\nsoon\t3\r\n2/3/1999\t4\r\n");
    // Only the order of day and month makes a difference here: layouts 0 and 9 read month first, 3
    // and 6 day first, and slashes are accepted by all four. Day first, "12/31/2023" would need a
    // month 31 and becomes Null, while "2/3/1999" is 2 March.
    const struct {
        int layout;
        const char* dates;
    } cases[] = {
        {0, "2024-05-04T00:00:00.000|2023-12-31T00:00:00.000|~|1999-02-03T00:00:00.000"},
        {3, "2024-04-05T00:00:00.000|~|~|1999-03-02T00:00:00.000"},
        {6, "2024-04-05T00:00:00.000|~|~|1999-03-02T00:00:00.000"},
        {9, "2024-05-04T00:00:00.000|2023-12-31T00:00:00.000|~|1999-02-03T00:00:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Each layout starts with an empty roll. The daily window is refreshed as well, if there
        // is one, so that it does not keep the deleted rows.
        gdbDaily.Execute("DELETE FROM Daily");
        if (DailyRollWindow()) DailyRollWindow()->btnRefresh.UserClick();
        RunImport(path, [&c](frmImport& w) {
            // Checked in each new window: the format list is off until a date column is chosen.
            EXPECT_FALSE(w.cmbDateFormat.Enabled());
            w.Combo1(5).UserSelect(1);
            EXPECT_TRUE(w.cmbDateFormat.Enabled());
            w.cmbDateFormat.UserSelect(c.layout);
            w.btnImport.UserClick();
        });
        EXPECT_EQ(Column("Production Date"), c.dates);
    }
}

TEST_F(ImportTest, ListsFollowTheMappingAndTheProjectDefault) {
    const QString path = WriteFile("l.txt", "A\tB\r\n");
    // The last member says whether the list needs an extra entry, which it does when the stored
    // default is not among the three fixed ones.
    const struct {
        const char* stored;
        const char* shown;
        bool extra;
    } defaults[] = {{"1234", "1234", false}, {"12", "12", false}, {"8", "Project Default (8)", true},
                    {"", "Project Default (None)", true}};
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.stored);
        SetProjectAudio(d.stored);
        RunImport(path, [&d](frmImport& w) {
            controls::ComboBox& audio = w.Combo1(13);
            EXPECT_EQ(audio.Text(), d.shown);
            // Three fixed entries, perhaps the project default, then the file's two columns: for
            // "8" that makes 3 + 1 + 2 = 6, with column B at the end.
            EXPECT_EQ(audio.ListCount(), 3 + (d.extra ? 1 : 0) + 2);
            EXPECT_EQ(audio.List(audio.ListCount() - 1), "B");
            // Scene and Take on one column enable the join list; another column disables it.
            w.Combo1(6).UserSelect(1);
            EXPECT_FALSE(w.cmbSceneTakeJoin.Enabled());
            w.Combo1(7).UserSelect(1);
            EXPECT_TRUE(w.cmbSceneTakeJoin.Enabled());
            w.Combo1(7).UserSelect(2);
            EXPECT_FALSE(w.cmbSceneTakeJoin.Enabled());
            w.btnCancel.UserClick();
        });
    }
    // A chosen fixed entry becomes the project's default; a column leaves it alone.
    RunImport(path, [](frmImport& w) { MapAndImport(w, {{13, 1}}); });
    EXPECT_EQ(ProjectAudio(), "12");
    EXPECT_EQ(Column("Audio Tracks"), "12");
    // The default is now "12", a fixed entry, so the extra one is gone and position 3 is column A.
    // The file's single line then gives the value "A".
    RunImport(path, [](frmImport& w) { MapAndImport(w, {{13, 3}}); });
    EXPECT_EQ(ProjectAudio(), "12");
    EXPECT_EQ(Column("Audio Tracks"), "12|A");
}

TEST_F(ImportTest, CancelWritesNothing) {
    SetProjectAudio("8");
    const QString path = WriteFile("c.txt", "A\tB\r\n");
    // The audio choice is changed before cancelling; a default written too early would show up as
    // something other than "8".
    RunImport(path, [](frmImport& w) {
        w.Combo1(13).UserSelect(1);
        w.btnCancel.UserClick();
    });
    // Leaving by the menu must have the same effect as the Cancel button.
    RunImport(path, [](frmImport& w) { w.mnuFileExit.UserClick(); });
    EXPECT_EQ(Column("ID"), "");
    EXPECT_EQ(ProjectAudio(), "8");
    // "none" is the fallback given to ReadIni, so getting it back means no file name was stored.
    EXPECT_EQ(ReadIni("Import", "TargetFilename", "none", gsUserIniFile), "none");
}

TEST_F(ImportTest, DevaLogOneRowPerTake) {
    const QString path = QStringLiteral(STROVEL_TEST_DATA_DIR "/production/deva_log.txt");
    RunImport(path, [](frmImport& w) {
        EXPECT_EQ(w.lNumofCols.Caption(), "This Deva file contains 5 white space delimited columns.");
        // For this file Yes is already selected when the window opens, and so is the 6 / 2 split
        // checked below.
        EXPECT_TRUE(w.optYes.Value());
        EXPECT_EQ(Entries(w.cmbSceneTakeJoin), QStringList({"None", "6 / 2", "5 / 3", "4 / 4"}));
        EXPECT_EQ(w.cmbSceneTakeJoin.ListIndex(), 1);
        // Scene and Take share column 1, so the preselected split applies to it.
        MapAndImport(w, {{6, 1}, {7, 1}, {8, 3}});
    });
    // A name shorter than six characters, like "T13", goes wholly to the scene and leaves the take
    // Null. The 2 in "6 / 2" is not a limit: "2Tak" shows that a longer rest is kept up to four
    // characters.
    EXPECT_EQ(Column("Scene"), "12KAB|Scene1|T13");
    EXPECT_EQ(Column("Take"), "4|2Tak|~");
    EXPECT_EQ(Column("Slate"), "11223344|0A0B0C0D|99000000");
}

TEST_F(ImportTest, BadFilesSayWhyAndLeaveTheRollAsItWas) {
    AddTakes(2);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"nodelim.txt", "just one column\r\nmore\r\n", "File delimiter not specified, Strovel can not import this file"},
        {"empty.txt", "", "File delimiter not specified, Strovel can not import this file"},
        {"binary.bin", QByteArray::fromHex("7f454c460201090000002c00fffe"), "is not a text file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(c.name, c.bytes);
        // The window opens without complaint for these files; the message comes on Import, which
        // is why its answer is queued inside the callback.
        RunImport(path, [&](frmImport& w) {
            prompts.answerMsgDialog("OK", c.message);
            w.btnImport.UserClick();
        });
        EXPECT_EQ(Column("Event Number"), "1|2");
    }

    // A file gone between the window's opening and Import is named.
    const QString gone = WriteFile("gone.txt", "A\tB\r\n");
    RunImport(gone, [&](frmImport& w) {
        // Removed while the window is open, so the columns were read but the import itself finds
        // no file.
        QFile::remove(gone);
        prompts.answerMsgDialog("OK", "Strovel can not read the file " + gone);
        w.btnImport.UserClick();
    });
    // A file that cannot be read at all says so when the window opens.
    prompts.answerMsgDialog("OK", "Strovel can not read the file " + gone);
    // The file is still missing from the step before. Here the answer had to be queued before
    // RunImport, as the message appears during opening.
    RunImport(gone, [&](frmImport& w) {
        // With nothing read, the window falls back to a single column and stays usable enough to
        // be cancelled.
        EXPECT_EQ(w.iNumOfCols, 1);
        w.btnCancel.UserClick();
    });
    EXPECT_EQ(Column("Event Number"), "1|2");
}

TEST_F(ImportTest, RowRefusedPartWayKeepsTheRowsBefore) {
    // The daily roll refuses its 5,000th row.
    gdbDaily.Close();
    {
        // The trigger is set up over a connection of its own, opened after the daily database was
        // closed and closed again before it is reopened.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dailyPath.toUtf8().constData(), &db), SQLITE_OK);
        // The condition counts the rows before the insert: with 4998 present the 4,999th still
        // goes in, with 4999 present the next one is aborted.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER Full BEFORE INSERT ON Daily WHEN (SELECT count(*) FROM Daily) >= 4999 "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    gdbDaily = gwsMain.OpenDatabase(dailyPath);
    // 6000 lines, so the refusal comes well before the end. They have no header, which makes row
    // 5000 the file's 5,000th line.
    QByteArray lines;
    for (int i = 1; i <= 6000; ++i)
        lines += "S" + QByteArray::number(i) + "\t1\r\n";
    const QString path = WriteFile("many.txt", lines);
    RunImport(path, [&](frmImport& w) {
        prompts.answerMsgDialog("OK", "stopped at row 5000");
        MapAndImport(w, {{6, 1}});
    });
    // Count and highest number are both 4999: the rows before the refusal were kept and numbered
    // from 1 without a gap.
    dao::Recordset rs = gdbDaily.OpenRecordset("SELECT count(*), max([Event Number]) FROM Daily", dao::dbOpenSnapshot);
    EXPECT_EQ(rs[0].toInt(), 4999);
    EXPECT_EQ(rs[1].toInt(), 4999);
    // The failed import must not leave a transaction open, or later writes in this workspace would
    // hang on it.
    EXPECT_EQ(gwsMain.TransactionLevel(), 0);
}

TEST_F(ImportTest, FromTheFileCommandTheStreamStopsAroundTheWindow) {
    const QString path = WriteFile("menu.txt", "A\tB\r\nx\ty\r\n");
    // Empties the command log so that it holds only what this import causes.
    unit.clearCommands();
    // The command asks for the file first and then opens the import window, so the two answers are
    // queued in that order.
    prompts.answerFile(path);
    prompts.answerWindow("frmImport", [this](ModalWindow&) {
        // The stream is stopped while the window is open.
        EXPECT_EQ(UnitLog(), QStringList({"Select"}));
        // Importing from inside the handler shows that the log read just before was taken ahead of
        // the import, with "Broadcasting" still to come.
        frmImport* w = ImportWindow();
        EXPECT_NE(w, nullptr);
        if (w) w->btnImport.UserClick();
        return 0;
    });
    RunProjectCommand(ProjectCommand::ImportDaily);
    // Waits for both commands, since the second is sent only after the window has closed and may
    // reach the unit a little later.
    EXPECT_TRUE(unit.waitForCommands(2));
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
    // One separator means two rows: the file's first line counts as data because no header was
    // chosen.
    EXPECT_EQ(Column("ID").count('|'), 1);
}

} // namespace
} // namespace strovel::test

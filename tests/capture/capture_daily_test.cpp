/*
 * Checks capture driven by a daily roll: which take is current, which ink points it supplies, what
 * it adds to a stored event, and how the roll advances once the take is done. The fixture opens a
 * fresh copy of a master roll, and the tests fill it through open(), which shows the window after
 * inserting the rows. Most checks then read the window's own recordset, whose position is the
 * current take. Prompts are scripted before the call that raises them.
 */
#include "capture_fixture.h"

#include "capture/capture_daily.h"
#include "production/frmimport.h"
#include "production/frmproduction.h"

#include <QFile>
#include <QScopeGuard>

#include <sqlite3.h>

namespace strovel::test {
namespace {

// CaptureTest with a daily-roll file open in the Daily Roll window.
class CaptureDailyTest : public CaptureTest {
protected:
    // Runs after CaptureTest has opened the project. The roll's path and database are in place
    // before the hooks are installed.
    CaptureDailyTest() {
        dailyPath = folders.programFile("Roll1.dly");
        Copy("MastDly.mdb", dailyPath);
        gsDailyFile = dailyPath;
        gdbDaily = gwsMain.OpenDatabase(dailyPath);
        InstallDailyRollHooks();
        // CaptureTest marks the production window as open; that is undone here so that the tests
        // work with the daily roll window.
        gaFormOpen[kFormProdSingle] = false;
        setCombo(ConfigDetail().cmbCaptureMode(0), "DAILY ROLL IN");
    }
    // Removes the hooks before closing the database, the reverse of the constructor's order.
    // CaptureTest's destructor runs afterwards.
    ~CaptureDailyTest() override {
        RemoveDailyRollHooks();
        gdbDaily.Close();
        gsDailyFile.clear();
    }

    // Takes numbered from 1: "action/done/in/out/lab" each ("~" an empty value).
    frmProduction& open(const QStringList& takes) {
        // Event numbers follow the position in the list, so a test can name a take by its place,
        // starting at 1.
        int number = 0;
        for (const QString& take : takes) {
            const QStringList v = take.split('/');
            QVariantList values{++number};
            for (const QString& x : v)
                values << (x == "~" ? QVariant() : QVariant(x));
            gdbDaily.Execute("INSERT INTO [Daily] ([Event Number], [Action], [Done], [Capture In Ink], "
                             "[Capture Out Ink], [Lab Roll]) VALUES (?, ?, ?, ?, ?, ?)",
                             values, dao::dbFailOnError);
        }
        // Shown after the inserts, so the window opens on the complete roll.
        ShowDailyRollWindow();
        return *DailyRollWindow();
    }
    static int current(frmProduction& w) { return w.Daily()["Event Number"].toInt(); }

    QString dailyPath;
};

TEST_F(CaptureDailyTest, MovesToTheNextUsableTakeAndHaltsAtTheEnd) {
    // Skip, done and empty records are passed over; Circle is usable.
    frmProduction& w =
        open({"0/0/0100+00/0110+00/A", "1/0/~/~/B", "0/1/~/~/C", "~/0/~/~/D", "2/0/0200+00/0210+00/E", "0/1/~/~/F"});
    w.dbDaily.MoveFirst();
    // From take 1 this passes 2 (action 1), 3 (done) and 4 (no action) and stops on 5 (action 2).
    MoveToNextDailyRecord();
    EXPECT_EQ(current(w), 5);
    EXPECT_TRUE(log().bDailyEventFound);
    prompts.answerMsgDialog("OK", "End of daily roll reached.  Capture has been halted.");
    // Take 6 is the one left and it is done, so nothing is found. The window rests on that last
    // record instead of running past it, the found flag drops and the capture button is released.
    MoveToNextDailyRecord();
    EXPECT_EQ(current(w), 6);
    EXPECT_FALSE(log().bDailyEventFound);
    EXPECT_NE(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value(), controls::tbrPressed);
}

TEST_F(CaptureDailyTest, CapturePointsOfTheCurrentTake) {
    frmProduction& w = open({"0/0/0100+00/0110+00/A", "1/1/0200+00/0210+00/A", "0/0/0300+00/0310+00/B"});
    auto& cfg = ConfigDetail();
    // FFFF+FF stands for no point. With "DAILY ROLL IN" the out point of take 1 is the in ink of
    // take 2, 0200+00, when the delay is 2, and no point when it is 0. With "DAILY ROLL IN & OUT"
    // it is the take's own out ink, 0110+00.
    const struct {
        const char* mode;
        const char* delay;
        const char* advance;
        int take;
        const char* out;
        const char* nextIn;
    } rows[] = {
        {"DAILY ROLL IN", "0", "0", 1, "FFFF+FF", "0200+00"},
        {"DAILY ROLL IN", "2", "0", 1, "0200+00", "0200+00"}, // the next record, used or not
        {"DAILY ROLL IN", "x", "0", 1, "", "0200+00"},        // a delay that is no number fails
        {"daily roll in", "0", "0", 3, "0310+00", "0300+00"}, // the last take gives its own points
        {"DAILY ROLL IN & OUT", "2", "2", 1, "0110+00", "0200+00"},
    };
    for (const auto& r : rows) {
        setCombo(cfg.cmbCaptureMode(0), r.mode);
        cfg.txtInkDelay(0).SetText(r.delay);
        cfg.txtInkAdvance(0).SetText(r.advance);
        // The two functions take no arguments, so the mode, the offsets and the current take must
        // be set before they are called.
        w.dbDaily.MoveFirst();
        while (current(w) != r.take)
            w.dbDaily.MoveNext();
        EXPECT_EQ(GetDailyCaptureOut(), r.out) << r.mode << " " << r.delay;
        EXPECT_EQ(GetNextDailyCaptureIn(), r.nextIn) << r.mode << " " << r.take;
    }
}

TEST_F(CaptureDailyTest, SearchTakesTheFirstUsableMatchFromTheStart) {
    frmProduction& w = open({"1/0/~/~/AB12", "0/1/~/~/AB12", "0/0/~/~/CD34", "2/0/~/~/AB12", "0/0/~/~/AB12"});
    // The search starts from take 5, itself a usable match, and still lands on 4. It begins at the
    // first record and passes 1 (action 1), 2 (done) and 3 (another lab roll).
    w.dbDaily.MoveLast();
    EXPECT_TRUE(SearchForDailyRecord("AB12", "Lab Roll"));
    EXPECT_EQ(current(w), 4);
    EXPECT_FALSE(SearchForDailyRecord("ab12", "Lab Roll")); // exact text
    // A failed search leaves the window on the take where it stood.
    EXPECT_EQ(current(w), 4);
}

TEST_F(CaptureDailyTest, NoInkIsNoPointWhateverTheOffset) {
    // The offset changes the feet and keeps the frames: 0100+05 plus 2 is 0102+05. Below zero the
    // feet wrap within four digits, so 1 - 2 = -1 becomes 9999. Empty or blank ink and FFFF+FF
    // stay without a point.
    const struct {
        const char* ink;
        double feet;
        const char* point;
    } rows[] = {{"", 2, "FFFF+FF"},
                {"FFFF+FF", 2, "FFFF+FF"},
                {"  ", -3, "FFFF+FF"},
                {"0100+05", 2, "0102+05"},
                {"0001+10", -2, "9999+10"}};
    for (const auto& r : rows)
        EXPECT_EQ(DailyInkPoint(r.ink, r.feet), r.point) << r.ink;
}

TEST_F(CaptureDailyTest, AStoredTakeIsDoneAndTheRollMovesOn) {
    frmProduction& w = open({"0/0/0100+00/0110+00/A", "1/0/~/~/B", "0/0/0300+00/0310+00/C"});
    // There is no WHERE, so the three takes share these values and the lab roll alone tells which
    // one was stored.
    gdbDaily.Execute("UPDATE [Daily] SET [Sound Roll] = 'S7', [Take] = '3', [Camera] = 'B', [Comment] = 'day 2'");
    // With this box ticked the camera is appended to the take: "3" and "B" are stored as "3B".
    ConfigDetail().chkCaptureCamera(0).SetValue(1);
    w.dbDaily.MoveFirst();
    // Set by hand because no search has run; it marks the current take as the one to capture.
    log().bDailyEventFound = true;
    dao::Recordset rs = storeLockEntryToLockExit();
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(rs["Lab Roll"].toString(), "A");
    EXPECT_EQ(rs["Sound Roll"].toString(), "S7");
    EXPECT_EQ(rs["Take"].toString(), "3B");
    EXPECT_EQ(rs["Comments"].toString(), "In: Lock Entry, Out: Lock Exit, day 2");
    auto done = gdbDaily.OpenRecordset("SELECT [Done] FROM [Daily] ORDER BY [Event Number]", dao::dbOpenSnapshot);
    EXPECT_TRUE(done["Done"].toBool());
    // The roll passes take 2, whose action is 1, and stops on take 3.
    EXPECT_EQ(current(w), 3);
    EXPECT_TRUE(log().bDailyEventFound);
}

// Capture started straight after an import takes the imported takes in turn, each marked done, and
// stops at the end of the roll.
TEST_F(CaptureDailyTest, CaptureRightAfterAnImportTakesTheImportedTakes) {
    // This finished take holds number 1, so the first imported take is expected at number 2.
    frmProduction& w = open({"0/1/~/~/OLD"});
    InstallImportHooks();
    giCommState = giCOMM_BROADCAST;
    // A scope guard, so the global state is restored even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] {
        giCommState = giCOMM_NOCOMM;
        EnableForCapture(true);
        RemoveImportHooks();
        frmMDI().SetTag(QString());
    });
    const QString path = folders.programFile("takes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Lab\tScene\tTake\r\nL1\t12\t1\r\nL2\t12\t2\r\nL3\t14\t1\r\n");
    file.close();
    // The main window's tag carries the path of the file to import, so it is set before the import
    // window is shown.
    frmMDI().SetTag(path);
    // The window is modal, so its handler has to be scripted before ShowImportWindow is called.
    prompts.answerWindow("frmImport", [](ModalWindow& window) {
        auto* import = dynamic_cast<frmImport*>(controls::FormOfModalWindow(window));
        EXPECT_NE(import, nullptr);
        if (!import) return 0;
        import->optYes.SetValue(true);
        // Each pair is a combo box and the entry to pick in it: Lab, Scene and Take are columns 1,
        // 2 and 3 of the file.
        for (const auto& [list, column] : {std::pair{2, 1}, {6, 2}, {7, 3}})
            import->Combo1(list).UserSelect(column);
        import->btnImport.UserClick();
        return 0;
    });
    ShowImportWindow();
    EXPECT_EQ(current(w), 2);

    log().cmbVTRoll.SetListIndex(1);
    ToggleCaptureMode();
    ASSERT_TRUE(gbCaptureModeOn);
    for (int take = 1; take <= 3; ++take) {
        // Storing the third take leaves no usable one, so the halt message comes during that pass.
        // It is scripted just before, and the check after the loop proves that it was asked.
        if (take == 3) prompts.answerMsgDialog("OK", "End of daily roll reached.  Capture has been halted.");
        storeLockEntryToLockExit();
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_FALSE(gbCaptureModeOn);
    QStringList stored;
    auto rs = gdbProject.OpenRecordset("SELECT * FROM [Events] ORDER BY [Event Number]", dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        stored << rs["Lab Roll"].toString() + "/" + rs["Scene"].toString() + "/" + rs["Take"].toString();
    EXPECT_EQ(stored, QStringList({"L1/12/1", "L2/12/2", "L3/14/1"}));
    auto done = gdbDaily.OpenRecordset("SELECT [Done] FROM [Daily] ORDER BY [Event Number]", dao::dbOpenSnapshot);
    for (; !done.Eof(); done.MoveNext())
        EXPECT_TRUE(done["Done"].toBool());
}

// Another program reading a database file: while it reads, no change to the file can be committed.
class ProjectReader {
public:
    explicit ProjectReader(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        // BEGIN alone takes no lock in SQLite; the SELECT takes the shared one. The transaction is
        // left open, so the lock lasts until the connection closes.
        sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    ~ProjectReader() { sqlite3_close(db_); }
    // A copy would close the same connection twice.
    ProjectReader(const ProjectReader&) = delete;
    ProjectReader& operator=(const ProjectReader&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// The row, its placeholder and the take marked done are stored together or not at all: a reader of
// either file keeps the event from being committed.
TEST_F(CaptureDailyTest, AnEventThatCannotBeCommittedChangesNothing) {
    frmProduction& w = open({"0/0/0100+00/0110+00/A", "0/0/0300+00/0310+00/C"});
    ASSERT_TRUE(CheckForTagEvents());
    // Recorded before the failures, so that each pass can show the placeholders unchanged.
    const QStringList tags = placeholderTags();
    for (const QString& busy : {projectPath, dailyPath}) {
        SCOPED_TRACE(busy.toStdString());
        w.dbDaily.MoveFirst();
        log().bDailyEventFound = true;
        {
            // The reader lives in this inner block alone, so its file is free again before the
            // next pass or the final capture.
            ProjectReader reader(busy);
            prompts.answerMsgDialog("OK", "Error Capturing event Out Point.");
            // The helper expects AddCaptureEvent to return true even here; the failure shows in
            // the prompt, the warning sound and the unchanged data.
            storeLockEntryToLockExit();
        }
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(eventCount(), 0);
        EXPECT_EQ(log().Events().RecordCount(), 0);
        EXPECT_EQ(gsLastEventNumber, "0");
        EXPECT_EQ(placeholderTags(), tags);
        EXPECT_EQ(gsLastCaptureSound, "CaptureWarning");
        auto done = gdbDaily.OpenRecordset("SELECT [Done] FROM [Daily] WHERE [Event Number] = 1", dao::dbOpenSnapshot);
        EXPECT_FALSE(done["Done"].toBool());
        EXPECT_EQ(current(w), 1);
    }

    // Once the files are free the same take is captured, with the lists read again after the undo.
    storeLockEntryToLockExit();
    // One error for each of the two busy files, and none for this capture.
    EXPECT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(eventCount(), 1);
    EXPECT_EQ(log().Events().RecordCount(), 1);
    EXPECT_EQ(gsLastEventNumber, "1");
    // The stored event takes tag 1A2B0001, so the placeholders move on to the next two.
    EXPECT_EQ(placeholderTags(), QStringList({"1A2B0002", "1A2B0003"}));
    EXPECT_EQ(current(w), 2);
}

} // namespace
} // namespace strovel::test

// Export runs: one file per chosen roll, opened from File > Export as the operator does.

#include "reports_fixture.h"

#include "shell/main_window_hooks.h"
#include "events/install.h"
#include "shell/frmmdi.h"

#include <QDirIterator>

namespace strovel::test {
namespace {

class ExportRunTest : public ReportsTest {
protected:
    // The handlers have to be installed before a test clicks the menu item, and the target folder
    // has to exist before any export is written.
    ExportRunTest() {
        InstallReportWindows();
        InstallEventLogWindows();
        InstallMainWindowHandlers();
        frmMDI().mnuFileExport.SetEnabled(true);
        outDir = folders.programFile("out");
        QDir().mkpath(outDir);
    }
    // These globals outlive the fixture; clearing them keeps one test's window and roll choice out
    // of the next.
    ~ExportRunTest() override {
        gReportWindow = {};
        gVTRollChosen = {};
    }

    // Covers three cases at once: a plain roll, a name with an apostrophe that must survive both
    // queries and file names, and a roll without events.
    void ThreeRolls() {
        AddRoll("A001", "Day one");
        AddRoll("O'Neil", "Night");
        AddRoll("C003", "Empty");
        AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
        AddTake("A001", 2, "01:00:01:00", "01:00:02:00", "00:00:01:00");
        AddTake("O'Neil", 3, "02:00:00:00", "02:00:01:00", "00:00:01:00");
    }
    // File > Export with the event log on a roll choice; `act` works the dialog shown.
    void Export(int logIndex, const std::function<void(frmReports&)>& act) {
        LogOn(logIndex);
        // Has to be queued before the click below, because the dialog is worked from inside that
        // click. When Export returns, the run is over and its files can be checked.
        prompts.answerWindow("frmReports", [act](ModalWindow& window) {
            act(static_cast<frmReports&>(*controls::FormOfModalWindow(window)));
            return 0;
        });
        frmMDI().mnuFileExport.UserClick();
    }
    // The dialog's choices: format, every roll and a target, then Export.
    static void ExportAll(frmReports& d, int format, const QString& target, bool hd = false) {
        // The format is the index in the list; index 4, for example, writes ALE.
        d.cmbExportFormat.SetListIndex(format);
        for (int i = 0; i < d.RollList.ListCount(); ++i)
            d.RollList.SetSelected(i, true);
        d.chkHDVideoTC.SetValue(hd ? 1 : 0);
        d.msTargetFile = target;
        d.btnOK(2).UserClick();
    }
    QStringList Written() const {
        // Sorted by name, so that whole lists can be compared.
        QStringList names = QDir(outDir).entryList(QDir::Files, QDir::Name);
        return names;
    }

    QString outDir;
};

TEST_F(ExportRunTest, EachRollGetsItsFileAndEmptyRollsNone) {
    ThreeRolls();
    // Only the folder and the extension of the target count: "Day1" is dropped, each file takes
    // its roll's name, and the extension is written in capitals. The user's ini file then
    // remembers the pattern, not the name typed.
    Export(1, [&](frmReports& d) { ExportAll(d, 1, outDir + "/Day1.ftl"); });
    EXPECT_EQ(Written(), (QStringList{"A001.FTL", "O'Neil.FTL"})) << "the empty roll gets no file";
    EXPECT_EQ(ReadIni("Export", "TargetFilename", "", gsUserIniFile), outDir + "/*.FTL");
    EXPECT_EQ(ReadIni("Export", "Definition", "", gsUserIniFile), "1");

    Export(1, [&](frmReports& d) {
        // The HD option adds _HD to the names, so these files do not meet those of the first run
        // and no overwrite question is expected.
        ExportAll(d, 3, outDir + "/Day1.ftl", true);
        EXPECT_FALSE(d.Visible());
    });
    EXPECT_TRUE(Written().contains("A001_HD.FTL"));
    EXPECT_TRUE(Written().contains("O'Neil_HD.FTL"));
}

TEST_F(ExportRunTest, OverwriteDeclinedSkipsTheRollAndOnlySkipsCancel) {
    ThreeRolls();
    QFile old(outDir + "/A001.FTL");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Export(1, [&](frmReports& d) {
        prompts.answerMsgDialog("No",
                                "Target file for roll \"A001  Day one\" already exists.  Do you wish to overwrite it?");
        // Only A001 has a file already, so one question is asked. The "No" must hold for that roll
        // alone and let the next one be written.
        ExportAll(d, 0, outDir + "/*.FTL");
    });
    EXPECT_EQ(FileBytesOf(outDir + "/A001.FTL"), "old");
    EXPECT_TRUE(QFile::exists(outDir + "/O'Neil.FTL"));

    // One roll, its file kept: nothing written, "Export Cancelled." and the dialog stays.
    Export(1, [&](frmReports& d) {
        // The dialog opens with the roll of the event log already chosen, and this run leaves it
        // so.
        EXPECT_EQ(d.SelectedRollIds(), QStringList{"A001"});
        d.cmbExportFormat.SetListIndex(0);
        d.msTargetFile = outDir + "/A001.FTL";
        // Answers are used in this order: the overwrite question first, then the notice that
        // nothing was exported.
        prompts.answerMsgDialog("No", "already exists").answerMsgDialog("OK", "Export Cancelled.");
        d.btnOK(2).UserClick();
        EXPECT_TRUE(d.Visible());
        d.btnCancel(2).UserClick();
    });
}

TEST_F(ExportRunTest, ThreePerfIsRefusedByFtl10Only) {
    AddRoll("A001", "Day one");
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00", {{"Film Gauge", "35 mm 3 perf"}});
    Export(1, [&](frmReports& d) {
        d.cmbExportFormat.SetListIndex(0);
        d.msTargetFile = outDir + "/A001.FTL";
        // Format 0 refuses the gauge and writes nothing, but leaves the dialog usable, so the same
        // window can try format 1 next.
        prompts.answerMsgDialog("OK", "3 perf is not supported in the FTL 1.0 file format.")
            .answerMsgDialog("OK", "Export Cancelled.");
        d.btnOK(2).UserClick();
        EXPECT_TRUE(Written().isEmpty());
        d.cmbExportFormat.SetListIndex(1);
        d.msTargetFile = outDir + "/A001.FTL";
        d.btnOK(2).UserClick();
    });
    EXPECT_EQ(Written(), QStringList{"A001.FTL"});
}

TEST_F(ExportRunTest, RollIdWithSlashIsSkippedAndNothingLandsOutside) {
    AddRoll("A001", "Day one");
    // Used in a file name, this roll would climb out of the target folder.
    AddRoll("../x/B", "Sneaky");
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    AddTake("../x/B", 2, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    Export(2, [&](frmReports& d) {
        prompts.answerMsgDialog("OK", "The VT Roll \"../x/B\" cannot be part of a file name");
        ExportAll(d, 2, outDir + "/*.FTL");
    });
    EXPECT_EQ(Written(), QStringList{"A001.FTL"});
    // Searches the whole test root, not just the target folder, since a stray file would lie
    // elsewhere. The one match allowed is A001's.
    QDirIterator all(folders.root(), {"*.FTL"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (all.hasNext()) {
        all.next();
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST_F(ExportRunTest, UnwritableFolderIsReportedWithTheFile) {
    ThreeRolls();
    // A file where the folder should be: no export file can be made there, whoever runs the test.
    const QString blocked = folders.programFile("blocked");
    QFile block(blocked);
    // Opening for writing creates the file; it may stay empty, as its mere presence stops a folder
    // of that name.
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    Export(1, [&](frmReports& d) {
        prompts.answerMsgDialog("OK", "Error occurred while generating report.");
        ExportAll(d, 1, blocked + "/*.FTL");
        EXPECT_FALSE(d.Visible()) << "the clean-up hides the dialog";
    });
    // Must stop on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(prompts.asked().empty());
    // The first roll's path has to be in the message, so the operator can see which file failed.
    EXPECT_TRUE(prompts.asked().back().text.contains(blocked + "/A001.FTL")) << prompts.asked().back().text.toStdString();
    // The target is remembered even though the run failed.
    EXPECT_EQ(ReadIni("Export", "TargetFilename", "", gsUserIniFile), blocked + "/*.FTL");
}

TEST_F(ExportRunTest, EditingFormatsAndTheViewOption) {
    ThreeRolls();
    Export(1, [&](frmReports& d) {
        // The view option applies to the run as a whole: two files are written, but only the later
        // one, O'Neil's, is opened.
        d.chkViewFile.SetValue(1);
        ExportAll(d, 4, outDir + "/*.ALE");
    });
    EXPECT_EQ(Written(), (QStringList{"A001.ALE", "O'Neil.ALE"}));
    // "Heading" is the first line of an ALE file, the same one ReadAle looks for.
    EXPECT_TRUE(FileBytesOf(outDir + "/A001.ALE").startsWith("Heading"));
    EXPECT_EQ(opened, QStringList{outDir + "/O'Neil.ALE"}) << "only the last file opens";
    EXPECT_EQ(ReadIni("Reports", "ViewExportFile", "", gsUserIniFile), "True");
}

} // namespace
} // namespace strovel::test

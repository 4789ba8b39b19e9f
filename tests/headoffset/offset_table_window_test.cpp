// The head-offset tables as the user opens them from the setup window, over real files and the
// Encoder emulator.

#include "table_fixture.h"

#include "devicelink/link_state.h"
#include "headoffset/calibration_install.h"
#include "support/pump_until.h"
#include "support/window_driver.h"

#include <QRegularExpression>
#include <QTimer>

namespace strovel::test {
namespace {

using namespace headoffset;

// Each test starts with the setup in the database and its KeyKode offsets at 0, so a later 0 means
// nothing was stored and any other number came from the test.
class OffsetTableWindowTest : public HeadOffsetTableTest {
protected:
    OffsetTableWindowTest() {
        AddSetup(kSetup);
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 0 WHERE [Telecine] = ?", {kSetup});
    }
    const QString kSetup = "Ann's";
};

// Cancel comes first on purpose: it must leave 0 behind, which the second round then expects to
// see listed before its OK stores 2500. In the other order the list would already show 2500.
TEST_F(OffsetTableWindowTest, TheKeyKodeTableTellsTheUnitTheSetupAndKeepsTypedOffsetsOnlyOnOK) {
    StartUnit(1024);
    gbVideo525 = true;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        unit.clearCommands();
        InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
            EXPECT_EQ(t.Caption(), "KeyKode Head Offsets");
            EXPECT_FALSE(t.ReadOnly());
            // With none of the optional gauges in the setup, the 525i/60 rows come down to three.
            EXPECT_EQ(Listed(t), QStringList({"525i/60 FG1620 FR3060I 0", "525i/60 FG354P FR3060I 0",
                                              "525i/60 FG354R FR3060I 0"}));
            // The cell's text is a description looked up for display; the row underneath keeps the
            // internal code.
            EXPECT_EQ(t.tdgHeadOffsets.CellText(0, 1), "16 mm 20 frm/key") << "gauges show their descriptions";
            EXPECT_EQ(t.tdgHeadOffsets.CellText(0, 2), "30 frames per second (60i)");
            // Typed offsets live in an open transaction while the table is up, which is how Cancel
            // can take them back. The level has to be 0 again after either button.
            EXPECT_EQ(gwsMain.TransactionLevel(), 1);
            // Only the offset takes typing.
            EXPECT_FALSE(t.tdgHeadOffsets.UserEditCell(1, 0, "PAL"));
            // Row 1 is FG354P and column 3 the offset, matching the row read back below.
            EXPECT_TRUE(t.tdgHeadOffsets.UserEditCell(1, 3, "2500"));
            EXPECT_TRUE((ok ? t.btnOK : t.btnCancel).UserClick());
        }, QString(), SetupEnd::OK);
        EXPECT_EQ(gwsMain.TransactionLevel(), 0);
        EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "KeyKode Offset").toInt(), ok ? 2500 : 0);
        // "Generic" type, "2 Pulses per Frame", "No Frame Pulse", video delay 4, film delay 3.
        const QStringList sent = Received();
        // Only the first five commands are compared, because the setup window's own OK may send
        // more after them.
        ASSERT_GE(sent.size(), 5);
        EXPECT_EQ(sent.mid(0, 5), QStringList({"A4:000000", "89:02", "8B:03", "49:04", "80:03"}));
    }
}

// Covers a setup made for SD and later opened on an HD unit: opening adds the missing rows and
// must not touch the old ones.
TEST_F(OffsetTableWindowTest, SDRowsOpenedOnAnHDUnitStayAndTheHDRowsAreAdded) {
    StartUnit(256);
    gbVideo1080i60 = true;
    // Leaves only the SD rows, as such a setup would have them.
    gdbUser.Execute("DELETE * FROM [Head Offsets] WHERE [Telecine] = ? AND [Video Standard] NOT IN ('525i/60', "
                    "'625i/50')",
                    {kSetup});
    // A value found nowhere else marks the old rows, so one that was rebuilt from the templates
    // would differ from the snapshot.
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 4321 WHERE [Telecine] = ?", {kSetup});
    // A row that belongs to no setup; opening the table is expected to clear it away.
    gdbUser.Execute("INSERT INTO [Head Offsets] ([Telecine], [Video Standard], [Film Gauge]) VALUES (NULL, "
                    "'525i/60', 'FG354P')");
    // Taken after all the changes above, so it is exactly what has to survive.
    const QStringList sdRows = HeadOffsets(kSetup);
    InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
        // The grid shows just the standard in use, although the SD rows are still in the database.
        EXPECT_EQ(Listed(t).size(), 3);
        for (const QString& row : Listed(t))
            EXPECT_TRUE(row.startsWith("1080i/60 ")) << row.toStdString();
        EXPECT_TRUE(t.btnCancel.UserClick());
    }, QString(), SetupEnd::OK);
    const QStringList after = HeadOffsets(kSetup);
    for (const QString& row : sdRows)
        EXPECT_TRUE(after.contains(row)) << "kept: " << row.toStdString();
    // The new rows are made outside the transaction that Cancel undoes.
    EXPECT_GT(after.size(), sdRows.size()) << "the HD rows were added and Cancel kept them";
    EXPECT_TRUE(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] IS NULL").isEmpty());
}

// Each case breaks one condition of an otherwise writable table and expects that table's own
// warning, no buttons but OK, no typing, no commands and no transaction.
TEST_F(OffsetTableWindowTest, EachReadOnlyCauseWarnsSendsNothingAndBeginsNoTransaction) {
    const struct {
        const char* name;
        const char* kind;
        std::function<void()> cause;
        const char* warning;
    } cases[] = {
        {"no link", "KeyKode", [] { giCommState = giCOMM_NOCOMM; }, "Strovel is not communicatign with the hardware"},
        {"unit not configured", "KeyKode",
         [] {
             frmMDI().panDef.SetText("Config");
             frmMDI().panDef.SetForeColor(255);
         },
         "Device configuration has not be initialized."},
        {"no standard", "KeyKode", [] { gbVideo525 = false; }, "Video Input Missing."},
        {"film TC, no link", "ARRI", [] { giCommState = giCOMM_NOCOMM; }, "Strovel is not communication with the Encoder"},
        {"film TC, no standard", "Matrix", [] { gbVideo525 = false; }, "Video Reference to Encoder Missing."},
    };
    StartUnit(1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to a linked unit with a known standard before the cause is applied, since the
        // previous round left its own cause behind.
        giCommState = giCOMM_SELECT;
        gbVideo525 = true;
        c.cause();
        unit.clearCommands();
        InTable(
            kSetup, c.kind,
            [&](HeadOffsetTable& t) {
            EXPECT_TRUE(t.ReadOnly());
            // Only the KeyKode table marks its caption as read only; comparing the two conditions
            // also checks that the film time-code captions stay unmarked.
            EXPECT_EQ(t.Caption().endsWith(" (Read Only)"), QString(c.kind) == "KeyKode");
            for (controls::CommandButton* b : {&t.btnCancel, &t.btnLearn, &t.btnAdjust, &t.btnTest})
                EXPECT_FALSE(b->Visible());
            EXPECT_TRUE(t.btnOK.Visible());
            EXPECT_FALSE(t.tdgHeadOffsets.UserEditCell(0, 3, "77"));
            EXPECT_EQ(gwsMain.TransactionLevel(), 0);
            EXPECT_TRUE(t.btnOK.UserClick());
            },
            c.warning);
        EXPECT_TRUE(gbReadOnly);
        // The set-up that a writable KeyKode table sends on opening must not go out from a
        // read-only one.
        EXPECT_TRUE(unit.commands().empty()) << Received().join(' ').toStdString();
        // The panel is what marks the unit as not configured, so it is cleared here or the
        // following cases would warn about that instead.
        frmMDI().panDef.SetText(QString());
        frmMDI().panDef.SetForeColor(controls::vbWindowText);
    }
    // Nothing left over means every expected warning really appeared.
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// The flag is already set before the table opens, as the configuration editor would leave it. The
// setup name has no rows yet, so the test also shows that read only limits what the user can
// change and not the creation of missing rows.
TEST_F(OffsetTableWindowTest, OpenedFromTheConfigurationEditorNothingCanBeChangedButRowsAreMade) {
    StartUnit(1024);
    gbVideo625 = true;
    gbReadOnly = true;
    gsCurrentTelecine = "New's setup";
    prompts.answerWindow("frmHeadOffset", [](ModalWindow& window) {
        auto& t = dynamic_cast<HeadOffsetTable&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(t.Caption(), "KeyKode Head Offsets (Read Only)");
        EXPECT_EQ(Listed(t).size(), 6) << "three gauges at two 625i/50 rates";
        EXPECT_FALSE(t.btnLearn.Visible());
        // The buttons are hidden, so the methods are called directly: they have to refuse by
        // themselves, as does the double-click that would open Adjust.
        t.Learn();
        t.Test();
        t.tdgHeadOffsets.UserDoubleClick();
        EXPECT_EQ(gwsMain.TransactionLevel(), 0);
        return 0;
    });
    // Set before the window is shown, which is when the answer queued above runs.
    gKeyKodeAdjust = [](controls::Form&, const HeadOffsetRow&, FilmTCKind) -> QString {
        ADD_FAILURE() << "a read-only table opened the adjust window";
        return "5";
    };
    gHeadOffsetWindow.show();
    gHeadOffsetWindow.unload();
    EXPECT_FALSE(HeadOffsets("New's setup").isEmpty());
    EXPECT_TRUE(unit.commands().empty());
}

// Replaces both calibration windows with fakes that log the call and return a chosen text, so that
// only the table's handling of results is tested.
TEST_F(OffsetTableWindowTest, LearnAndAdjustStoreTheCalibrationWindowsResultsByTheirRules) {
    StartUnit(1024);
    gbVideo525 = true;
    QStringList asked;
    QString answer;
    // Builds a hook for either window. The name is copied because it is a parameter that is gone
    // once the hook exists, while the log and the answer are shared by reference so each step can
    // set a new answer.
    auto fake = [&](const char* name) {
        return [&, name](controls::Form& owner, const HeadOffsetRow& row, FilmTCKind) {
            asked << QString(name) + " " + owner.Name() + " " + row.filmGauge + " " + row.filmRate + " " +
                         QString::number(row.keyKodeOffset);
            return answer;
        };
    };
    gKeyKodeWizard = fake("learn");
    gKeyKodeAdjust = fake("adjust");
    InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
        SelectGauge(t, "FG354P");
        // The steps build on each other. 3078 is learned and survives a learned -1 and 0; Adjust
        // then stores 0, which survives its -1; the double-click goes to Adjust and stores 700.
        const struct {
            std::function<void()> press;
            const char* result;
            int shown;
        } steps[] = {
            {[&] { t.btnLearn.UserClick(); }, "3078", 3078}, {[&] { t.btnLearn.UserClick(); }, "-1", 3078},
            {[&] { t.btnLearn.UserClick(); }, "0", 3078},    {[&] { t.btnAdjust.UserClick(); }, "0", 0},
            {[&] { t.btnAdjust.UserClick(); }, "-1", 0},     {[&] { t.tdgHeadOffsets.UserDoubleClick(); }, "700", 700},
        };
        for (const auto& s : steps) {
            answer = s.result;
            s.press();
            EXPECT_EQ(t.CurrentRow().keyKodeOffset, s.shown) << s.result;
            // The grid has to agree with the current row, so a result that was stored but not
            // shown is caught.
            EXPECT_EQ(t.tdgHeadOffsets.CellValue(t.tdgHeadOffsets.Row(), 3).toInt(), s.shown) << s.result;
        }
        EXPECT_EQ(asked.first(), "learn frmHeadOffset FG354P FR3060I 0");
        // The log holds the offset passed in, before the result is stored: the last call still
        // sees 0, although it returns 700.
        EXPECT_EQ(asked.last(), "adjust frmHeadOffset FG354P FR3060I 0");
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
    // All six presses reached a window, so the unchanged values come from refused results and not
    // from missed clicks.
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "KeyKode Offset").toInt(), 0) << "Cancel kept nothing";
}

// The KeyKode column takes 0 to 7000, as Learn and Adjust do; a stored offset outside that range
// (from an older database) is refused by Test, Adjust and Learn rather than sent as another value.
TEST_F(OffsetTableWindowTest, AKeyKodeOffsetOutsideItsRangeIsRefusedAndNeverSentAsAnother) {
    // Two parts: what the cell accepts from the keyboard, and what the buttons do with a bad value
    // already in the database.
    StartUnit(1024);
    gbVideo525 = true;
    const QString range = "The KeyKode head offset must be a whole number from 0 to 7000.";
    int adjusted = 0, learned = 0;
    // The hooks only count. They return -1, which is not stored, so a call that should not happen
    // shows in the counter alone.
    gKeyKodeAdjust = [&](controls::Form&, const HeadOffsetRow&, FilmTCKind) {
        ++adjusted;
        return QString("-1");
    };
    gKeyKodeWizard = [&](controls::Form&, const HeadOffsetRow&, FilmTCKind) {
        ++learned;
        return QString("-1");
    };
    InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
        SelectGauge(t, "FG354P");
        const struct {
            const char* typed;
            bool taken;
        } cases[] = {{"-5", false},  {"70000", false}, {"999999999", false}, {"7001", false},
                     {"abc", false}, {"0", true},      {"7000", true}};
        for (const auto& c : cases) {
            // A message is queued only for refused values; the check for leftovers in each round
            // proves that it appeared then, and not one case later.
            if (!c.taken) prompts.answerMsgDialog("OK", range);
            EXPECT_EQ(t.tdgHeadOffsets.UserEditCell(t.tdgHeadOffsets.Row(), 3, c.typed), c.taken) << c.typed;
            EXPECT_EQ(prompts.unanswered(), 0u) << c.typed;
        }
        EXPECT_TRUE(t.btnOK.UserClick());
    }, QString(), SetupEnd::OK);
    // The last accepted entry is the upper limit, so this also shows that 7000 itself is allowed.
    EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "KeyKode Offset").toInt(), 7000);

    // The unit gets the offset in two bytes, so 70000 cut to 16 bits would arrive as 4464, a
    // plausible offset. That is why the value has to be refused and not shortened.
    for (const int stored : {-5, 9000, 70000}) {
        SCOPED_TRACE(stored);
        // Written straight to the database, since the grid would not accept these values.
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = ? WHERE [Telecine] = ? AND [Film Gauge] = "
                        "'FG354P'",
                        {stored, kSetup});
        InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
            SelectGauge(t, "FG354P");
            // Opening the table has already sent the setup, so the log is cleared to count only
            // what the three buttons send.
            unit.clearCommands();
            prompts.answerMsgDialog("OK", range);
            EXPECT_TRUE(t.btnTest.UserClick());
            prompts.answerMsgDialog("OK", range);
            EXPECT_TRUE(t.btnAdjust.UserClick());
            prompts.answerMsgDialog("OK", range);
            EXPECT_TRUE(t.btnLearn.UserClick());
            EXPECT_TRUE(unit.commands().empty()) << Received().join(' ').toStdString();
            EXPECT_TRUE(t.btnCancel.UserClick());
        });
    }
    // Both stay 0 because Adjust and Learn check the stored value before they open their windows.
    EXPECT_EQ(adjusted, 0);
    EXPECT_EQ(learned, 0);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// An offset typed into a cell without Enter is what Test and Adjust take when their access keys are pressed.
TEST_F(OffsetTableWindowTest, AccessKeysTakeTheOffsetTypedInACell) {
    // Real windows are needed here, because access keys and focus work on key events and the
    // direct click helpers would bypass them.
    OnScreen screen;
    StartUnit(1024);
    gbVideo525 = true;
    QString presetForTest;
    // Starts at a value no valid offset has, so a hook that never ran cannot pass for one that
    // did.
    double adjusted = -1;
    gKeyKodeAdjust = [&](controls::Form&, const HeadOffsetRow& row, FilmTCKind) {
        adjusted = row.keyKodeOffset;
        return QString("-1");
    };
    InSetupWindow(kSetup, [](frmTelecineDetail& d) { EXPECT_TRUE(d.btnKKHeadOffsets.UserClick()); });
    prompts.answerWindow("frmHeadOffset", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            // Queued inside the open table and before the key press that opens it. By the time
            // this window appears the set-up has been sent, so the 4B command is in the log.
            prompts.answerWindow("frmHOTest", [&](ModalWindow&) {
                presetForTest = Received().filter(QRegularExpression("^4B:")).join(' ');
                return 0;
            });
            w.clickCell("tdgHeadOffsets", 1, 3).type("2500");
            // Drops what opening the table sent, leaving just the set-up of Test.
            unit.clearCommands();
            w.alt('t');
            PumpUntil([&] { return !presetForTest.isEmpty(); });
            // 2500 is 0x09C4, sent low byte first.
            EXPECT_EQ(presetForTest, "4B:C409") << "2500, not the stored 0";
            w.clickCell("tdgHeadOffsets", 1, 3).type("3000").alt('a');
            EXPECT_EQ(adjusted, 3000);
            w.click("btnCancel");
        });
    });
    // Everything above only queues what is to happen; showing the setups window sets it off.
    ShowTelecineSetups();
}

// Covers both film time-code tables in one loop, since they differ in caption, kind and the column
// they write: ARRI Offset for one, AATON Offset for Matrix.
TEST_F(OffsetTableWindowTest, FilmTCTablesWorkOnTheirKindsColumnAndWantTheKeyKodeOffsetFirst) {
    StartUnit(1024);
    gbVideo525 = true;
    // Only FG354P gets a KeyKode offset. FG1620 stays at 0, which counts as not learned and blocks
    // its film time-code offset.
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 900 WHERE [Telecine] = ? AND [Film Gauge] = "
                    "'FG354P'",
                    {kSetup});
    QString answer;
    FilmTCKind seen = FilmTCKind::ARRI;
    gFilmTCAdjust = gFilmTCWizard = [&](controls::Form&, const HeadOffsetRow&, FilmTCKind kind) {
        seen = kind;
        return answer;
    };
    for (const char* kind : {"ARRI", "Matrix"}) {
        SCOPED_TRACE(kind);
        const bool arri = QString(kind) == "ARRI";
        // The setup's OK sends it and reads the unit's options back; the film time-code option is the
        // fixture's.
        gaARRIOption[0] = true;
        InTable(kSetup, kind, [&](HeadOffsetTable& t) {
            EXPECT_EQ(t.Caption(), arri ? "ARRI TC Head Offsets" : "Matrix TC Head Offsets");
            EXPECT_EQ(t.tdgHeadOffsets.Columns(3).Caption(), arri ? "ARRI TC Offset" : "Matrix TC Offset");
            SelectGauge(t, "FG1620");
            prompts.answerMsgDialog("OK", QString("You must learn the KeyKode Head Offset for FG1620 at FR3060I before "
                                                  "you can set the ") + kind + " TC head offset");
            // Would be stored if the window opened in spite of the message; the 0 read back for
            // FG1620 at the end shows that it did not.
            answer = "9";
            EXPECT_TRUE(t.btnAdjust.UserClick());
            SelectGauge(t, "FG354P");
            // The second result is Learn's value for nothing learned, so -5 has to stay.
            for (const char* result : {"-5", "-255"}) {
                answer = result;
                EXPECT_TRUE(t.btnLearn.UserClick());
            }
            EXPECT_EQ(seen, arri ? FilmTCKind::ARRI : FilmTCKind::Matrix);
            // The column holds what one byte carries.
            prompts.answerMsgDialog("OK", "from -127 to 127");
            // One above the limit, so the refusal tests the edge itself.
            EXPECT_FALSE(t.tdgHeadOffsets.UserEditCell(t.tdgHeadOffsets.Row(), 3, "128"));
            EXPECT_TRUE(t.btnOK.UserClick());
        }, QString(), SetupEnd::OK);
        EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", arri ? "ARRI Offset" : "AATON Offset").toInt(), -5);
        EXPECT_EQ(Stored(kSetup, "525i/60", "FG1620", "FR3060I", arri ? "ARRI Offset" : "AATON Offset").toInt(), 0);
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// The table's kind comes from the setup window's tag, and the comparison is exact: "arri" in lower
// case is not ARRI and so means Matrix.
TEST_F(OffsetTableWindowTest, AKindTagOtherThanARRIWorksOnTheMatrixColumn) {
    StartUnit(1024);
    gbVideo525 = true;
    gFilmTCAdjust = [](controls::Form&, const HeadOffsetRow&, FilmTCKind) { return QString("12"); };
    // Every row gets a KeyKode offset, or the table would ask for that first and Adjust would not
    // open.
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 900 WHERE [Telecine] = ?", {kSetup});
    InSetupWindow(kSetup, [&](frmTelecineDetail& d) {
        d.SetTag("arri");
        // Set by hand because the table is opened directly here and not through the setup window's
        // own button.
        gbReadOnly = false;
        gsCurrentTelecine = kSetup;
        gTCHeadOffsetWindow.show();
        gTCHeadOffsetWindow.unload();
    });
    prompts.answerWindow("frmTCHeadOffset", [&](ModalWindow& window) {
        auto& t = dynamic_cast<HeadOffsetTable&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(t.Table(), OffsetTable::Matrix);
        SelectGauge(t, "FG354P");
        EXPECT_TRUE(t.btnAdjust.UserClick());
        EXPECT_TRUE(t.btnOK.UserClick());
        return 0;
    });
    ShowTelecineSetups();
    // 12 went to the Matrix column and the ARRI column was left alone.
    EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "AATON Offset").toInt(), 12);
    EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "ARRI Offset").toInt(), 0);
}

// The configuration editor as the KeyKode table reads it: its video-mode list.
class VideoModeEditor : public controls::Form {
public:
    // The table does not know this class, so the names of the form and of its list have to be the
    // real editor's.
    VideoModeEditor() : Form(QStringLiteral("frmConfigDetail")) {}
    controls::ComboBox cmbVideoMode{*this, "cmbVideoMode"};
};

// No video flag is set, so the unit reports no standard and the table has to get one elsewhere:
// from the open editor, or else not at all.
TEST_F(OffsetTableWindowTest, WithoutAReportedStandardTheKeyKodeTableTakesTheOpenEditorsVideoMode) {
    StartUnit(1024);
    gbReadOnly = true;
    gsCurrentTelecine = kSetup;
    VideoModeEditor editor;
    editor.LoadForm();
    // The editor lists descriptions, while the rows hold internal names. Taking the text from the
    // system database makes the table translate it back to 625i/50.
    const QStringList description =
        Rows(gdbSystem, "SELECT [Description] FROM [Video Standards] WHERE [Internal Name] = '625i/50'");
    ASSERT_EQ(description.size(), 1);
    editor.cmbVideoMode.AddItem(description.first());
    editor.cmbVideoMode.SetListIndex(0);
    QStringList standards;
    prompts.answerWindow("frmHeadOffset", [&](ModalWindow& window) {
        auto& t = dynamic_cast<HeadOffsetTable&>(*controls::FormOfModalWindow(window));
        for (int r = 0; r < t.tdgHeadOffsets.RowCount(); ++r)
            standards << t.tdgHeadOffsets.CellValue(r, 0).toString();
        return 0;
    });
    // This flag, and not the mere existence of the form, tells the table that the editor is open.
    gaFormOpen[kFormConfigDetail] = true;
    gHeadOffsetWindow.show();
    gHeadOffsetWindow.unload();
    // One entry was collected per row; what matters is which standards occur.
    standards.removeDuplicates();
    EXPECT_EQ(standards, QStringList({"625i/50"}));

    // With the editor closed, the rows of every standard.
    gaFormOpen[kFormConfigDetail] = false;
    // The editor is still loaded with its choice made, so the wider list below is due to the flag
    // alone.
    standards.clear();
    prompts.answerWindow("frmHeadOffset", [&](ModalWindow& window) {
        auto& t = dynamic_cast<HeadOffsetTable&>(*controls::FormOfModalWindow(window));
        for (int r = 0; r < t.tdgHeadOffsets.RowCount(); ++r)
            standards << t.tdgHeadOffsets.CellValue(r, 0).toString();
        return 0;
    });
    gHeadOffsetWindow.show();
    gHeadOffsetWindow.unload();
    standards.removeDuplicates();
    EXPECT_GE(standards.size(), 8);
    editor.UnloadForm();
}

// Test's set-up to a unit that has stopped answering waits out each command's acknowledge; the windows
// are drawn meanwhile (what is posted to them, as a paint request is, runs during the set-up), and the
// Test window opens once the set-up has run out.
TEST_F(OffsetTableWindowTest, TheSetUpOfTestKeepsTheWindowsDrawnWhileTheUnitIsSilent) {
    StartUnit(1024);
    gbVideo525 = true;
    // Kept short, since the set-up waits this long for each command the silent unit ignores.
    giAckTimeout = 40;
    bool testWindowOpened = false;
    bool servedDuringSetUp = false;
    QObject receiver;
    InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
        SelectGauge(t, "FG354P");
        // Silenced only after the table is open, so its own opening commands were still
        // acknowledged and the waits fall within Test.
        unit.setFault(UnitEmulator::Answer::Silent, 1);
        // Stands in for a paint request: it is posted before the click and can run only when
        // events are served. If the set-up blocked them, it would run after the Test window had
        // opened and record false.
        QTimer::singleShot(0, &receiver, [&] { servedDuringSetUp = !testWindowOpened; });
        prompts.answerWindow("frmHOTest", [&](ModalWindow&) {
            testWindowOpened = true;
            return 0;
        });
        EXPECT_TRUE(t.btnTest.UserClick());
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
    EXPECT_TRUE(testWindowOpened);
    EXPECT_TRUE(servedDuringSetUp);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// Adjust's and Learn's set-ups run while their windows load, before they are shown: to a unit that
// has stopped answering the windows under them are drawn meanwhile all the same.
TEST_F(OffsetTableWindowTest, TheSetUpsOfAdjustAndLearnKeepTheWindowsDrawnWhileTheUnitIsSilent) {
    // Installs the real windows in place of fakes, because their loading is what sends the set-up
    // being timed here.
    InstallCalibrationWindows();
    StartUnit(1024);
    gbVideo525 = true;
    giAckTimeout = 40;
    const struct {
        // A pointer to member, since the table whose button is pressed does not exist until each
        // round opens it.
        controls::CommandButton HeadOffsetTable::*button;
        const char* window;
    } cases[] = {{&HeadOffsetTable::btnAdjust, "frmHOAdjust"}, {&HeadOffsetTable::btnLearn, "frmHOWizard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        bool opened = false;
        bool servedDuringSetUp = false;
        // New in each round; a timer still pending when it is destroyed is dropped and cannot
        // write to that round's variables.
        QObject receiver;
        InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
            SelectGauge(t, "FG354P");
            unit.setFault(UnitEmulator::Answer::Silent, 1);
            QTimer::singleShot(0, &receiver, [&] { servedDuringSetUp = !opened; });
            prompts.answerWindow(c.window, [&](ModalWindow&) {
                opened = true;
                return 0;
            });
            EXPECT_TRUE((t.*c.button).UserClick());
            EXPECT_TRUE(t.btnCancel.UserClick());
        });
        // The next round opens the table again and needs a unit that answers.
        unit.clearFault();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(servedDuringSetUp);
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test

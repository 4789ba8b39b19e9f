/*
 * Drives the table's Learn and Adjust buttons with the real calibration windows behind them and
 * checks what reaches the row and then the user database. Canned replies of the emulated unit feed
 * the wizard, while queued answers play the user in each modal window. An answer has to be queued
 * before the click that opens its window, because that click does not return until the window has
 * closed.
 */
#include <gtest/gtest.h>

#include "headoffset/calibration_form.h"
#include "headoffset/calibration_install.h"
#include "headoffset/frmhoadjust.h"
#include "headoffset/frmhowizard.h"
#include "table_fixture.h"

using namespace strovel;
using namespace strovel::test;
using namespace strovel::headoffset;

namespace {

class CalibrationFromTableTest : public HeadOffsetTableTest {
protected:
    CalibrationFromTableTest() {
        AddSetup(kSetup);
        // A known start of 3000 lets the learned value be worked out by hand.
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 3000 WHERE [Telecine] = ?", {kSetup});
        InstallCalibrationWindows();
    }
    static QByteArray Bytes(const char* hex) { return QByteArray::fromHex(hex); }
    const QString kSetup = "Ann's";
};

} // namespace

// From the table's Learn through the five pages of the real wizard (the stopped check refused, then
// passed) to the learned offset in the row; then the adjust window's OK with 0 stores 0 and its Cancel
// leaves the row; the table's OK keeps them.
TEST_F(CalibrationFromTableTest, LearnAndAdjustFromTheTableStoreTheWindowsResults) {
    StartUnit(1024);
    gbVideo525 = true;
    // Byte 7 decides the stopped check: 00 in the first reply refuses it, 04 in the second passes
    // it. The third reply gives the reading, with byte 3 as the error (2) and byte 9 as the perf
    // (5).
    unit.setHeadOffsetReplies(0x38, {Bytes("000100000005000105"), Bytes("000100000005040105"),
                                     Bytes("000102000005000105")});
    InTable(kSetup, "KeyKode", [&](HeadOffsetTable& t) {
        SelectGauge(t, "FG354P");
        prompts.answerWindow("frmHOWizard", [](ModalWindow& window) {
            auto& f = static_cast<frmHOWizard&>(*controls::FormOfModalWindow(window));
            f.btnNext.UserClick();
            f.btnNext.UserClick(); // the telecine runs: back to Step 2
            f.btnNext.UserClick();
            f.btnNext.UserClick(); // Step 4: reading error 2, perf 5, target 0
            f.btnLearn.UserClick();
            f.btnNext.UserClick();
            f.btnOK.UserClick();
            return 0;
        });
        // Queued before the Learn click, since the message comes up while the wizard is still
        // open.
        prompts.answerMsgDialog("OK", "Telecine must be stopped before proceeding.");
        EXPECT_TRUE(t.btnLearn.UserClick());
        EXPECT_EQ(t.CurrentRow().keyKodeOffset, 3075); // 3000 - 5 + 40 * 2

        prompts.answerWindow("frmHOAdjust", [](ModalWindow& window) {
            auto& f = static_cast<frmHOAdjust&>(*controls::FormOfModalWindow(window));
            EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "3075");
            f.medHeadOffset.UserSelect(0, 4);
            // Typing over the four selected digits leaves a plain 0, which Adjust stores although
            // a learned 0 is dropped.
            f.medHeadOffset.UserType('0');
            f.btnOK.SetFocus();
            f.btnOK.UserClick();
            return 0;
        });
        EXPECT_TRUE(t.btnAdjust.UserClick());
        EXPECT_EQ(t.CurrentRow().keyKodeOffset, 0);

        prompts.answerWindow("frmHOAdjust", [](ModalWindow& window) {
            auto& f = static_cast<frmHOAdjust&>(*controls::FormOfModalWindow(window));
            FillOffsetBox(f.medHeadOffset, "4000");
            f.btnCancel.UserClick();
            return 0;
        });
        EXPECT_TRUE(t.btnAdjust.UserClick());
        EXPECT_EQ(t.CurrentRow().keyKodeOffset, 0);
        EXPECT_TRUE(t.btnOK.UserClick());
    }, QString(), SetupEnd::OK);
    // Read from the database after both windows have closed, so it covers the commit and not just
    // the grid.
    EXPECT_EQ(Stored(kSetup, "525i/60", "FG354P", "FR3060I", "KeyKode Offset").toInt(), 0);
}

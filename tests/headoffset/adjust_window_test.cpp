#include <gtest/gtest.h>

#include "configuration/config_globals.h"
#include "headoffset/calibration_form.h"
#include "headoffset/frmhoadjust.h"
#include "headoffset/frmtchoadjust.h"
#include "calibration_fixture.h"
#include "support/window_driver.h"

using namespace strovel;
using namespace strovel::test;
using namespace strovel::headoffset;

namespace {
using AdjustTest = CalibrationWindowTest;
} // namespace

// The film time-code adjust window's load on a 4096 unit, byte for byte, and its caption.
TEST_F(AdjustTest, MatrixLoadOn4096ReachesTheUnitInOrder) {
    frmTCHOAdjust f(Row(3000, -5, -5), FilmTCKind::Matrix);
    f.LoadForm();
    const QStringList expected{"20:FF8000", "85:01",   "86:01",   "87:03",   "88:03",   "A3:0A0A00000000",
                               "A0:2002",   "A0:220A", "47:20",   "A0:240C", "A0:3022", "A0:3123",
                               "A0:3220",   "A0:3324", "6F:FB"};
    EXPECT_EQ(Received(0, expected.size()), expected);
    EXPECT_EQ(f.Caption(), "Matrix TC Head Offset Adjust - 35 mm 4 perf, 24 frames per second (60i)");
    EXPECT_EQ(gsConfigCaption, "Matrix TC Offset Adjust");
    EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "-5");
    EXPECT_FALSE(f.btnApply.Enabled());
    f.UnloadForm();
}

// Through the hook: the first reply passes the checks whatever the state and enables the arrows;
// from then on every change of the box is sent, typing sending each value on the way; leaving the
// box clamps it; OK hands the box back, so 0 is a result the table stores.
TEST_F(AdjustTest, KeyKodeAdjustSendsEachChangeOnceEnabledAndHandsTheBoxBack) {
    unit.setHeadOffsetReplies(0x38, {Stopped(), Reading(0xFB, 5)});
    size_t loaded = 0;
    prompts.answerWindow("frmHOAdjust", [&](ModalWindow& window) {
        auto& f = static_cast<frmHOAdjust&>(*controls::FormOfModalWindow(window));
        loaded = unit.commands().size();
        EXPECT_EQ(f.lblTelecineStatus.Caption(), "Telecine stopped.");
        EXPECT_EQ(f.lblKKError.Caption(), "");
        EXPECT_TRUE(f.btnApply.Enabled());
        EXPECT_TRUE(f.updnHeadOffset.Enabled());
        EXPECT_TRUE(f.Timer1.Running());
        f.Timer1.Tick();
        EXPECT_EQ(f.lblTelecineStatus.Caption(), "Telecine in play and reading KeyKode.");
        EXPECT_EQ(f.lblKKError.Caption(), "-5");
        EXPECT_EQ(f.lblKKPerf.Caption(), "5");

        TypeOver(f.medHeadOffset, "3456");
        EXPECT_EQ(f.lblKKError.Caption(), "?");
        TypeOver(f.medHeadOffset, "150");
        f.btnOK.SetFocus(); // leaving the box clamps 150 to 200
        EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "200");
        f.medHeadOffset.SetFocus();
        TypeOver(f.medHeadOffset, "0");
        f.btnOK.SetFocus();
        EXPECT_TRUE(f.btnOK.UserClick());
        EXPECT_FALSE(f.Timer1.Running());
        return 0;
    });
    EXPECT_EQ(gKeyKodeAdjust(owner, Row(3000), FilmTCKind::ARRI), "0");
    // 3000 at load; then 3, 34, 345, 3456; 1, 15, 150; 200; 0 (leaving the box with 0 keeps it).
    QStringList offsets = Sent(0x4B);
    EXPECT_EQ(offsets, (QStringList{"B80B", "0300", "2200", "5901", "800D", "0100", "0F00", "9600", "C800", "0000"}));
    EXPECT_EQ(unit.commandCount(0x38), 2);
    EXPECT_GT(loaded, 0u);
}

// Apply's access key leaves the box first, so the clamped offset is the one sent.
TEST_F(AdjustTest, ApplysAccessKeySendsTheClampedOffset) {
    OnScreen screen;
    unit.setHeadOffsetReplies(0x38, {Stopped()});
    prompts.answerWindow("frmHOAdjust", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            w.key(Qt::Key_A, Qt::ControlModifier).type("8000").alt('a');
            EXPECT_EQ(w.text("medHeadOffset").trimmed(), "7000");
            EXPECT_EQ(Sent(0x4B).last(), "581B") << "7000, not the typed 8000";
            w.esc();
        });
    });
    gKeyKodeAdjust(owner, Row(3000), FilmTCKind::ARRI);
}

// Tab leaves the box for the arrows, one stop of the window, and the box is clamped and sent as it is left.
TEST_F(AdjustTest, TabLeavesTheBoxForTheArrowsAndClampsIt) {
    OnScreen screen;
    unit.setHeadOffsetReplies(0x38, {Stopped()});
    prompts.answerWindow("frmHOAdjust", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            w.key(Qt::Key_A, Qt::ControlModifier).type("150").tab();
            EXPECT_EQ(w.focused(), "updnHeadOffset");
            EXPECT_EQ(w.text("medHeadOffset").trimmed(), "200");
            EXPECT_EQ(Sent(0x4B).last(), "C800");
            w.key(Qt::Key_Up);
            EXPECT_EQ(w.text("medHeadOffset").trimmed(), "201");
            w.tab();
            EXPECT_EQ(w.focused(), "btnApply");
            w.esc();
        });
    });
    gKeyKodeAdjust(owner, Row(3000), FilmTCKind::ARRI);
}

// Leaving the box: a blank box and 0 give 0, 1 to 199 give 200, above 7000 gives 7000; the arrows
// stop at 200 and 7000. Before the first reply the arrows are disabled and nothing is sent.
TEST_F(AdjustTest, KeyKodeBoxClampsOnLeavingAndArrowsStopAtTheEnds) {
    frmHOAdjust f(Row(3000));
    f.LoadForm();
    const int sent = unit.commandCount(0x4B);
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"150", "200"}, {"8000", "7000"}, {"", "0"}, {"0", "0"}, {"199", "200"}, {"4500", "4500"}};
    for (const auto& c : cases) {
        f.medHeadOffset.SetFocus();
        TypeOver(f.medHeadOffset, c.typed);
        if (QString(c.typed).isEmpty()) f.medHeadOffset.UserType(8);
        f.btnCancel.SetFocus();
        EXPECT_EQ(f.medHeadOffset.Text().trimmed(), c.left) << c.typed;
    }
    EXPECT_EQ(unit.commandCount(0x4B), sent);

    f.updnHeadOffset.SetEnabled(true);
    FillOffsetBox(f.medHeadOffset, "6999");
    f.updnHeadOffset.UserUp();
    f.updnHeadOffset.UserUp();
    EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "7000");
    FillOffsetBox(f.medHeadOffset, "201");
    f.updnHeadOffset.UserDown();
    f.updnHeadOffset.UserDown();
    EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "200");
    f.UnloadForm();
}

// The film time-code window follows the telecine state: a stopped telecine disables Apply and the
// arrows, so typing then changes only the box; reading enables them. Phase is byte 9 less 20.
TEST_F(AdjustTest, FilmTCAdjustFollowsTheStateAndClampsOnLeaving) {
    unit.setHeadOffsetReplies(0x3A, {Reading(0xFE, 17), Stopped(), Reading(0, 20)});
    frmTCHOAdjust f(Row(3000, 10, 0), FilmTCKind::ARRI);
    f.LoadForm();
    f.Show();
    EXPECT_EQ(f.lblTCError.Caption(), "-2");
    EXPECT_EQ(f.lblTCPhase.Caption(), "-3");
    EXPECT_TRUE(f.btnApply.Enabled());
    f.Timer1.Tick();
    EXPECT_EQ(f.lblTelecineStatus.Caption(), "Telecine stopped.");
    EXPECT_FALSE(f.btnApply.Enabled());
    EXPECT_FALSE(f.updnHeadOffset.Enabled());
    TypeOver(f.medHeadOffset, "-3");
    EXPECT_EQ(Sent(0x6F), QStringList{"0A"});
    f.Timer1.Tick();
    EXPECT_EQ(f.lblTCPhase.Caption(), "0");
    EXPECT_TRUE(f.updnHeadOffset.Enabled());
    TypeOver(f.medHeadOffset, "-200"); // -, -2 and -20 go out; -200 does not fit a byte
    f.btnOK.SetFocus();
    EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "-127");
    EXPECT_EQ(Sent(0x6F), (QStringList{"0A", "00", "FE", "EC", "81"}));
    f.btnOK.UserClick();
    EXPECT_EQ(f.Tag(), "-127");
    f.UnloadForm();
}

// A kind other than "ARRI" exactly works on the Matrix offset with the Matrix texts; Cancel hands
// back -255 and sends nothing.
TEST_F(AdjustTest, LowerCaseArriIsMatrixAndCancelSendsNothing) {
    prompts.answerWindow("frmTCHOAdjust", [&](ModalWindow& window) {
        auto& f = static_cast<frmTCHOAdjust&>(*controls::FormOfModalWindow(window));
        EXPECT_TRUE(f.Caption().startsWith("Matrix TC Head Offset Adjust - "));
        EXPECT_EQ(f.medHeadOffset.Text().trimmed(), "7");
        const size_t before = unit.commands().size();
        EXPECT_TRUE(f.PressEscape());
        EXPECT_EQ(unit.commands().size(), before);
        return 0;
    });
    EXPECT_EQ(gFilmTCAdjust(owner, Row(3000, -5, 7), FilmTCKindFromTag("arri")), "-255");
    EXPECT_EQ(gsConfigCaption, "Matrix TC Offset Adjust");
    EXPECT_EQ(Sent(0x47), QStringList{"20"});
}

// A unit that stops answering mid-poll: "No reply" takes the last reading's place; the result is left alone.
TEST_F(AdjustTest, UnitThatStopsAnsweringChangesNothing) {
    unit.setHeadOffsetReplies(0x38, {Reading(2, 7), std::nullopt});
    giAckTimeout = 150;
    prompts.answerWindow("frmHOAdjust", [&](ModalWindow& window) {
        auto& f = static_cast<frmHOAdjust&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(f.lblKKError.Caption(), "2");
        f.Timer1.Tick();
        EXPECT_EQ(f.lblKKError.Caption(), "");
        EXPECT_EQ(f.lblKKPerf.Caption(), "");
        EXPECT_EQ(f.lblTelecineStatus.Caption(), "No reply");
        f.btnCancel.UserClick();
        return 0;
    });
    ExpectBox("(Sense Head Offset Stats) message has timed out");
    EXPECT_EQ(gKeyKodeAdjust(owner, Row(3000), FilmTCKind::ARRI), "-1");
}

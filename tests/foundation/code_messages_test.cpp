// The code checks and the footage calculation tell the operator through the message dialog.
#include <gtest/gtest.h>

#include "foundation/footage.h"
#include "foundation/log_fixture.h"
#include "foundation/timecode.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

using CodeMessagesTest = test::LogTest;

} // namespace

// Each kind of code has its own fallback after the message: the time code becomes empty, the user
// bits become zeros, and the key code keeps its feet and loses only its frames.
TEST_F(CodeMessagesTest, RefusedCodesShowOneDataValidationMessage) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", 1).answerWindow("frmMsgDialog", 1).answerWindow("frmMsgDialog", 1);
    EXPECT_EQ(ValidateTimeCode(u"00:00:00:30", 30, false), "");
    EXPECT_EQ(ValidateUserBits(u"0G 00 00 00"), "00 00 00 00");
    // 64 divided by 3 gives 21 whole frames, numbered 0 to 20, so 21 is refused.
    EXPECT_EQ(ValidateKeyKodeFeetFrames(u"0001+21", 1, 64, 3), "0001+00");
    // Accepted input shows nothing.
    EXPECT_EQ(ValidateTimeCode(u"00:01:00:01", 30, true), "00;01;00;02");
    // 64 divided by 4 gives 16 frames, so 15 is the highest that is accepted.
    EXPECT_EQ(ValidateInkFeetFrames(u"0001+15", 1, 64, 4), "0001+15");

    ASSERT_EQ(script.asked().size(), 3u);
    for (const auto& asked : script.asked())
        EXPECT_EQ(asked.title, "Data Validation Error");
    EXPECT_EQ(script.asked()[0].text, "Invalid time code.  Frames cannot exceed 29");
    EXPECT_EQ(script.asked()[1].text, "Invalid user bits.  Values can only be hex digits 0 thru F.");
    EXPECT_EQ(script.asked()[2].text, "Maximum frames can only be 20.");
}

// Both failures return 0.0, so the result alone does not tell an error from a true zero. The
// dialog puts its own sentence before the error, while the log holds only the error.
TEST_F(CodeMessagesTest, FilmFrameFailuresGoThroughTheErrorReporter) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", 1).answerWindow("frmMsgDialog", 1);
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ120000", u"0001", u"00", true, 64, 0, 64, 1), 0.0);
    // The divisor is valid this time; the large footage is what overflows.
    EXPECT_EQ(FeetFramesToFilmFrames(u"KJ129999", u"999999", u"00", true, 64, 4, 64, 1), 0.0);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Error");
    EXPECT_EQ(script.asked()[0].text, "Per per frame can not be 0.\n\nStrovel (11) Division by zero");
    EXPECT_EQ(script.asked()[1].text, "Error calculating Film Frames.\n\nStrovel (6) Overflow");
    EXPECT_EQ(logBodies(), QStringList({"E Strovel (11) Division by zero", "E Strovel (6) Overflow"}));
}

#include "linked_capture_fixture.h"
#include "support/pump_until.h"

namespace strovel::test {
namespace {

using FirstCaptureTest = LinkedCaptureTest;

TEST_F(FirstCaptureTest, ShippedConfigurationSentThenCaptureStoresEvents) {
    // Project > "Project Configuration ...", then OK: saved and sent as it stands.
    sendProjectConfiguration();
    // Lock Entry starts an event and Lock Exit ends it: the shipped capture map, no edits.
    // The emulator's codes run one video frame a packet; the event lasts longer than the minimum size.
    captureOneEvent();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(prompts.asked().size(), 1u);
    auto row = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
    EXPECT_EQ(row["VT Roll"].toString(), "VT1");
    EXPECT_GT(row["Video Frames"].toInt(), 12);
    row.Close();
    // The emulator's audio code runs locked to its video code, so audio and video durations agree.
    EXPECT_FALSE(CaptureEventLog().lblWarningText.Caption().contains("Audio"))
        << CaptureEventLog().lblWarningText.Caption().toStdString();
    unit.setStreaming(false);
    // Capture mode ends, so that the main window is left with its menus.
    stopCapture();
}

} // namespace
} // namespace strovel::test

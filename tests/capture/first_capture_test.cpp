#include "linked_capture_fixture.h"
#include "support/pump_until.h"

namespace strovel::test {
namespace {

using FirstCaptureTest = LinkedCaptureTest;

TEST_F(FirstCaptureTest, ShippedConfigurationSentThenCaptureStoresEvents) {
    // Project > "Project Configuration ...", then OK: saved and sent as it stands.
    sendProjectConfiguration();
    startCapture();
    EXPECT_EQ(prompts.asked().size(), 1u);
    ASSERT_TRUE(Capture().CaptureModeOn());

    // Lock Entry starts an event and Lock Exit ends it: the shipped capture map, no edits.
    // The emulator's codes run one video frame a packet; the event lasts longer than the minimum size.
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    unit.queueTriggers({1});
    ASSERT_TRUE(PumpUntil([] { return gbCapturePending; }));
    // Two seconds of the time bar's video code later (more than the minimum event size).
    auto seconds = [] { return frmMDI().lblVideoTC(2).Caption().toInt(); };
    const int in = seconds();
    ASSERT_TRUE(PumpUntil([&] { return (seconds() - in + 60) % 60 >= 2; }));
    unit.queueTriggers({5});
    ASSERT_TRUE(PumpUntil([&] { return !gbCapturePending && eventCount() == 1; }));
    EXPECT_EQ(prompts.asked().size(), 1u);
    auto row = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
    EXPECT_EQ(row["VT Roll"].toString(), "VT1");
    EXPECT_GT(row["Video Frames"].toInt(), 12);
    row.Close();
    // The emulator's audio code runs locked to its video code, so audio and video durations agree.
    EXPECT_FALSE(CaptureEventLog().lblWarningText.Caption().contains("Audio"))
        << CaptureEventLog().lblWarningText.Caption().toStdString();
    unit.setStreaming(false);
}

} // namespace
} // namespace strovel::test

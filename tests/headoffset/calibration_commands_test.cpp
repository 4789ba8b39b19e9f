/*
 * Pins down the bytes and the order of the calibration commands for each sender, film time-code
 * kind and hardware number. Offsets and mode bytes are checked on their own first, then again
 * inside whole sequences. Wire turns steps into short texts, so one list comparison covers
 * content, order and count together. A step that is added, dropped or moved therefore fails the
 * test of that sequence.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "headoffset/calibration_commands.h"

using namespace strovel;
using namespace strovel::headoffset;

namespace {

// A sequence as "CMD:DATA" texts in hexadecimal, the way the unit receives it.
QStringList Wire(const std::vector<CalibrationStep>& steps) {
    QStringList out;
    for (const auto& step : steps) {
        QString prefix;
        // Both cases here print alike, so the expected lists do not tell Bytes from VitcLines. The
        // other ways are shown by a word instead of a command number.
        switch (step.way) {
        case CalibrationStep::Way::Bytes:
        case CalibrationStep::Way::VitcLines:
            prefix = QString::number(step.command.bCmd, 16).toUpper();
            break;
        case CalibrationStep::Way::BroadcastBlock:
            prefix = QStringLiteral("BLOCK");
            break;
        case CalibrationStep::Way::KeyKodeZero:
            prefix = QStringLiteral("KK0");
            break;
        case CalibrationStep::Way::TimeCodeZero:
            prefix = QStringLiteral("TC0");
            break;
        }
        // The colon is written even when a step has no data, which is why an expected entry can be
        // just "KK0:".
        out << prefix + QLatin1Char(':') + QString::fromLatin1(step.data.toHex().toUpper());
    }
    return out;
}

// The six steps every sequence here shares, for setups that start with 7 and 2. Only the data of
// command 88 varies, passed as hexadecimal text.
QStringList Common(const char* jam) {
    return {"85:07", "86:02", "87:03", QStringLiteral("88:") + jam, "A3:0A0A00000000", "A0:2002"};
}

// The encoded bytes in hexadecimal; a null `hex` means nothing is sent.
void ExpectEncoded(const std::optional<QByteArray>& bytes, const char* hex, double offset) {
    if (!hex) {
        EXPECT_FALSE(bytes.has_value()) << offset;
        return;
    }
    // Stops before an empty optional is dereferenced. ASSERT returns from this helper only, so the
    // caller's loop still runs its remaining cases.
    ASSERT_TRUE(bytes.has_value()) << offset;
    EXPECT_EQ(bytes->toHex().toUpper(), QByteArray(hex)) << offset;
}

} // namespace

TEST(HeadOffsetEncoding, KeyKodeTwoBytesLowFirstNothingOutsideSixteenBits) {
    // 7000 is 0x1B58, sent as 58 1B. Halves round to the even number: 1000.5 gives 1000 (E803) and
    // 1001.5 gives 1002 (EA03). The range applies to the rounded value, so -0.4 becomes 0 and is
    // sent, while -1 is refused.
    const struct {
        double offset;
        const char* hex; // nullptr: nothing sent
    } cases[] = {{250, "FA00"},    {7000, "581B"},   {0, "0000"},   {200, "C800"},    {65535, "FFFF"},
                 {1000.5, "E803"}, {1001.5, "EA03"}, {-1, nullptr}, {65536, nullptr}, {-0.4, "0000"}};
    for (const auto& c : cases)
        ExpectEncoded(KeyKodeOffsetBytes(c.offset), c.hex, c.offset);
}

TEST(HeadOffsetEncoding, FilmTCOneTwosComplementByte) {
    // A negative offset is sent as 256 plus its value: -5 gives 251, or FB. The range is
    // symmetric, so -128 is refused although a signed byte could hold it.
    const struct {
        double offset;
        const char* hex;
    } cases[] = {{-1, "FF"}, {0, "00"},  {-127, "81"},   {127, "7F"},
                 {-5, "FB"}, {22, "16"}, {128, nullptr}, {-128, nullptr}};
    for (const auto& c : cases)
        ExpectEncoded(FilmTCOffsetBytes(c.offset), c.hex, c.offset);
}

TEST(HeadOffsetCommands, ModeBytesBySenderKindAndHardware) {
    // In each row the ARRI byte is the Matrix byte plus 0x60, and the byte before a test is the
    // one after it plus 0x40. Only Learn differs by hardware here, with 0x10 more on 1024.
    const struct {
        FilmTCModeUse use;
        int hardware;
        uint8_t arri, matrix;
    } cases[] = {{FilmTCModeUse::TestBefore, 1024, 0xC3, 0x63}, {FilmTCModeUse::TestAfter, 1024, 0x83, 0x23},
                 {FilmTCModeUse::Adjust, 1024, 0x80, 0x20},     {FilmTCModeUse::Adjust, 4096, 0x80, 0x20},
                 {FilmTCModeUse::Learn, 4096, 0x80, 0x20},      {FilmTCModeUse::Learn, 1024, 0x90, 0x30}};
    for (const auto& c : cases) {
        EXPECT_EQ(FilmTCModeByte(FilmTCKind::ARRI, c.use, c.hardware), c.arri);
        EXPECT_EQ(FilmTCModeByte(FilmTCKind::Matrix, c.use, c.hardware), c.matrix);
    }
    EXPECT_EQ(FilmTCModeName(FilmTCKind::ARRI, FilmTCModeUse::TestBefore), "Preset ARRI TC Mode");
    EXPECT_EQ(FilmTCModeName(FilmTCKind::Matrix, FilmTCModeUse::Adjust), "Preset Matrix TC Mode");
    // Learn uses one name without the kind, unlike the two uses above.
    EXPECT_EQ(FilmTCModeName(FilmTCKind::Matrix, FilmTCModeUse::Learn), "Preset Film TC Mode");
}

TEST(HeadOffsetCommands, KindFromTagIsArriOnlyWhenExact) {
    EXPECT_EQ(FilmTCKindFromTag("ARRI"), FilmTCKind::ARRI);
    // The comparison is case-sensitive, and an unknown or empty tag falls back to Matrix instead
    // of reporting an error.
    EXPECT_EQ(FilmTCKindFromTag("arri"), FilmTCKind::Matrix);
    EXPECT_EQ(FilmTCKindFromTag("Matrix"), FilmTCKind::Matrix);
    EXPECT_EQ(FilmTCKindFromTag(""), FilmTCKind::Matrix);
}

TEST(HeadOffsetCommands, CaptionsBySender) {
    // KeyKode captions do not name a film time-code kind, so the argument is left to its default.
    EXPECT_EQ(CalibrationCaption(CalibrationSender::KeyKodeTest), "Head Offset Test");
    EXPECT_EQ(CalibrationCaption(CalibrationSender::KeyKodeLearn), "Head Offset Learn");
    EXPECT_EQ(CalibrationCaption(CalibrationSender::KeyKodeAdjust), "Head Offset Adjust");
    EXPECT_EQ(CalibrationCaption(CalibrationSender::FilmTCTest, FilmTCKind::ARRI), "ARRI TC Offset Test");
    EXPECT_EQ(CalibrationCaption(CalibrationSender::FilmTCLearn, FilmTCKind::Matrix), "Matrix TC Offset Learn");
    EXPECT_EQ(CalibrationCaption(CalibrationSender::FilmTCAdjust, FilmTCKind::ARRI), "ARRI TC Offset Adjust");
}

TEST(HeadOffsetCommands, KeyKodeSequences) {
    const QStringList tail{"A0:240C", "A0:3220", "A0:3324", "A0:3020", "A0:3124"};
    CalibrationSetup setup{7, 2, 1000, FilmTCKind::ARRI, 4096};
    // 1000 is 0x03E8, so the offset step carries E803. Only the test goes on after it, with the
    // block and the KeyKode zero; learn and adjust end at the offset.
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::KeyKodeTest, setup))),
              (Common("03") + tail + QStringList{"4B:E803", "BLOCK:00", "KK0:"}));
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::KeyKodeLearn, setup))),
              (Common("00") + tail + QStringList{"4B:E803"}));
    setup.hardwareID = 1024;
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::KeyKodeAdjust, setup))),
              (Common("10") + tail + QStringList{"4B:E803"}));
    // An offset that cannot be encoded leaves only its own step out.
    setup.offset = -3;
    // -3 has no two-byte encoding, so the 4B step disappears while everything before it stays in
    // place.
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::KeyKodeAdjust, setup))), (Common("10") + tail));
    // Puts command 88 back from the 03 sent for the test to 00.
    EXPECT_EQ((Wire({RestoreAfterTest(CalibrationSender::KeyKodeTest, FilmTCKind::ARRI)})), (QStringList{"88:00"}));
}

TEST(HeadOffsetCommands, FilmTCSequences) {
    CalibrationSetup setup{7, 2, -5, FilmTCKind::ARRI, 1024};
    // 47:C3 is ARRI's mode byte for before a test, and -5 ends up as FB. The test sends its block
    // late, just before the offset, whereas learn and adjust open with it.
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::FilmTCTest, setup))),
              (Common("03") + QStringList{"A0:220A", "47:C3", "A0:240C", "A0:3022", "A0:3124", "A0:3220", "A0:3324",
                                          "BLOCK:80", "6F:FB", "TC0:22"}));
    // Older units: the wizard keeps (49, 35), the adjust window sends (56, 35).
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::FilmTCLearn, setup))),
              (QStringList{"BLOCK:80"} + Common("03") +
               QStringList{"A0:220A", "47:90", "A0:240C", "A0:3722", "A0:3123", "A0:3220", "A0:3324", "6F:FB"}));
    // The pairs above appear in hexadecimal: 49 is 0x31, giving A0:3123 for the wizard, and 56 is
    // 0x38, giving A0:3823 for the adjust window.
    setup.kind = FilmTCKind::Matrix;
    EXPECT_EQ((Wire(CalibrationSequence(CalibrationSender::FilmTCAdjust, setup))),
              (QStringList{"BLOCK:80"} + Common("03") +
               QStringList{"A0:220A", "47:20", "A0:240C", "A0:3722", "A0:3823", "A0:3220", "A0:3324", "6F:FB"}));
    setup.hardwareID = 4096;
    // On 4096 both senders must give the same list, with A0:3022 and A0:3123 replacing the pairs
    // used for 1024.
    for (const auto sender : {CalibrationSender::FilmTCLearn, CalibrationSender::FilmTCAdjust})
        EXPECT_EQ((Wire(CalibrationSequence(sender, setup))),
                  (QStringList{"BLOCK:80"} + Common("03") +
                   QStringList{"A0:220A", "47:20", "A0:240C", "A0:3022", "A0:3123", "A0:3220", "A0:3324", "6F:FB"}));
    // The restore step carries the mode byte for after a test: 0x23 for Matrix, where 0x63 was set
    // before it.
    const auto restore = RestoreAfterTest(CalibrationSender::FilmTCTest, FilmTCKind::Matrix);
    EXPECT_EQ((Wire({restore})), (QStringList{"47:23"}));
    EXPECT_EQ(restore.name, "Preset Matrix TC Mode");
}

/*
 * Checks how bytes of a broadcast packet turn into captions, numbers and status flags, and how the
 * status rules judge them. Most tests walk a table of cases: each row is put into a packet or
 * passed straight to a decoder, and the result is compared with the row. An empty optional is an
 * expected outcome of its own, often meaning that the caption or panel stays as it was, so the
 * tests tell it apart from an empty or zero text. The KeyKode test first fills a table shared by
 * the decoders.
 */
#include <gtest/gtest.h>

#include "devicelink/keykode_table.h"
#include "livestatus/broadcast_fields.h"
#include "livestatus/status_rules.h"

using namespace strovel;

namespace {

using P = BroadcastPacket;

// Sets bytes by their absolute offset in the packet; offsets not listed keep the packet's initial
// value. Offsets are not range-checked here.
BroadcastPacket Packet(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    BroadcastPacket packet;
    for (auto [offset, value] : bytes)
        packet.bytes[offset] = value;
    return packet;
}

// Bytes and captions run in opposite directions: hours are byte 3 but caption 0. Each byte holds
// two decimal digits, so 0x59 gives "59", while 0x60 is past the seconds and minutes range and
// gives "00". In 0x1C the low digit is 12, which is no decimal digit, so that caption gets no
// value.
TEST(DecoderFields, TimeCodeCaptionsFromBcd) {
    struct Case {
        std::array<uint8_t, 4> bytes;        // frames, seconds, minutes, hours
        std::array<const char*, 4> captions; // hours first; nullptr keeps the caption
    } cases[] = {
        {{0x15, 0x30, 0x20, 0x10}, {"10", "20", "30", "15"}},
        {{0x15, 0x30, 0x20, 0x75}, {"00", "20", "30", "15"}},    // 75 is past the two-digit texts
        {{0x15, 0x30, 0x1C, 0x10}, {"10", nullptr, "30", "15"}}, // no BCD value
        {{0x00, 0x59, 0x60, 0x23}, {"23", "00", "59", "00"}},
    };
    for (const Case& c : cases) {
        BroadcastPacket packet;
        for (int i = 0; i < 4; ++i)
            packet.bytes[P::kVideoTimeCode + i] = c.bytes[i];
        const auto captions = TimeCodeCaptions(packet, P::kVideoTimeCode);
        for (int i = 0; i < 4; ++i) {
            if (c.captions[i])
                EXPECT_EQ(captions[i].value_or("kept"), c.captions[i]) << i;
            else
                EXPECT_FALSE(captions[i].has_value()) << i;
        }
    }
}

// User bits are plain hexadecimal, so 0xFF shows as "FF" where a time code byte would be refused.
TEST(DecoderFields, UserBitsShowTheLastByteFirst) {
    const auto captions = UserBitsCaptions(Packet({{12, 0x0A}, {13, 0xFF}, {14, 0x00}, {15, 0x12}}), 12);
    EXPECT_EQ(captions, (std::array<QString, 4>{"12", "00", "FF", "0A"}));
}

// Two bits decide the mark: 0x40 adds 1 and 0x20 adds 2, so 0x60 gives 3. 0x9F has both clear and
// gives 0 with an empty text, whatever its other bits hold.
TEST(DecoderFields, PerfMarks) {
    struct Case {
        uint8_t byte;
        const char* text;
        int mark;
    } cases[] = {{0x60, "3", 3}, {0x20, "2", 2}, {0x40, "1", 1}, {0x9F, "", 0}, {0xFF, "3", 3}};
    for (const Case& c : cases) {
        const PerfMark perf = DecodePerfMark(c.byte);
        EXPECT_EQ(perf.text, c.text) << int(c.byte);
        EXPECT_EQ(perf.mark, c.mark) << int(c.byte);
    }
}

TEST(DecoderFields, KeyKodeAndInkCaptions) {
    KeyKodeIdRecord kodak;
    kodak.manufacturer = "K";
    for (auto& code : kodak.codes)
        code = "Z";
    // One entry differs from the rest, so a "J" in a caption shows that entry 13 was picked. All
    // six records are alike, so the choice of record cannot change the result.
    kodak.codes[13] = "J";
    FillKKIDArray({kodak, kodak, kodak, kodak, kodak, kodak});
    const BroadcastPacket packet = Packet({{P::kKeyKodeFormat, 0x02},
                                           {P::kKeyKodeId, 0x13},
                                           {22, 0x12},
                                           {21, 0x34},
                                           {20, 0x56},
                                           {19, 0x12},
                                           {18, 0x65},
                                           {17, 0x15},
                                           {40, 0x98},
                                           {39, 0x05},
                                           {38, 13},
                                           {37, 0x00},
                                           {36, 0x42},
                                           {35, 0x07}});
    // Id 0x13 is read by its digits as 13, not as 19, and leads to "J". Bytes 22 down to 20 give
    // "123456", bytes 19 and 18 the feet "1265", and byte 17 the frames.
    const KeyKodeCaptions kk = DecodeKeyKode(packet, false);
    EXPECT_EQ(kk.prefixNumber.value_or("none"), "KJ123456");
    EXPECT_EQ(kk.feet, "1265");
    EXPECT_EQ(kk.frames.value_or("none"), "15");
    // Legacy KeyKode: feet and frames follow, the prefix and number caption is kept.
    const KeyKodeCaptions legacy = DecodeKeyKode(packet, true);
    EXPECT_FALSE(legacy.prefixNumber.has_value());
    EXPECT_EQ(legacy.feet, "1265");
    // An unknown format gives "??".
    EXPECT_EQ(DecodeKeyKode(Packet({{P::kKeyKodeFormat, 0x45}}), false).prefixNumber.value_or("none"), "??000000");

    // The ink prefix joins "98" from byte 40, "5" from byte 39 and the letter for byte 38, which
    // holds a plain 13. Feet come from bytes 37 and 36, frames from byte 35.
    const InkCaptions ink = DecodeInk(packet);
    EXPECT_EQ(ink.prefix, "985J");
    EXPECT_EQ(ink.feet, "0042");
    EXPECT_EQ(ink.frames, "07");
    // 0x34 gives its first digit; an id of 100 or more gives "?".
    EXPECT_EQ(DecodeInk(Packet({{39, 0x34}, {38, 100}})).prefix, "003?");
}

// Byte 41 is the lowest. Only values above 0x800000 turn negative: 0x800001 is 8388609, less
// 16777216 gives -8388607, while 0x800000 itself stays 8388608.
TEST(DecoderFields, FrameCounterIsSigned24Bits) {
    struct Case {
        uint8_t b41, b42, b43;
        int32_t value;
    } cases[] = {{0, 0, 0x80, 8388608}, {1, 0, 0x80, -8388607}, {0xFF, 0xFF, 0xFF, -1}, {0x56, 0x34, 0x12, 0x123456}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameCounter(Packet({{41, c.b41}, {42, c.b42}, {43, c.b43}})), c.value);
}

// The last input is the high byte of an id. 517 is 0x0205, so a high byte of 2 agrees and nothing
// is returned, while 4 returns 4 * 256 = 1024. 0x80 would make 32768, one more than the slot can
// hold.
TEST(DecoderFields, HardwareIdCheck) {
    struct Case {
        int16_t slot;
        int32_t expected;
        uint8_t high;
        std::optional<int16_t> result;
    } cases[] = {
        {517, 517, 2, std::nullopt},    {517, 517, 4, 1024},   {256, 8197, 32, std::nullopt},
        {4096, 4096, 9, std::nullopt},  {1024, 4096, 0x10, 0}, {0x4500, 0x4500, 69, std::nullopt},
        {517, 517, 0x80, std::nullopt}, // a 16-bit slot cannot take it
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedHardwareId(c.slot, c.expected, c.high), c.result) << c.slot << " " << int(c.high);
}

// Bytes above 128 count as negative, so 131 is 131 - 256 = -125, but 128 itself stays positive.
// 127 and -127 show as out of range, and 126 and -126 as "?".
TEST(StatusRules, DifferenceAndScanTrackTexts) {
    struct Case {
        uint8_t byte;
        const char* text;
    } cases[] = {{128, "128"},  {129, " > -Max"}, {130, "?"}, {126, "?"}, {127, " > Max"},
                 {131, "-125"}, {255, "-1"},      {0, "0"},   {5, "5"}};
    for (const Case& c : cases)
        EXPECT_EQ(DifferenceText(DifferenceValue(c.byte)), c.text) << int(c.byte);
    EXPECT_EQ(ScanTrackValue(128), 128);
    EXPECT_EQ(ScanTrackValue(129), -127);
}

// For 1280 the byte splits in two: 0x32 gives the second value 3 and, from the low digit 2, the
// letter "B". Model 4096 has no second value, and 517 has no pulldown field, so its underline is
// not compared.
TEST(StatusRules, PulldownFieldByModel) {
    struct Case {
        int16_t hardwareId;
        uint8_t byte;
        const char* letter; // nullptr: no pulldown field
        bool underline;
        std::optional<int> second;
    } cases[] = {
        {4096, 9, "D", true, std::nullopt},
        {4096, 8, "?", true, std::nullopt},
        {4096, 0, "?", false, std::nullopt},
        {4096, 0x13, "?", true, std::nullopt},
        {1280, 0x32, "B", false, 3},
        {0x4500, 0x07, "C", true, 0},
        {517, 0x01, nullptr, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const PulldownField field = DecodePulldown(c.hardwareId, c.byte);
        if (c.letter) {
            EXPECT_EQ(field.letter.value_or("none"), c.letter);
            EXPECT_EQ(field.underline, c.underline);
        } else {
            EXPECT_FALSE(field.letter.has_value());
        }
        EXPECT_EQ(field.secondValue, c.second);
    }
}

// Every row starts from the flags in before, with 525 and HD set. The rows for 4096 and 1024
// expect hd false, which shows that a known model overwrites the kept flags. A panel with no value
// is one the model does not report.
TEST(StatusRules, PanelsAndStandardByModel) {
    VideoStandard before;
    before.v525 = before.hd = true;
    struct Case {
        int16_t hardwareId;
        uint8_t b48, b49, b50;
        std::optional<bool> vrdr, lrdr, ancr, vgen;
        const char* format;
        bool hd;
    } cases[] = {
        // An unknown model keeps panels and flags; the format still comes from the kept flags.
        {2560, 0xFF, 0xFF, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "525", true},
        {4096, 0x01, 0x80 | 0x40 | 0x02, 0, true, true, std::nullopt, true, "PAL", false},
        {1024, 0x00, 0xA0 | 0x10, 0, true, true, std::nullopt, false, "525", false},
        // Dual resolution: HD with standard code 0 shows no format.
        {1280, 0x00, 0x08, 0, false, false, std::nullopt, false, "Video", true},
        {1280, 0x02, 0x08, 0, false, false, std::nullopt, false, "23 psF", true},
        {0x4500, 0x02, 0x08, 0x40, false, false, false, false, "24 psF", true},
        {0x6800, 0x00, 0x08 | 0x10 | 0x20, 0, false, false, true, false, "59 i", true},
        {256, 0x03, 0x10 | 0x80, 0, true, false, true, false, "59 P", true},
        {8197, 0x00, 0x40 | 0x20, 0, false, false, true, false, "50 i", true},
    };
    for (const Case& c : cases) {
        const ModelStatus status =
            DecodeModelStatus(c.hardwareId, Packet({{48, c.b48}, {49, c.b49}, {50, c.b50}}), before);
        EXPECT_EQ(status.vrdr, c.vrdr) << c.hardwareId;
        EXPECT_EQ(status.lrdr, c.lrdr) << c.hardwareId;
        EXPECT_EQ(status.ancr, c.ancr) << c.hardwareId;
        EXPECT_EQ(status.vgen, c.vgen) << c.hardwareId;
        EXPECT_EQ(VideoFormatPanel(status.standard, c.hardwareId).text, c.format) << c.hardwareId;
        EXPECT_EQ(status.standard.hd, c.hd) << c.hardwareId;
    }
    // The two packets differ only in bit 0x10 of byte 49, which decides the result here.
    EXPECT_TRUE(ConfigNotInitialised(Packet({{48, 0x02}, {49, 0x50}})));
    EXPECT_FALSE(ConfigNotInitialised(Packet({{48, 0x02}, {49, 0x40}})));
}

// The first argument is the resolution set, the second whether the hardware runs in HD. "RES" is
// neither setting, so it raises no conflict. The flag given to ResolutionConflictText picks the
// wording for an open project, which will be closed, or for the program alone.
TEST(StatusRules, ResolutionConflicts) {
    EXPECT_EQ(CheckResolution("SD", true), ResolutionConflict::TowardsHD);
    EXPECT_EQ(CheckResolution("HD", false), ResolutionConflict::TowardsSD);
    EXPECT_EQ(CheckResolution("RES", true), ResolutionConflict::None);
    EXPECT_EQ(ResolutionConflictText(ResolutionConflict::TowardsHD, true),
              "The hardware video resolution has changed to high definition.\nbut your Strovel project is in "
              "standard definition mode.\nStrovel will close the project and you must then set the desired video "
              "resolution using Strovel's Options screen.");
    EXPECT_EQ(ResolutionConflictText(ResolutionConflict::TowardsSD, false),
              "The hardware video resolution has changed to standard definition.\nbut Strovel is currently in high "
              "definition mode.\nYou must set the desired video resolution using Strovel's Options screen.");
}

// Each line after the first changes one input of the passing case, so each condition is shown to
// be needed by itself.
TEST(StatusRules, KeyKodeMissingNeedsLockReasonSixAndAutomaticJam) {
    EXPECT_TRUE(KeyKodeMissing(Packet({{49, 0x01}, {44, 6}}), false));
    EXPECT_FALSE(KeyKodeMissing(Packet({{49, 0x00}, {44, 6}}), false));
    EXPECT_FALSE(KeyKodeMissing(Packet({{49, 0x01}, {44, 6}}), true));
    EXPECT_FALSE(KeyKodeMissing(Packet({{49, 0x01}, {44, 5}}), false));
}

} // namespace

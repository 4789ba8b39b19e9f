#include <gtest/gtest.h>

#include "devicelink/command_catalogue.h"
#include "devicelink/keykode_table.h"
#include "devicelink/message_builders.h"
#include "link_fixture.h"
#include "platform/error.h"

using namespace strovel;
using namespace strovel::test;

namespace {
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

class BuilderTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
    }
    // The one command the unit received.
    UnitEmulator::Command Received() {
        EXPECT_TRUE(unit.waitForCommands(1));
        const auto commands = unit.commands();
        return commands.empty() ? UnitEmulator::Command{} : commands.back();
    }
};
} // namespace

TEST(BuilderData, CharacterWindowPositionIsClippedToTheRaster) {
    const RasterLimits limits{0, 0, 32, 0, 12};
    // Length 10 plus a field of 4 is 14; 25 + 14 passes 32, so the window moves to 18.
    EXPECT_EQ(CharWindowPositionData(3, 6, 25, 10, true, true, false, false, false, 0, 4, 1, false, limits),
              Hex("03420612"
                  "0E"));
    // Vertical 21 at scale 2 is 10.
    EXPECT_EQ(CharWindowPositionData(3, 21, 0, 5, false, false, false, false, false, 0, 0, 2, false, limits)[2], 10);
    EXPECT_THROW(CharWindowPositionData(3, 21, 0, 5, false, false, false, false, false, 0, 0, 0, false, limits),
                 StrovelError);
}

TEST(BuilderData, CentredWindowTextIsPaddedHalfToEven) {
    EXPECT_EQ(CharWindowTextData(14, "ABCDE", true, true, 32), QByteArray("\x0E") + QByteArray(14, '_') + "ABCDE");
    EXPECT_EQ(CharWindowTextData(23, "1234567", true, false, 32),
              QByteArray("\x17") + QByteArray(12, '\x1F') + "1234567");
    EXPECT_EQ(CharWindowTextData(9, "ABCDE", true, true, 32), QByteArray("\x09") + "ABCDE");
}

// Window texts go one byte per character in Windows-1252, as the export files are written.
TEST(BuilderData, WindowTextIsSentInTheAnsiCodePage) {
    const struct {
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        {u"A\u20ACB", "41 80 42"},                             // A€B
        {u"\u0152\u2030\u201E\u0161\u0178", "8C 89 84 9A 9F"}, // Œ‰„šŸ: no Latin-1 code
        {u"\u00E9\u00C5\u00BD\u00FF", "E9 C5 BD FF"},          // éÅ½ÿ: Latin-1 letters keep their code
        {u"A\u0141\u20ACZ", "41 3F 80 5A"},                    // Ł has no code in the page
        {u"\u0081", "81"},                                     // a byte the page leaves undefined stands for itself
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CharWindowTextData(23, text, false, false, 32).toHex(' ').toUpper().toStdString(),
                  std::string("17 ") + c.bytes);
    }
    // The centring counts characters, one byte each.
    EXPECT_EQ(CharWindowTextData(14, QString::fromUtf16(u"\u20AC\u20AC\u20AC\u20AC\u20AC"), true, true, 32),
              QByteArray("\x0E") + QByteArray(14, '_') + QByteArray(5, '\x80'));
}

TEST(BuilderData, CodesInBcdAndHexadecimal) {
    EXPECT_EQ(TimeCodeData(0xA7, 32, "01", "02", "03", "04"), Hex("2004030201"));
    EXPECT_EQ(TimeCodeData(0xA8, 42, "FF", "FF", "FF", "FF"), Hex("2AFFFFFFFF"));
    EXPECT_EQ(FootFramesData("1234+05"), Hex("053412"));
    EXPECT_EQ(FootFramesData("FFFF+FF"), Hex("FFFFFF"));
}

TEST(BuilderData, KeyKodeAndInkNumbers) {
    std::vector<KeyKodeIdRecord> records(4);
    const char makers[] = "AKFI";
    for (int r = 0; r < 4; ++r) {
        records[r].manufacturer = QString(QLatin1Char(makers[r]));
        for (int id = 0; id < 100; ++id)
            records[r].codes[id] = id == 17 ? "N" : "?";
    }
    FillKKIDArray(records);
    // K (column 2), film N (id 17): frames, feet low, feet high, number pairs low to high, type, maker.
    EXPECT_EQ(KeyKodeNumberData("KN123456", "1234", "07"), Hex("0734125634121702"));
    // F takes the type from the prefix digits 3 and 4.
    EXPECT_EQ(KeyKodeNumberData("FN123456", "0000", "00"), Hex("0000005634121203"));
    // Ink "123N": frames, feet, the letter's id, the third digit in the high nibble, the first two.
    EXPECT_EQ(InkKodeNumberData("123N", "0042", "21"), Hex("2142001130"
                                                           "12"));
}

TEST_F(BuilderTest, DefineBroadcastBlockGoesWithAcknowledge) {
    DefineBroadcastBlock(128);
    const auto c = Received();
    EXPECT_EQ(c.cmd, 0x20);
    EXPECT_EQ(c.data, Hex("FF8000"));
}

TEST_F(BuilderTest, TimeCodePresetAndUserBitNames) {
    host->verbose = true;
    PresetTimeCode(0xA8, 19, "12", "34", "56", "78");
    const auto c = Received();
    EXPECT_EQ(c.cmd, 0xA8);
    EXPECT_EQ(c.data, Hex("1378563412"));
    EXPECT_EQ(host->countTrace("Preset Time Code User Bits (Next Tag)"), 1);
}

TEST_F(BuilderTest, EventFootFramesSendsOnlyTheGivenEvents) {
    PresetEventFootFrames("1234+05", "");
    const auto c = Received();
    EXPECT_EQ(c.cmd, 0x62);
    EXPECT_EQ(c.data, Hex("053412"));
    EXPECT_FALSE(unit.waitForCommands(2, 100));
}

TEST_F(BuilderTest, WindowTextIsNotSentToTheReaderAboveWindowFifteen) {
    gaHardwareID[0] = 4096;
    gaRasterLimits[0].maxHorizontal = 32;
    QString text = "SCENE";
    SetCharWindowText(16, text);
    EXPECT_FALSE(unit.waitForCommands(1, 100));
    SetCharWindowText(15, text);
    EXPECT_EQ(Received().data, QByteArray("\x0FSCENE"));
}

TEST_F(BuilderTest, ColourDecisionSlopes) {
    SendCDLValues(1, {"1.0", "1.0", "1.0", "0", "0", "0", "1", "1", "1", "1"});
    const auto c = Received();
    EXPECT_EQ(c.cmd, 0xAE);
    EXPECT_EQ(c.data, Hex("60013C003C003C00"));
}

TEST_F(BuilderTest, VideoStandardPerModel) {
    gaHardwareID[0] = 4096;
    SetVideoStandard(0, false, "5", "", "5", "");
    EXPECT_FALSE(unit.waitForCommands(1, 100));

    gaHardwareID[0] = 0x4100;
    gaVideoSampling[0] = "4:2:2";
    SetVideoStandard(0, false, "5", "", "5", "");
    ASSERT_TRUE(unit.waitForCommands(2));
    const auto commands = unit.commands();
    EXPECT_EQ(commands[0].cmd, 0xC0);
    EXPECT_EQ(commands[0].data, Hex("000001000080"));
    EXPECT_EQ(commands[1].cmd, 0x24);
    EXPECT_EQ(commands[1].data, Hex("05"));
}

TEST_F(BuilderTest, EnvironmentVariableQueryShowsNoBox) {
    EXPECT_EQ(SenseEnvironmentVariable("BPS"), "57600");
    EXPECT_EQ(Received().data, QByteArray("BPS\0", 4));
    // Name and answer are texts of the code page.
    unit.setEnvironmentVariable("\x80X", "\x8C\xE9");
    EXPECT_EQ(SenseEnvironmentVariable(QString::fromUtf16(u"\u20ACX")), QString::fromUtf16(u"\u0152\u00E9"));
    EXPECT_EQ(Received().data, QByteArray("\x80X\0", 3));
    SilenceUnit();
    EXPECT_EQ(SenseEnvironmentVariable("BPS", "9600"), "9600");
    EXPECT_TRUE(gbReportCommErrors);
}

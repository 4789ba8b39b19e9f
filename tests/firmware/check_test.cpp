/*
 * Checks which boards count as too old, and what the user is told, from the version texts the
 * boards give. The first two tests feed ReviewFirmware from a plain map through Review, so they
 * need no link and can look at the messages, the log line and the warnings directly. The last test
 * runs CheckFirmwareVersions against the emulated unit, where the outcome depends on giCommState
 * and on an answer queued before the question appears.
 */
#include "firmware_fixture.h"

#include "firmware/firmware_check.h"

namespace strovel::test {
namespace {

// A version text as GetPromVersion gives it, with the identity, the build and the date YYMMDD.
QString Version(const QString& identity, const QString& build, const QString& date) {
    // The identity is padded or cut to exactly 8 characters, so the build and the date stay at
    // fixed places: "XX" and "EN6120" both put the date last, as in "EN6120   000101 A 031217".
    return (identity + "        ").left(8) + " 00" + build + " A " + date;
}

using Versions = std::map<int, QString>;

FirmwareReview Review(int hardwareId, const Versions& versions) {
    return ReviewFirmware(hardwareId, [&](uint8_t board) {
        const auto found = versions.find(board);
        // A board missing from the map gives a null string, which is how these tests express a
        // board that does not reply.
        return found == versions.end() ? QString() : found->second;
    });
}

TEST(FirmwareCheckTest, DatesAgainstMinimums) {
    struct Case {
        const char* name;
        int hardwareId;
        Versions versions;
        // The first line of each message, and whether Yes upgrades.
        QStringList messages;
        // Null means the log line is not checked for this case, not that it should be empty.
        const char* logLine;
    };
    const QString old = "The firmware version of the ";
    const Case cases[] = {
        {"RO6120 one day old", 256, {{8, Version("EN6120", "0101", "031217")}}, {old + "RO6120 needs"},
         "RO6120 Firmware: EN6120 build 0101"},
        {"RO6120 at its minimum", 256, {{8, Version("EN6120", "0101", "031218")}}, {}, nullptr},
        {"year 49 is 2049", 1024, {{8, Version("HS6120", "0101", "490101")}}, {}, nullptr},
        {"year 50 is 1950", 1024, {{8, Version("HS6120", "0101", "500101")}}, {old + "RA6120 needs"}, nullptr},
        {"ZORA6210 below its minimum", 2560, {{8, Version("DE6210", "0101", "080623")}}, {old + "ZORA6210 needs"},
         nullptr},
        {"ZORA6210 at its minimum", 2560, {{8, Version("DE6210", "0101", "080624")}}, {}, nullptr},
        {"no reply is not old", 512, {}, {}, "ZU6210 Firmware:  build "},
        {"network interface same as main", 0x6800,
         {{8, Version("HS6250", "4412", "090313")}, {2, Version("HS6250", "0456", "990101")}}, {},
         "DERO6250Z Firmware: HS6250 build 4412, HS6250build ????"},
        {"network interface old", 0x6800,
         {{8, Version("HS6250", "4412", "090313")}, {2, Version("NETIF1", "0400", "991231")}},
         {old + "DERO6250Z needs"}, nullptr},
        {"network interface silent", 0x4500, {{8, Version("HS6140", "2927", "090227")}}, {},
         "VIRI6140DU Firmware: HS6140 build 2927, build "},
        {"main one day old", 0x4500,
         {{8, Version("HS6140", "2927", "090226")}, {2, Version("NETIF1", "0456", "000101")}},
         {old + "VIRI6140DU needs"}, nullptr},
        {"reader 537 in late 1999", 4096,
         {{8, Version("QB71C4", "0001", "991231")}, {5, Version("557", "0001", "990505")},
          {1, Version("516", "0001", "981105")}},
         {old + "537 board in your 7730TR needs"}, "7730TR Firmware: 537: 19991231557: 19990505516: 19981105"},
        {"reader boards old", 4096,
         {{8, Version("QB71C4", "0001", "000101")}, {5, Version("557", "0001", "990504")},
          {1, Version("516", "0001", "981104")}},
         {old + "557 board in your 7730TR needs", old + "516 board in your 7730TR needs"}, nullptr},
        {"reader silent", 4096, {}, {}, "7730TR Firmware: 537: 20557: 20516: 20"},
        {"unknown device", 0, {}, {"This device is unknown"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FirmwareReview review = Review(c.hardwareId, c.versions);
        QStringList firsts;
        for (const FirmwareMessage& m : review.messages)
            firsts << m.text.section('\r', 0, 0);
        // Comparing whole lists checks the number and order of the messages too; an empty list
        // demands that none was raised.
        EXPECT_EQ(firsts, c.messages);
        if (c.logLine) {
            EXPECT_EQ(review.logLine, c.logLine);
        }
    }
}

TEST(FirmwareCheckTest, MessageTexts) {
    const FirmwareReview dodu = Review(1280, {{8, Version("HS6120", "0077", "031001")}});
    // An assertion that ends the test is needed here, since the next lines index the first
    // message.
    ASSERT_EQ(dodu.messages.size(), 1u);
    EXPECT_EQ(dodu.messages[0].text, "The firmware version of the DODU6120 needs\r"
                                     "updating to work correctly with this version of Strovel\r\r"
                                     "The Current version is : 20031001 Build 0077\r"
                                     "The earliest version that is compatible is 20031218\r\r"
                                     "Do you want to proceed with upgrading the DODU6120 firmware?");
    // The value is 4 higher than for the unknown device below, whose message asks no question.
    EXPECT_EQ(dodu.messages[0].flags, 52);
    EXPECT_TRUE(dodu.messages[0].upgradeOnYes);

    // Only the main board is old here: 20090226 is before 20090227, while the interface has
    // exactly the minimum build 0456. The message still lists the current and earliest versions of
    // both.
    const FirmwareReview net =
        Review(0x4500, {{8, Version("HS6140", "2926", "090226")}, {2, Version("NETIF1", "0456", "080808")}});
    ASSERT_EQ(net.messages.size(), 1u);
    EXPECT_EQ(net.messages[0].text, "The firmware version of the VIRI6140DU needs\r"
                                    "updating to work correctly with this version of Strovel\r\r"
                                    "The Current version is : 20090226 Build 2926\r"
                                    "                  Network IF : 20080808 Build 0456\r\r"
                                    "The earliest version that is compatible is 20090227 Build 2927\r"
                                    "The earliest Net_If version that is compatible is 20000000 Build 0456\r\r"
                                    "Do you want to proceed with upgrading the VIRI6140DU firmware?");

    // The ID is printed in hexadecimal without a prefix, so 0x1234 reads "1234", and the date
    // 100101 gets its century.
    const FirmwareReview unknown = Review(0x1234, {{8, Version("XX", "0000", "100101")}});
    ASSERT_EQ(unknown.messages.size(), 1u);
    EXPECT_EQ(unknown.messages[0].text, "This device is unknown\rThe Hardware ID is : 1234\r"
                                        "The firmware version is : 20100101");
    EXPECT_EQ(unknown.messages[0].flags, 48);
    EXPECT_FALSE(unknown.messages[0].upgradeOnYes);
    EXPECT_EQ(Review(0, {}).messages[0].text.section('\r', 1, 1), "The Hardware ID is : 0");
    // Silence ends up among the warnings, apart from the messages that offer an upgrade.
    EXPECT_EQ(Review(256, {}).warnings, QStringList{"RO6120 did not give its firmware version"});
}

// Against the unit: nothing outside the Select state; an old unit gets the question and Yes runs
// Tools > Upgrade Firmware, which opens the upload window.
TEST_F(FirmwareTest, CheckAgainstTheUnit) {
    int windows = 0;
    gfnShowFileTransfer = [&] { ++windows; };
    // Build and date travel as raw bytes whose hexadecimal digits are the text: 03 05 14 must come
    // out as 20030514, not 20030520. The explicit length 3 keeps the leading zero byte, and the
    // separate "A" stops it from being read as part of the escape \x02.
    unit.setFirmwareVersion(1, "LP6140  " + QByteArray("\x00\x01\x02", 3) + "A" + QByteArray("\x03\x05\x14", 3));
    giCommState = giCOMM_BROADCAST;
    CheckFirmwareVersions();
    EXPECT_TRUE(unit.commands().empty());

    giCommState = giCOMM_SELECT;
    // The answer has to be queued before the check, because the question is asked while
    // CheckFirmwareVersions runs.
    prompts.answerMsgDialog("Yes", "The Current version is : 20030514");
    CheckFirmwareVersions();
    EXPECT_EQ(windows, 1);
    // Zero left over proves that the question with this date really appeared.
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test

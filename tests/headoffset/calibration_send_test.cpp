/*
 * Sends the KeyKode test set-up and then its restore to the emulated unit, and compares the whole
 * command sequence, order included.
 */
#include <gtest/gtest.h>

#include "configuration/config_globals.h"
#include "devicelink/link_fixture.h"
#include "headoffset/calibration_commands.h"

using namespace strovel;
using namespace strovel::test;
using namespace strovel::headoffset;

namespace {
class CalibrationSendTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
    }
    // The received commands as "CMD:DATA" in hexadecimal.
    QStringList Received(int count) {
        EXPECT_TRUE(unit.waitForCommands(count));
        QStringList out;
        for (const auto& c : unit.commands())
            out << QString::number(c.cmd, 16).toUpper() + QLatin1Char(':') +
                       QString::fromLatin1(c.data.toHex().toUpper());
        return out;
    }
};
} // namespace

// No system database is open, so the gauge and rate lookups fail and send 0.
TEST_F(CalibrationSendTest, KeyKodeTestThenRestoreReachTheUnitInOrder) {
    SendKeyKodeTestSetup("FG35", "FR24", 1000);
    SendRestoreAfterTest(CalibrationSender::KeyKodeTest);
    // 4B carries the offset low byte first: 1000 is 0x03E8 and goes out as E803. 88 is sent as 03
    // near the start and as 00 at the very end, after the restore. A5 is listed without data
    // because only its prefix is compared.
    const QStringList expected{"85:00",   "86:00",   "87:03",     "88:03",   "A3:0A0A00000000",
                               "A0:2002", "A0:240C", "A0:3220",   "A0:3324", "A0:3020",
                               "A0:3124", "4B:E803", "20:FF0000", "A5",      "88:00"};
    const QStringList got = Received(expected.size());
    // A wrong count stops the test here, as the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(got.size(), expected.size()) << got.join(' ').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i] == "A5")
            EXPECT_TRUE(got[i].startsWith("A5:")) << got[i].toStdString();
        else
            EXPECT_EQ(got[i], expected[i]) << i;
    }
    EXPECT_EQ(gsConfigCaption, "Head Offset Test");
}

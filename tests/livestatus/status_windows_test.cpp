/*
 * Checks how the status windows turn raw replies and packet bytes into text, without a unit
 * attached. The first tests call pure formatting functions and compare whole strings; the later
 * ones feed flags or packets to the one shared encoder status window and read its labels back.
 * Because that window keeps its captions between calls, the order of the steps inside a test
 * matters, and some checks rely on a label that must not have changed.
 */
#include <gtest/gtest.h>

#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/formsopen.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/frmstatus.h"
#include "livestatus/frmstswinctrl.h"
#include "livestatus/live_state.h"
#include "livestatus_fixture.h"
#include "shell/main_window_controls.h"

using namespace strovel;

namespace {

// A reply is 15 bytes: 8 characters of version, 3 bytes shown as hex, 1 character and 3 date bytes
// shown as hex. With the three blanks between them that makes 8 + 6 + 1 + 6 + 3 = 24 characters.
// The build is the last four digits of 1A2B3C, and 040315 reads as year, month, day.
TEST(StatusWindowTexts, PromVersionFormatAndFields) {
    QByteArray reply("V1.23   ");
    reply += QByteArray::fromHex("1A2B3C") + "X" + QByteArray::fromHex("040315");
    const QString version = FormatPromVersion(reply);
    EXPECT_EQ(version, "V1.23    1A2B3C X 040315");
    EXPECT_EQ(version.size(), 24);
    EXPECT_EQ(PromBuild(version), "2B3C");
    EXPECT_EQ(PromDate(version), "Mar 15, 2004");
    EXPECT_EQ(FormatPromVersion({}), "");
    EXPECT_EQ(PromDate(FormatPromVersion(QByteArray(15, '\0'))), "unknown");
}

TEST(StatusWindowTexts, VersionBoxByModel) {
    const auto version = [](uint8_t board) -> QString {
        switch (board) {
        case 2:
            return "NETIF 1.0 0A0B0C N 010203";
        default:
            return QStringLiteral("B%1      000102 X 990101").arg(board);
        }
    };
    EXPECT_EQ(VersionText(4096, version).count('\n'), 3);
    EXPECT_TRUE(VersionText(4096, version).startsWith("Boot: B0"));
    const QString dual = VersionText(0x4500, version);
    EXPECT_TRUE(dual.startsWith("Main  :  B8"));
    EXPECT_TRUE(dual.contains("\r\n\r\nNet_IF:  NETIF 1.0"));
    EXPECT_FALSE(VersionText(1024, version).contains("Main"));
    // A board that gives no version still gets its lines, filled with Unknown and question marks,
    // so the box keeps its layout.
    EXPECT_TRUE(VersionText(0x6800, [](uint8_t) { return QString(); }).contains("Net_IF:  Unknown\r\nBuild: ????"));
    EXPECT_EQ(ReaderVersionBlock(""), "\r\n\r\n3380  :  Unknown\r\nBuild: ??????   Date: ????????");
}

TEST(StatusWindowTexts, HelpButtonCaption) {
    EXPECT_EQ(frmStatus::HelpCaption(0x6800), "Status VCG");
    EXPECT_EQ(frmStatus::HelpCaption(0x4500), "Status VCG");
    EXPECT_EQ(frmStatus::HelpCaption(4096), "Help Msg");
}

// The limits are those of an unsigned 16-bit number: 65535 passes and 65536 does not. Text outside
// the range or not numeric gives an empty optional rather than a clipped value.
TEST(StatusWindowTexts, IntensityRange) {
    EXPECT_EQ(frmKKStatus::IntensityValue("999"), 999);
    EXPECT_EQ(frmKKStatus::IntensityValue("65535"), 65535);
    EXPECT_FALSE(frmKKStatus::IntensityValue("65536").has_value());
    EXPECT_FALSE(frmKKStatus::IntensityValue("-1").has_value());
    EXPECT_FALSE(frmKKStatus::IntensityValue("abc").has_value());
}

TEST(StatusWindowFields, RelabellingFollowsTheTimeSource) {
    frmStatus& status = EncoderStatusView();
    MainWindowControls& w = frmMDI();
    w.panComm1.SetForeColor(controls::vbRed);
    gbVideo1080p24 = true;
    // A marker caption: while panComm1 is red the update must leave the labels alone, and only
    // this text can show that it did.
    status.Label1(7).SetCaption("kept");
    status.updTCStatus();
    EXPECT_EQ(status.Label1(7).Caption(), "kept");
    w.panComm1.SetForeColor(controls::vbGreen);
    status.updTCStatus();
    EXPECT_EQ(status.Label1(6).Caption(), "Video Timecode Pulldown:");
    EXPECT_EQ(status.Label1(7).Caption(), "Audio Timecode Pulldown:");
    EXPECT_FALSE(status.lblTCJam.Visible());
    gbARRIReader = true;
    status.updTCStatus();
    EXPECT_EQ(status.Label1(5).Caption(), "ARRI TC Jam:");
    EXPECT_TRUE(status.lblTCJam.Visible());
    // The flags and the panel colour are global, so they are put back for the tests that follow.
    gbARRIReader = false;
    gbVideo1080p24 = false;
    w.panComm1.SetForeColor(controls::vbRed);
}

// Bytes 46 and 47 are signed: 131 - 256 = -125 and 200 - 256 = -56. The tag of the biphase label
// holds the size without the sign.
TEST(StatusWindowFields, PacketFields) {
    frmStatus& status = EncoderStatusView();
    status.ShowPacket(test::Packet({{46, 131}, {45, 2}, {47, 200}, {51, 9}, {44, 6}}), 4096);
    EXPECT_EQ(status.lblBiphase.Caption(), "-125");
    EXPECT_EQ(status.lblBiphase.Tag(), "125");
    EXPECT_EQ(status.lblKKPerf.Caption(), "2");
    EXPECT_EQ(status.lblScanTrack.Caption(), "-56");
    EXPECT_EQ(status.lblPulldown.Caption(), "D");
    EXPECT_TRUE(status.lblPulldown.FontUnderline());
    EXPECT_EQ(status.lblKKJam.Caption(), "KeyKode Missing");
    // Byte 45 is 2 as before, but 127 in byte 46 makes the perforation unknown, so the label shows
    // a question mark instead of 2.
    status.ShowPacket(test::Packet({{46, 127}, {45, 2}, {51, 0}}), 4096);
    EXPECT_EQ(status.lblKKPerf.Caption(), "?");
    EXPECT_FALSE(status.lblPulldown.FontUnderline());
    // Film time-code mode writes only the film time-code lines.
    status.ShowPacket(test::Packet({{50, 0x80}, {46, 5}, {51, 1}}), 4096);
    EXPECT_EQ(status.lblTCDiff.Caption(), "5");
    EXPECT_EQ(status.lblPulldown.Caption(), "?");
}

} // namespace

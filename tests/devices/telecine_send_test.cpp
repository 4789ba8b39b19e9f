// Sending a telecine setup to the Encoder emulator on a pseudo-terminal, byte for byte.

#include "telecine_fixture.h"

#include "devicelink/device_selection.h"
#include "devices/telecine_send.h"
#include "livestatus/live_state.h"

namespace strovel::test {
namespace {

// Seeds one telecine type and two parameter rows for setup "S" before a test opens the link, so
// that a send has known presets and parameters to read. Setup() ties them together by naming both
// "S" and the type "Coded".
class TelecineSendTest : public TelecineTest {
protected:
    TelecineSendTest() {
        gdbSystem.Execute("INSERT INTO [Telecine Types] VALUES ('Coded', 'Test type', 5, 2, 3, 1, 2, 9, 0)");
        // Each row goes out as parameter, class, then the value in four bytes, low byte first: 300
        // is 0x12C, giving 07 03 2C 01 00 00, and -1 gives FF FF FF FF.
        SetParameter("S", 3, 7, 300);
        SetParameter("S", 5, 12, -1);
    }
    ~TelecineSendTest() override {
        gbReportNoResponse = false;
        giDeviceCode = 0;
    }

    // The commands of a setup's sequence, "addr,id,cmd data" each (the identity check's own queries left out).
    QStringList SetupCommands() const {
        QStringList out;
        for (const auto& c : unit.commands()) {
            // The 0x35 command to address 15 is kept because it closes the preset sequence.
            if (c.addr == 15 && c.cmd != 0x35) continue;
            out << QString("(%1,%2,%3)").arg(c.addr).arg(c.id).arg(c.cmd, 2, 16, QChar('0')).toUpper() +
                       (c.data.isEmpty() ? "" : " " + c.data.toHex(' ').toUpper());
        }
        return out;
    }

    // The arguments come video first while the fields take film before video, so Setup("300") sets
    // the video delay.
    static TelecineSetupFields Setup(const char* video = "4", const char* film = "0") {
        return {"S", "", "Coded", "1 Pulse per Frame", "Active High Filtered", film, video};
    }
};

// The order is part of the expectation. A4 repeats the first three numbers of the seeded type row,
// 5, 2 and 3, and 49 carries the default video delay of 4.
const QStringList kPresets = {"(1,5,A4) 05 02 03", "(1,5,89) 01", "(1,5,8B) 02", "(1,5,49) 04", "(1,5,80) 00",
                              "(15,0,35)"};

TEST_F(TelecineSendTest, PresetsThenEachParameterOfTheSetup) {
    StartSerialUnit(0x4100, 0x4100);
    SendTelecineSetup(Setup());
    EXPECT_EQ(SetupCommands(), kPresets + QStringList({"(1,5,C0) 07 03 2C 01 00 00", "(1,5,C0) 0C 05 FF FF FF FF"}));
    EXPECT_TRUE(host->countTrace("Preset Telecine Parameter  5- 12") > 0);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// Presets go out in both cases. A matching ID of 4096 withholds the parameters without a box,
// while an answer of 0x45 in the high byte against a configured 0x41 raises the box first.
TEST_F(TelecineSendTest, UnitsThatTakeNoParametersGetThePresetsOnly) {
    const struct {
        const char* name;
        int16_t answering, configured;
        const char* box;
    } cases[] = {
        {"7730 reader", 4096, 4096, nullptr},
        {"another unit answers", 0x4500, 0x4100, "Strovel appears to be communicating with another device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSerialUnit(c.answering, c.configured);
        if (c.box) prompts.answerMsgDialog("OK", c.box);
        SendTelecineSetup(Setup());
        EXPECT_EQ(SetupCommands(), kPresets);
        EXPECT_EQ(prompts.unanswered(), 0u);
        unit.stop();
        // The recorded commands would otherwise add up and spoil the next case's comparison.
        unit.clearCommands();
        host->port.setPortOpen(false);
    }
}

TEST_F(TelecineSendTest, ProductionMetadataFollowsClassOneParameterThirtyOneOnZI6140) {
    SetParameter("S", 1, 31, 0);
    StartSerialUnit(0x4100, 0x4100);
    // Starts as true so that the parameter's value of 0 has a visible effect.
    gbProdMetaData = true;
    SendTelecineSetup(Setup());
    EXPECT_FALSE(gbProdMetaData);
}

TEST_F(TelecineSendTest, ADelayThatIsNoByteStopsTheSequenceWithAnError) {
    StartSerialUnit(0x4100, 0x4100);
    EXPECT_THROW(SendTelecineSetup(Setup("300")), StrovelError);
    // 300 exceeds a byte's 255, so the send throws at the fourth preset, 49; the three before it
    // have already reached the unit.
    EXPECT_EQ(SetupCommands(), kPresets.mid(0, 3));
}

TEST_F(TelecineSendTest, WithoutALinkOnlyTheBoxIsShown) {
    // A unit that keeps silent: the one "Select" gets no answer.
    StartSerialUnit(0x4100, 0x4100);
    unit.setAnswer(UnitEmulator::Answer::Silent);
    giAckTimeout = 50;
    // Has to follow StartSerialUnit, which sets the Select state.
    giCommState = giCOMM_NOCOMM;
    prompts.answerMsgDialog("OK", "Telecine Setup has been saved but will not be sent until communications have been "
                                  "re-established.");
    SendTelecineSetup(Setup());
    EXPECT_EQ(SetupCommands(), QStringList());
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test

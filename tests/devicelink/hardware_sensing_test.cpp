/*
 * Checks how GetHWOptions learns the Encoder's hardware ID and options and passes them on. A live
 * unit's answer sets the globals, the window panels and the EncoderOffline section of the
 * program's ini; if the unit is silent, that section supplies the values instead.
 */
#include <gtest/gtest.h>

#include "devicelink/hardware_sensing.h"
#include "link_fixture.h"
#include "platform/ini.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Records the slot and panels it is handed, so the tests can examine them without a main window.
class SensingHost : public RecordingHost {
public:
    void AdaptToHardware(int slot, const HardwarePanels& p) override {
        adaptedSlot = slot;
        panels = p;
    }
    int adaptedSlot = -1;
    HardwarePanels panels;
};

class SensingTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        InstallHost(std::make_unique<SensingHost>());
        StartSerialUnit();
    }
    // The cast holds because SetUp installs a SensingHost before the unit is started.
    SensingHost& sensing() { return static_cast<SensingHost&>(*host); }
    QString Offline(const QString& key) { return ini::ReadValue(host->programIni, "EncoderOffline", key, "<none>"); }
};

} // namespace

TEST_F(SensingTest, AnswerGivesIdOptionsAndPanels) {
    unit.setHardwareIdHigh(0x41);
    unit.setOptions(0x81);
    gaKKRdrOption[0] = false;
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 16640);
    // The high byte of the ID and the options byte share one word: 0x41 and 0x81 give 0x4181. Bit
    // 0x80 is the KeyKode reader and 0x01 is 3-perf.
    EXPECT_EQ(gaHWOptions[0], 0x4181);
    EXPECT_TRUE(ga3PerfOption[0]);
    EXPECT_TRUE(gaKKRdrOption[0]);
    EXPECT_FALSE(gaRDXOption[0]);
    EXPECT_EQ(sensing().panels.vrdr, "V Rdr");
    EXPECT_EQ(sensing().panels.jam, "Jam");
    // No value means that the reader button is left as it is for this model.
    EXPECT_FALSE(sensing().panels.keyKodeReaderEnabled.has_value());
    EXPECT_EQ(Offline("HardwareID"), "ZI6140");
    EXPECT_EQ(Offline("KKRdrOption"), "True");
    EXPECT_EQ(Offline("RDXOption"), "False");
}

TEST_F(SensingTest, ReaderButtonFollowsTheOptionOnTheNetworkEncoder) {
    unit.setHardwareIdHigh(0x45);
    unit.setOptions(0x80);
    gbHDResolution = true;
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 17664);
    EXPECT_EQ(sensing().panels.keyKodeReaderEnabled, true);
    EXPECT_EQ(sensing().panels.vgen, "ANCG");
}

TEST_F(SensingTest, ZeroMeansTheReaderAndSixTwoFiftyIsCompleted) {
    unit.setHardwareIdHigh(0x00);
    unit.setOptions(0x10);
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 4096);
    EXPECT_EQ(gaHWOptions[0], 0x1010);
    EXPECT_EQ(sensing().panels.keyKodeReaderEnabled, false);

    unit.setHardwareIdHigh(0x02);
    // The unit reports only the high byte, 0x02, which alone would be 512. The device code 517 has
    // the same high byte and completes it.
    giDeviceCode = 517;
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 517);
    EXPECT_EQ(Offline("HardwareID"), "RO6250");
}

TEST_F(SensingTest, OfflineValuesComeFromTheProgramIni) {
    SilenceUnit();
    gbReportCommErrors = false;
    ini::WriteValue(host->programIni, "EncoderOffline", "65mmOption", "True");
    ini::WriteValue(host->programIni, "EncoderOffline", "RDXOption", "True");
    ini::WriteValue(host->programIni, "EncoderOffline", "HardwareID", "RO6120");
    ini::WriteValue(host->programIni, "EncoderOffline", "3PerfOption", "maybe");
    ga3PerfOption[0] = true;
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 256);
    // The 65mm and RDX options make up 0x28. "maybe" is no truth value, so the 3-perf option keeps
    // its earlier true and adds 0x01.
    EXPECT_EQ(gaHWOptions[0], 0x0100 | 0x28 | 0x01);
    EXPECT_TRUE(ga3PerfOption[0]);
}

TEST_F(SensingTest, FirstOfflineRunIsTheReader) {
    SilenceUnit();
    gbReportCommErrors = false;
    GetHWOptions();
    EXPECT_EQ(gaHardwareID[0], 4096);
    EXPECT_EQ(gaHWOptions[0], 0x1000);
    // The default is also written to the ini, under its model name.
    EXPECT_EQ(Offline("HardwareID"), "7730");
}

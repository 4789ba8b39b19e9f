/*
 * Covers the lookups that identify things: model names, codes and hardware IDs, the capture slot,
 * KeyKode prefixes, and the texts for jam reasons. The model and jam tests call plain functions
 * with fixed inputs, whereas the capture tests depend on the program's ini and the KeyKode tests
 * on a table that FillKKIDArray must fill first. Much of the checking concerns unknown input,
 * where some lookups return a default and others throw.
 */
#include <gtest/gtest.h>

#include "devicelink/device_models.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_state.h"
#include "link_fixture.h"
#include "platform/controls/control.h"
#include "platform/error.h"
#include "platform/ini.h"

using namespace strovel;

TEST(DeviceModels, NamesCodesAndHardwareIds) {
    EXPECT_EQ(ModelCodeFromName("Kodak TCS"), 21);
    // Names are matched without regard to case or surrounding blanks.
    EXPECT_EQ(ModelCodeFromName("  zi6140 "), 11);
    EXPECT_EQ(HardwareIdFromModelName("  zi6140 "), 16640);
    // Two names can share a hardware ID. The way back gives only one of them, so RO6120TR returns
    // as RO6120.
    EXPECT_EQ(HardwareIdFromModelName("RO6120TR"), 256);
    EXPECT_EQ(ModelNameOfHardwareId(256), "RO6120");
    EXPECT_EQ(HardwareIdFromModelName("RO6120"), 256);
    EXPECT_EQ(HardwareIdFromModelName("VIRI6140DU"), 17664);
    EXPECT_EQ(ModelNameOfHardwareId(17664), "VIRI6140DU");
    EXPECT_EQ(ModelCodeFromName("POGLE"), 20);
    EXPECT_EQ(HardwareIdFromModelName("POGLE"), 4096);
    // An unknown name falls back to hardware ID 4096 but to model code 0, so only the code shows
    // that nothing matched.
    EXPECT_EQ(HardwareIdFromModelName("nothing"), 4096);
    EXPECT_EQ(ModelCodeFromName("nothing"), 0);
    EXPECT_EQ(ModelNameOfHardwareId(0), "Unknown");
    EXPECT_EQ(ModelNameOfHardwareId(4097), "Unknown");
    EXPECT_EQ(ModelNameOfHardwareId(517), "RO6250");
    EXPECT_EQ(ModelNameOfHardwareId(512), "ZU6210");
    // Every reported name turns back into its hardware ID.
    for (int32_t id : {256, 512, 517, 1024, 1280, 2048, 2560, 4096, 8192, 8197, 16640, 17664, 26624})
        EXPECT_EQ(HardwareIdFromModelName(ModelNameOfHardwareId(id)), id);
}

TEST(DeviceModels, FamiliesOfTheModelCodes) {
    for (int16_t code : {0, 12, 15, 19, 22}) {
        EXPECT_FALSE(IsStandardDefinitionModel(code) || IsHighDefinitionModel(code) || IsNetworkCapableModel(code) ||
                     IsEncoderModel(code) || IsGlimmercastModel(code) || IsTelecineControllerModel(code))
            << code;
    }
    for (int16_t code = 1; code <= 14; ++code) {
        if (code != 12) {
            // Two unequal bools mean that exactly one holds: each code is either an Encoder or a
            // Glimmercast, not both and not neither.
            EXPECT_NE(IsEncoderModel(code), IsGlimmercastModel(code)) << code;
        }
    }
    EXPECT_TRUE(IsEncoderModel(1));
    EXPECT_TRUE(IsStandardDefinitionModel(14) && IsHighDefinitionModel(14) && IsNetworkCapableModel(14));
    EXPECT_FALSE(IsHighDefinitionModel(3));
    EXPECT_TRUE(IsTelecineControllerModel(21));
}

class CaptureDeviceTest : public strovel::test::LinkTest {
protected:
    void Setting(const QString& value) { ini::WriteValue(host->programIni, "General", "CaptureDevice", value); }
};

TEST_F(CaptureDeviceTest, SettingAndOptionDecideTheSlot) {
    ga6210DLOOption = {false, false};
    Setting("Glimmercast");
    // Naming the Glimmercast is not enough; its slot must also have the 6210DLO option, or there
    // is no capture device (-1).
    EXPECT_EQ(CaptureDeviceIndex(), -1);
    ga6210DLOOption[1] = true;
    EXPECT_EQ(CaptureDeviceIndex(), 1);
    Setting("encoder");
    // The setting is compared with case, so "encoder" matches nothing, even with the option
    // present in slot 1.
    EXPECT_EQ(CaptureDeviceIndex(), -1);
    Setting("Encoder");
    EXPECT_EQ(CaptureDeviceIndex(), 0);
    // Without the setting and without an Encoder device, the 6210DLO option decides.
    Setting("");
    EXPECT_EQ(CaptureDeviceIndex(), 1);
    ga6210DLOOption[1] = false;
    EXPECT_EQ(CaptureDeviceIndex(), 0);
    EXPECT_FALSE(IsCaptureDevice(2));
}

namespace {
// Builds up to six records, the number of letters available. The code for an ID is the letter (id
// + r) % 26 places after 'a', so record 1 has 'c' at ID 1 and a misplaced record or ID shows in
// the result.
std::vector<KeyKodeIdRecord> Records(int count) {
    const char letters[] = "AKFIEO";
    std::vector<KeyKodeIdRecord> records(count);
    for (int r = 0; r < count; ++r) {
        records[r].manufacturer = QString(QLatin1Char(letters[r])) + "maker";
        for (int id = 0; id < 100; ++id)
            records[r].codes[id] = QString(QLatin1Char('a' + (id + r) % 26));
    }
    return records;
}
} // namespace

using KeyKodeTable = strovel::test::LinkGlobalsTest;

TEST_F(KeyKodeTable, FourRecordsLeaveColumnZeroUnknown) {
    FillKKIDArray(Records(4));
    EXPECT_EQ(KeyKodeIdPrefix(0, 17), "O?");
    EXPECT_EQ(KeyKodeIdPrefix(1, 0), "Aa");
    EXPECT_EQ(KeyKodeIdPrefix(2, 1), "Kc");
    // Manufacturer numbers above 9 are reduced to a column: 12 reads column 2, as 10 reads column
    // 0 in the next test.
    EXPECT_EQ(KeyKodeIdPrefix(12, 1), KeyKodeIdPrefix(2, 1));
    EXPECT_EQ(KeyKodeIdPrefix(4, 5), "??");
    EXPECT_EQ(KeyKodeIdLetter(4, 5), "?");
    EXPECT_EQ(KeyKodeIdLetter(1, 100), "?");
    // IDs run from 0 to 99. Past the end the letter lookup answers "?", but the prefix lookup
    // throws.
    EXPECT_THROW(KeyKodeIdPrefix(1, 100), StrovelError);
    EXPECT_EQ(KeyKodeIdLetter(99, 32), " ");
}

TEST_F(KeyKodeTable, FifthRecordOverlaysAndSixthFillsColumnZero) {
    auto records = Records(6);
    // A "?" in the fifth record leaves the K entry beneath it in place, so ID 7 stays "Ki". A real
    // code replaces both characters, so ID 8 becomes "EJ".
    records[4].codes[7] = "?";
    records[4].codes[8] = "J";
    FillKKIDArray(records);
    EXPECT_EQ(KeyKodeIdPrefix(2, 7), "Ki");
    EXPECT_EQ(KeyKodeIdPrefix(2, 8), "EJ");
    EXPECT_EQ(KeyKodeIdPrefix(10, 0), "Of");
}

TEST_F(KeyKodeTable, ColumnsAndPrefixLookups) {
    FillKKIDArray(Records(6));
    EXPECT_EQ(KeyKodeColumnOfManufacturer("k"), 2);
    // K and E share column 2, because the fifth record is laid over the second.
    EXPECT_EQ(KeyKodeColumnOfManufacturer("E"), 2);
    EXPECT_EQ(KeyKodeColumnOfManufacturer("Z"), 4);
    EXPECT_EQ(KeyKodeColumnOfManufacturer("O"), 0);
    // The letters repeat every 26 IDs, so 'c' also stands at 28, 54 and 80; the lowest ID is
    // returned. A result of 0 can mean ID 0 or no match.
    EXPECT_EQ(KeyKodeIdOfPrefix("A", "c"), 2);
    EXPECT_EQ(KeyKodeIdOfPrefix("A", "C"), 0); // compared with case
    EXPECT_EQ(KeyKodeIdOfPrefix("A", "?"), 0);
}

TEST(JamReasons, TextsColoursAndTheReasonNineThreshold) {
    using namespace strovel::controls;
    struct Case {
        int16_t reason;
        QString difference;
        bool lock;
        QString text;
        uint32_t fore, back;
        bool bold;
    } cases[] = {
        {0, "0", false, "", vbBlack, vbButtonFace, false},
        {6, "0", false, "KeyKode Missing", vbYellow, vbBlack, false},
        {9, "31", false, "Splice - Rejam KK?", vbRed, vbBlack, true},
        {9, "30", false, "No KeyKode Jam - Before Ref", vbYellow, vbBlack, false},
        {9, "1", true, "Splice - Rejam KK?", vbRed, vbBlack, true},
        {11, "0", false, "KeyKode within Play Window", vbYellow, vbBlack, false},
        {7, "0", false, "KeyKode Jam Reason 7", vbBlack, vbButtonFace, false},
        {-2, "0", false, "KeyKode Jam Reason -2", vbBlack, vbButtonFace, false},
    };
    for (const Case& c : cases) {
        const JamReasonStyle s = KeyKodeJamReasonText(c.reason, false, c.difference, c.lock);
        EXPECT_EQ(s.text, c.text) << c.reason;
        EXPECT_EQ(s.foreColor, c.fore) << c.reason;
        EXPECT_EQ(s.backColor, c.back) << c.reason;
        EXPECT_EQ(s.bold, c.bold) << c.reason;
    }
    EXPECT_EQ(KeyKodeJamReasonText(1, true, "0", false).text, "KeyKode Manual");
    EXPECT_EQ(FilmTCJamReasonText(1, "0", false).text, "Film TC Jam Reason 1");
    EXPECT_EQ(FilmTCJamReasonText(9, "31", false).text, "Camera Stop - Rejam TC?");
    EXPECT_EQ(FilmTCJamReasonText(5, "0", false).text, "Film TC Jam Off");
    // The difference arrives as text and is converted for the comparison with 30, so text that is
    // no number throws.
    EXPECT_THROW(FilmTCJamReasonText(9, "abc", false), StrovelError);
}

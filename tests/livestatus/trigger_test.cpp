/*
 * Checks what one broadcast packet sets off: a capture event started or ended, the production
 * record filled, or the key code reader window updated. RunTriggerStep is the entry point and the
 * packet's byte 5 selects the path. For captures, the current slot and the code give a row of the
 * configuration editor, whose boxes and the pending flag decide the calls that a recording engine
 * notes down. The slot, the flags and the forms are global, so the fixture and the tests set them
 * before a step and restore them afterwards.
 */
#include <QDate>
#include <gtest/gtest.h>

#include "configuration/frmconfigdetail.h"
#include "devicelink/link_state.h"
#include "foundation/formsopen.h"
#include "livestatus/capture_interface.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/live_state.h"
#include "livestatus/trigger_step.h"
#include "livestatus_fixture.h"
#include "platform/vb.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "support/scoped_locale.h"

#include <QScopeGuard>

using namespace strovel;

namespace {

// Slot 0 uses the code itself as its index and slot 1 adds 30, so code 12 on slot 1 gives 42. An
// empty optional means that the slot ignores the code: 6 counts only on slot 0, 11 only on slot 1,
// and 2 on neither.
TEST(TriggerRules, UnitFilterAndIndex) {
    struct Case {
        int code;
        std::optional<int> encoder, glimmercast;
    } cases[] = {{1, 1, 31},   {2, {}, {}},  {3, 3, 33},   {4, {}, {}},  {5, 5, 35},   {6, 6, {}},
                 {7, {}, {}},  {8, 8, 38},   {9, 9, {}},   {10, 10, {}}, {11, {}, 41}, {12, {}, 42},
                 {13, 13, 43}, {14, {}, 44}, {15, {}, {}}, {208, {}, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(TriggerIndex(0, c.code), c.encoder) << c.code;
        EXPECT_EQ(TriggerIndex(1, c.code), c.glimmercast) << c.code;
    }
}

// The tag is bytes 7 to 10 written as hex. The date bytes hold decimal digits in the order year,
// day, month: 0x49, 0x25, 0x12 become 12252049. A text ends at its first zero byte, so bytes 15
// and 16 give "A1".
TEST(TriggerRules, MetadataPacket) {
    BroadcastPacket packet = test::Packet({{5, 226},
                                           {7, 0x12},
                                           {8, 0xAB},
                                           {9, 0x00},
                                           {10, 0x0F},
                                           {12, 0x49},
                                           {13, 0x25},
                                           {14, 0x12},
                                           {15, 'A'},
                                           {16, '1'},
                                           {31, 'S'}});
    // Bytes 43 to 51 are filled to the last one, so it is the field's length, not a zero byte,
    // that must end this text.
    for (int i = 0; i < 9; ++i)
        packet.bytes[43 + i] = uint8_t('0' + i); // a slate of all nine bytes
    ProductionMetadataFields fields = DecodeProductionMetadata(packet);
    EXPECT_EQ(fields.tag, "12AB000F");
    EXPECT_EQ(fields.dateText.value_or("none"), "12252049");
    EXPECT_EQ(fields.texts, (std::array<QString, 5>{"A1", "", "S", "", "012345678"}));
    // The century turns between 49 and 50: year 0x49 is read as 2049 and 0x50 as 1950.
    packet.bytes[12] = 0x50;
    EXPECT_EQ(DecodeProductionMetadata(packet).dateText.value_or("none"), "12251950");
    // 0x80 in byte 11 marks a packet without a date, whatever the date bytes hold.
    packet.bytes[11] = 0x80;
    EXPECT_FALSE(DecodeProductionMetadata(packet).dateText.has_value());
}

// A capture engine that records the calls; each Start makes an event pending, each Add ends it.
class RecordingCapture : public CaptureEngine {
public:
    bool CaptureModeOn() override { return on; }
    // The trigger step looks at gbCapturePending to choose between starting and ending, so the
    // fake has to keep the flag up to date as well as record the call.
    void StartCaptureEvent() override {
        calls << "start";
        gbCapturePending = true;
    }
    bool AddCaptureEvent(int16_t code) override {
        calls << QStringLiteral("add %1").arg(code);
        gbCapturePending = false;
        return addResult;
    }
    void EnableForCapture(bool normal) override { calls << (normal ? "normal" : "capture"); }
    QString GetNextDailyCaptureIn() override { return "0100+05"; }

    bool on = true;
    // False stands for a capture that did not go on; the step must then leave capture mode.
    bool addResult = true;
    QStringList calls;
};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCaptureEngine(&capture);
        gbCapturePending = false;
        giCurrentDevice = 0;
        // Warnings are off by default, so a test that expects a dialog switches them on and
        // scripts the answer itself.
        gbShowWarnings = false;
        glAbsCounter = 0;
    }
    void TearDown() override {
        // The engine is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        SetCaptureEngine(nullptr);
        // Drops the ticked boxes together with the editor, so that no test inherits another one's
        // capture map.
        ReleaseConfigDetail();
        gbCapturePending = false;
        gbShowWarnings = true;
        giCurrentDevice = 0;
    }
    void Trigger(int code, int slot = 0) {
        giCurrentDevice = int16_t(slot);
        // Bytes 41 to 43 are a signed 24-bit counter, lowest byte first: 01 00 80 is 0x800001, and
        // 8388609 - 16777216 = -8388607, the value the tests look for in glAbsCounter.
        RunTriggerStep(test::Packet({{5, uint8_t(code)}, {41, 0x01}, {42, 0x00}, {43, 0x80}}));
    }
    // Ticks the row's Start, End and Start Next boxes of the configuration editor.
    static void Map(int row, bool start, bool end, bool next) {
        frmConfigDetail& config = ConfigDetail();
        config.chkStartEvent(row).SetValue(start ? 1 : 0);
        config.chkEndEvent(row).SetValue(end ? 1 : 0);
        config.chkStartNextEvent(row).SetValue(next ? 1 : 0);
    }
    RecordingCapture capture;
};

// The first three packets have no index on their slot and do nothing, even though row 12 is
// ticked: on slot 0 code 12 never reaches it. Row 3 has both Start and End, so the same code
// starts an event when none is pending and ends it when one is; without Start Next no new event
// follows.
TEST_F(TriggerTest, CaptureMapDecidesStartEndAndStartNext) {
    Map(3, true, true, false);
    Map(12, true, true, true);
    Map(42, true, false, false);
    Trigger(12);
    Trigger(11);
    Trigger(6, 1);
    EXPECT_TRUE(capture.calls.isEmpty());
    Trigger(12, 1); // the Glimmercast's box 42
    EXPECT_EQ(capture.calls, QStringList({"start"}));
    capture.calls.clear();
    // Drops the event that row 42 started; otherwise the first code 3 would end it instead of
    // starting its own.
    gbCapturePending = false;
    Trigger(3);
    Trigger(3);
    EXPECT_EQ(capture.calls, QStringList({"start", "add 3"}));
    EXPECT_EQ(glAbsCounter, -8388607);
}

// The counter is taken from the packet even when the capture map leads to no call.
TEST_F(TriggerTest, EndOnlyCodeWithoutPendingEventDoesNothing) {
    Map(5, false, true, true);
    Trigger(5);
    EXPECT_TRUE(capture.calls.isEmpty());
    EXPECT_EQ(glAbsCounter, -8388607);
}

// Start Next is ticked, yet a false result from the engine is followed by "normal" and not by
// another "start", and the pressed capture button is released.
TEST_F(TriggerTest, FalseFromCaptureEndsCaptureModeWithoutStartNext) {
    Map(1, true, true, true);
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    Trigger(1);
    capture.addResult = false;
    Trigger(1);
    EXPECT_EQ(capture.calls, QStringList({"start", "add 1", "normal"}));
    EXPECT_EQ(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value(), controls::tbrUnpressed);
}

// The first packet only starts the event and has no answer scripted. The second finds it pending,
// shows the warning and still ends the event once that is confirmed.
TEST_F(TriggerTest, FullStopWarnsBeforeTheEndTest) {
    test::ScriptedPrompts prompts;
    gbShowWarnings = true;
    Map(6, true, true, false);
    Trigger(6);
    prompts.answerMsgDialog("OK", "Full stop packet received.");
    Trigger(6);
    EXPECT_EQ(capture.calls, QStringList({"start", "add 6"}));
}

TEST_F(TriggerTest, MetadataFillsTheProductionRecord) {
    ProductionMetaData& production = frmProdSingle();
    gaFormOpen[kFormProdSingle] = true;
    gbProdMetaData = true;
    // Old values make both outcomes visible: an empty text in the packet must clear its box, while
    // a missing date must leave its box alone.
    production.txtField(2).SetText("OLD");
    production.txtField(8).SetText("01/01/2000");
    RunTriggerStep(test::Packet({{5, 226}, {7, 0xDE}, {8, 0xAD}, {9, 0xBE}, {10, 0xEF}, {11, 0x80}, {31, 'S'}}));
    EXPECT_EQ(production.LastEventTag, "DEADBEEF");
    EXPECT_EQ(production.txtField(2).Text(), "");           // first byte 0: empty
    // No date in the packet: the box keeps its date, in the short date form the box writes.
    EXPECT_EQ(production.txtField(8).Text(), vb::Format(QDate(2000, 1, 1), QStringLiteral("Short Date")));
    EXPECT_EQ(production.txtField(5).Text(), "S");
    EXPECT_EQ(production.txtField(6).Text(), ""); // the packet's empty Take follows the Scene's
    gaFormOpen[kFormProdSingle] = false;
    gbProdMetaData = false;
}

// The packet's date bytes are month, day and year in every locale; only the text the Date box shows follows
// the system's short date. A day of 12 or less would read as the month under a day-first form.
TEST_F(TriggerTest, MetadataDateIsMonthDayYearInEveryLocale) {
    // The last three rows are no real dates: February 30, month 13, and 0x0A, which is not a pair
    // of decimal digits. The box must then keep what it had.
    const struct {
        const char* locale;
        uint8_t month, day, year;
        const char* shown; // "" when the box keeps its date
    } cases[] = {
        {"en_US", 0x05, 0x04, 0x24, "5/4/2024"},   {"en_GB", 0x05, 0x04, 0x24, "04/05/2024"},
        {"de_DE", 0x05, 0x04, 0x24, "04.05.2024"}, {"sv_SE", 0x05, 0x04, 0x24, "2024-05-04"},
        {"en_GB", 0x12, 0x01, 0x95, "01/12/1995"}, {"de_DE", 0x11, 0x30, 0x49, "30.11.2049"},
        {"en_GB", 0x12, 0x25, 0x50, "25/12/1950"}, {"sv_SE", 0x02, 0x30, 0x24, ""},
        {"en_GB", 0x13, 0x01, 0x24, ""},           {"de_DE", 0x0A, 0x01, 0x24, ""},
    };
    ProductionMetaData& production = frmProdSingle();
    gaFormOpen[kFormProdSingle] = true;
    gbProdMetaData = true;
    // The guard resets the two flags on every way out of the test.
    const auto closed = qScopeGuard([] {
        gaFormOpen[kFormProdSingle] = false;
        gbProdMetaData = false;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << std::hex << " month " << int(c.month) << " day " << int(c.day)
                                        << " year " << int(c.year));
        test::ScopedLocale locale(c.locale);
        // Formatted after the locale is switched, so that a box that keeps its date is compared in
        // the form it shows under that locale.
        const QString before = vb::Format(QDate(2001, 2, 3), QStringLiteral("Short Date"));
        production.txtField(8).SetText(before);
        RunTriggerStep(test::Packet({{5, 226}, {12, c.year}, {13, c.day}, {14, c.month}}));
        EXPECT_EQ(production.txtField(8).Text(), *c.shown ? QString(c.shown) : before);
    }
}

// A reader packet counts only when capture mode is off and Timer1 is not running; that timer is
// started by a change the user makes in the reader window, so an older status cannot overwrite it
// at once.
TEST_F(TriggerTest, ReaderPacketsOnlyOutsideCaptureAndLockout) {
    frmKKStatus& reader = KeyKodeReaderWindow();
    reader.txtKKvalid.SetText("100");
    // Bytes 13 and 14 are the intensity, high byte first: 01 00 is 256. The asymmetry keeps its
    // sign apart from its size: 0x80 in byte 17 makes the 7 in byte 18 read as -7.
    const BroadcastPacket status =
        test::Packet({{5, 208}, {11, 255}, {13, 0x01}, {14, 0x00}, {15, 0}, {16, 30}, {17, 0x80}, {18, 7}});
    RunTriggerStep(status); // capture mode on: dropped
    EXPECT_EQ(reader.txtKKvalid.Text(), "100");
    capture.on = false;
    reader.Timer1.SetEnabled(true); // lockout
    RunTriggerStep(status);
    EXPECT_EQ(reader.txtKKvalid.Text(), "100");
    reader.Timer1.SetEnabled(false);
    RunTriggerStep(status);
    EXPECT_TRUE(gaFormOpen[kFormKKStatus]); // loaded unseen
    EXPECT_EQ(reader.txtKKvalid.Text(), "30");
    EXPECT_EQ(reader.txtKKvalid.ForeColor(), controls::vbYellow);
    EXPECT_EQ(reader.txtTCIntensity.Text(), "256");
    EXPECT_EQ(reader.txtKKAssymetry.Text(), "-7");
    EXPECT_TRUE(reader.bSendKKData);
    RunTriggerStep(test::Packet({{5, 209}, {11, 1}, {12, 3}, {13, 255}, {14, 2}, {15, 255}, {16, 255}, {17, 4}}));
    EXPECT_EQ(reader.cmbFilmType.Text(), "Negative");
    EXPECT_EQ(reader.cmbKKMode.Text(), "Hunt");
    EXPECT_EQ(reader.cmbBPRate.Text(), "5 pulses per frame");
    reader.UnloadForm();
}

} // namespace

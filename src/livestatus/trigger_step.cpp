/*
 * Decides what a packet sets off: with capture mode on it may start or end a capture, otherwise
 * KeyKode packets fill the reader window. A trigger code must first pass the table of its unit,
 * which gives an index into the capture map; the ticks of that row and gbCapturePending then
 * decide which engine calls are made. On slot 0 a production metadata packet leaves this path
 * early and goes to the production window instead.
 */
#include "livestatus/trigger_step.h"
#include "foundation/skip_on_error.h"

#include "configuration/frmconfigdetail.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/msgdialog.h"
#include "livestatus/broadcast_fields.h"
#include "livestatus/capture_interface.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/live_state.h"
#include "platform/vb.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

using P = BroadcastPacket;

// A row of the capture map as the configuration editor holds it; empty while it is not there.
struct CaptureMapRow {
    // start counts only while no capture is pending; end and startNext only while one is, and
    // startNext only once end has taken effect.
    bool start = false;
    bool end = false;
    bool startNext = false;
};

CaptureMapRow MapRow(int index) {
    // All ticks off, so without the editor no trigger starts or ends anything.
    if (!ConfigDetailExists()) return {};
    frmConfigDetail& config = ConfigDetail();
    auto ticked = [index](const controls::ControlArray<controls::CheckBox>& boxes) {
        return boxes.Exists(index) && boxes(index).Value() == controls::vbChecked;
    };
    return {ticked(config.chkStartEvent), ticked(config.chkEndEvent), ticked(config.chkStartNextEvent)};
}

// Daily capture modes preset the unit's event 1 at the next daily record's Capture In ink,
// moved by the Start Delay.
void DailyPreset() {
    if (!ConfigDetailExists()) return;
    frmConfigDetail& config = ConfigDetail();
    if (!config.cmbCaptureMode(0).Text().toUpper().startsWith(QLatin1String("DAILY"))) return;
    const QString next = Capture().GetNextDailyCaptureIn();
    const int16_t delay = vb::CInt(vb::Val(config.txtInkDelay(0).Text()));
    PresetEventFootFrames(OffsetFeet(next, delay), QString());
}

void ShowMetadata(const BroadcastPacket& packet) {
    if (!gaFormOpen[kFormProdSingle] || !gbProdMetaData) return;
    ProductionMetaData& production = frmProdSingle();
    const ProductionMetadataFields fields = DecodeProductionMetadata(packet);
    SkipOnError([&] { production.LastEventTag = fields.tag; });
    SkipOnError([&] {
        // No date, or digits that make none, leave box 8 and its FromUnit mark as they were.
        const QDate date = fields.dateText ? MetadataDate(*fields.dateText) : QDate();
        if (date.isValid()) {
            production.FromUnit[8] = true;
            production.txtField(8).SetText(vb::Format(date, QStringLiteral("Short Date")));
        }
    });
    // Entry i of the texts belongs to entry i of the boxes, so the first text goes to box 2. Each
    // has its own SkipOnError, so one failing box does not hold back the rest.
    for (size_t i = 0; i < kMetadataFieldBoxes.size(); ++i) {
        SkipOnError([&] {
            const int box = kMetadataFieldBoxes[i];
            production.FromUnit[box] = true;
            production.txtField(box).SetText(fields.texts[i]);
        });
    }
}

void RunTrigger(const BroadcastPacket& packet, int code) {
    const int slot = giCurrentDevice;
    if (slot == 0 && code == P::kTypeProductionMetadata) {
        ShowMetadata(packet);
        return;
    }
    const std::optional<int> index = TriggerIndex(slot, code);
    if (!index) return;
    // Set before the row's ticks are tested, so it follows each passed trigger, even one that then
    // starts and ends nothing.
    glAbsCounter = FrameCounter(packet);
    const CaptureMapRow row = MapRow(*index);
    CaptureEngine& capture = Capture();
    if (gbCapturePending) {
        // Only the encoder table passes code 6, with index 6, so this is the row already read.
        if (code == 6 && MapRow(6).start && gbShowWarnings)
            SkipOnError(
                [] { MsgDialog(QStringLiteral("Full stop packet received."), 48, QStringLiteral("Event Occurred")); });
        if (!row.end) return;
        if (!capture.AddCaptureEvent(int16_t(code))) {
            // Capture asks to end capture mode: no Start Next.
            SkipOnError(
                [] { frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed); });
            SkipOnError([&] { capture.EnableForCapture(true); });
            return;
        }
        if (!row.startNext) return;
    } else if (!row.start) {
        return;
    }
    // Reached in two ways: nothing pending and start ticked, or the pending capture just ended and
    // startNext ticked.
    capture.StartCaptureEvent();
    if (slot == 0) SkipOnError(DailyPreset);
}

void ShowReaderPacket(const BroadcastPacket& packet) {
    MainWindowControls& w = frmMDI();
    frmKKStatus& reader = KeyKodeReaderWindow();
    // Loaded unseen, so that it holds the unit's values when the user opens it.
    if (!w.mnuViewKeyKodeStatus.Checked() && !gaFormOpen[kFormKKStatus]) reader.LoadForm();
    if (reader.Timer1.Enabled()) return;
    // False only while ShowPacket fills the window; the SkipOnError lets it return to true even
    // after an error there.
    reader.bSendKKData = false;
    SkipOnError([&] { reader.ShowPacket(packet); });
    reader.bSendKKData = true;
}

} // namespace

std::optional<int> TriggerIndex(int slot, int code) {
    static constexpr bool encoder[] = {false, true, false, true,  false, true, true, false,
                                       true,  true, true,  false, false, true, false};
    static constexpr bool glimmercast[] = {false, true,  false, true, false, true, false, false,
                                           true,  false, false, true, true,  true, true};
    // Guards the tables, whose entry 0 is filler so that a code is its own subscript. Code 8 gives
    // 8 on slot 0 and 38 on slot 1; code 6 gives 6 and none.
    if (code < 1 || code > 14) return std::nullopt;
    if (slot == 1) return glimmercast[code] ? std::optional<int>(code + 30) : std::nullopt;
    return encoder[code] ? std::optional<int>(code) : std::nullopt;
}

ProductionMetadataFields DecodeProductionMetadata(const BroadcastPacket& packet) {
    ProductionMetadataFields out;
    for (int offset = 7; offset <= 10; ++offset)
        out.tag += HexPair(packet.at(offset));
    if (!(packet.at(11) & 0x80)) {
        // Two-digit texts compare like numbers: "49" gives 2049 and "50" gives 1950. Bytes 12 to
        // 14 of 0x03, 0x25 and 0x11 make "11252003".
        const QString& year = HexPair(packet.at(12));
        out.dateText = HexPair(packet.at(14)) + HexPair(packet.at(13)) +
                       (year >= QLatin1String("50") ? QStringLiteral("19") : QStringLiteral("20")) + year;
    }
    struct Field {
        int offset, length;
    };
    static constexpr Field fields[] = {{15, 8}, {23, 8}, {31, 8}, {39, 4}, {43, 9}};
    for (size_t i = 0; i < out.texts.size(); ++i) {
        QString text;
        // A zero byte ends a text early; a full field stops at its length, so the last one reads
        // no further than byte 51.
        for (int b = fields[i].offset; b < fields[i].offset + fields[i].length && packet.at(b) != 0; ++b)
            text += QChar(packet.at(b));
        out.texts[i] = text;
    }
    return out;
}

QDate MetadataDate(const QString& digits) {
    if (digits.size() != 8) return QDate();
    bool ok[3] = {};
    const int month = digits.left(2).toInt(&ok[0]);
    const int day = digits.mid(2, 2).toInt(&ok[1]);
    const int year = digits.mid(4).toInt(&ok[2]);
    // Hex letters fail toInt, and QDate itself is invalid for a month 13; "11252003" is 25
    // November 2003.
    return ok[0] && ok[1] && ok[2] ? QDate(year, month, day) : QDate();
}

void RunTriggerStep(const BroadcastPacket& packet) {
    const int type = packet.type();
    // While capture mode is on, KeyKode packets are handled as triggers and do not reach the
    // reader window.
    if (type != P::kTypeTimeStatus && Capture().CaptureModeOn()) {
        RunTrigger(packet, type);
        return;
    }
    if (type == P::kTypeKeyKodeStatus || type == P::kTypeKeyKodeSetup) ShowReaderPacket(packet);
}

} // namespace strovel

/*
 * Turns a calibration window's gauge, rate, offset and time-code kind into an ordered list of
 * device messages and sends them. The builders only assemble steps; SendCalibrationSteps alone
 * passes them on, choosing the send function by each step's way. A set-up goes from SetupOfRow
 * through CalibrationSequence to the sender, and its caption is shown last. One form of
 * SendCalibrationSetup splits the list at OffsetFillPoint to let the window fill its offset box
 * between the two parts, so that function depends on the order in which the builders append their
 * steps.
 */
#include "headoffset/calibration_commands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "devicelink/query_sender.h"
#include "devicelink/send_engine.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"

namespace strovel::headoffset {

namespace {

// Whole number, halves to the even one (the default rounding mode).
double Whole(double value) {
    // 2.5 gives 2 and 3.5 gives 4. The offset encoders round first and test the range afterwards,
    // so the limits apply to the rounded value.
    return std::nearbyint(value);
}

// The step is logged under the command's own name; ModeStep replaces that name afterwards.
CalibrationStep Bytes(const DeviceCommand& command, QByteArray data) {
    return {CalibrationStep::Way::Bytes, command, std::move(data), command.name()};
}

CalibrationStep Bytes(const DeviceCommand& command, std::initializer_list<uint8_t> data) {
    QByteArray bytes;
    for (const uint8_t b : data)
        bytes.append(static_cast<char>(b));
    return Bytes(command, bytes);
}

CalibrationStep Assign(uint8_t output, uint8_t source) {
    return Bytes(kSelectGeneratorAssignment, {output, source});
}

// Sending uses only the data byte. The command and name are filled in as well because steps are
// compared by them.
CalibrationStep BroadcastBlock(uint8_t block) {
    return {CalibrationStep::Way::BroadcastBlock, kDefineBroadcastBlock, QByteArray(1, static_cast<char>(block)),
            kDefineBroadcastBlock.name()};
}

// Steps 1 to 6, common to every sender.
void AppendCommon(std::vector<CalibrationStep>& steps, const CalibrationSetup& setup, uint8_t jamMode) {
    // This makes six steps in a fixed order. OffsetFillPoint counts on that number for the film
    // time-code wizard, so a step added or removed here must be matched there.
    steps.push_back(Bytes(kSelectFilmGauge, {setup.gaugeCode}));
    steps.push_back(Bytes(kSelectFilmRate, {setup.rateCode}));
    steps.push_back(Bytes(kSelectEdgeEncodingFormat, {3}));
    steps.push_back(Bytes(kSelectKeyKodeJamMode, {jamMode}));
    steps.push_back({CalibrationStep::Way::VitcLines, kPresetVITCLines, QByteArray::fromHex("0A0A00000000"),
                     kPresetVITCLines.name()});
    steps.push_back(Assign(32, 2));
}

// An offset that cannot be encoded adds no step, and the rest of the sequence still goes out.
// Callers must therefore not assume a fixed length.
void AppendKeyKodeOffset(std::vector<CalibrationStep>& steps, double offset) {
    if (const auto bytes = KeyKodeOffsetBytes(offset)) steps.push_back(Bytes(kPresetKeyKodeHeadOffset, *bytes));
}

void AppendFilmTCOffset(std::vector<CalibrationStep>& steps, double offset) {
    if (const auto bytes = FilmTCOffsetBytes(offset)) steps.push_back(Bytes(kPresetFilmTCHeadOffset, *bytes));
}

// The command stays the same for both kinds and all uses; only the mode byte and the name in the
// log differ.
CalibrationStep ModeStep(FilmTCKind kind, FilmTCModeUse use, int hardwareID) {
    CalibrationStep step = Bytes(kPresetFilmTCMode, {FilmTCModeByte(kind, use, hardwareID)});
    step.name = FilmTCModeName(kind, use);
    return step;
}

// Six common steps, five assignments and the offset make 12 steps, or 11 when the offset cannot be
// encoded. The test adds two more that zero the KeyKode number. The offset must stay behind the
// last assignment, since OffsetFillPoint looks for that place.
std::vector<CalibrationStep> KeyKodeSequence(CalibrationSender sender, const CalibrationSetup& setup) {
    std::vector<CalibrationStep> steps;
    const bool test = sender == CalibrationSender::KeyKodeTest;
    // The test uses jam mode 3 on any hardware; the learn and adjust windows use 0 on hardware
    // 4096 and 16 on other units.
    const uint8_t jam = test ? 3 : (setup.hardwareID == kHardwareID4096 ? 0 : 16);
    AppendCommon(steps, setup, jam);
    for (const auto& [output, source] : {std::pair{36, 12}, {50, 32}, {51, 36}, {48, 32}, {49, 36}})
        steps.push_back(Assign(static_cast<uint8_t>(output), static_cast<uint8_t>(source)));
    AppendKeyKodeOffset(steps, setup.offset);
    if (test) {
        steps.push_back(BroadcastBlock(0));
        steps.push_back({CalibrationStep::Way::KeyKodeZero, kPresetKeyKodeNumber, {}, kPresetKeyKodeNumber.name()});
    }
    return steps;
}

// Learn and adjust open with block 128, while the test sends it late, just before the offset. Both
// assign 34 and send the mode byte before the assignments that name 34 as a source. With an
// encodable offset, learn and adjust come to 15 steps and the test to 16.
std::vector<CalibrationStep> FilmTCSequence(CalibrationSender sender, const CalibrationSetup& setup) {
    std::vector<CalibrationStep> steps;
    const bool test = sender == CalibrationSender::FilmTCTest;
    const bool newer = setup.hardwareID == kHardwareID4096;
    const FilmTCModeUse use = test                                       ? FilmTCModeUse::TestBefore
                              : sender == CalibrationSender::FilmTCLearn ? FilmTCModeUse::Learn
                                                                         : FilmTCModeUse::Adjust;
    if (!test) steps.push_back(BroadcastBlock(128));
    AppendCommon(steps, setup, 3);
    steps.push_back(Assign(34, 10));
    steps.push_back(ModeStep(setup.kind, use, setup.hardwareID));
    steps.push_back(Assign(36, 12));
    if (test) {
        steps.push_back(Assign(48, 34));
        steps.push_back(Assign(49, 36));
    } else if (newer) {
        steps.push_back(Assign(48, 34));
        steps.push_back(Assign(49, 35));
    } else {
        // The two windows differ on older units: the wizard keeps output 49, the adjust window uses 56.
        steps.push_back(Assign(55, 34));
        steps.push_back(use == FilmTCModeUse::Learn ? Assign(49, 35) : Assign(56, 35));
    }
    steps.push_back(Assign(50, 32));
    steps.push_back(Assign(51, 36));
    if (test) steps.push_back(BroadcastBlock(128));
    AppendFilmTCOffset(steps, setup.offset);
    // The zeroed time code carries 34, the same number that was assigned source 10 above.
    if (test)
        steps.push_back({CalibrationStep::Way::TimeCodeZero, kPresetTimeCodeNumber, QByteArray(1, char(34)),
                         kPresetTimeCodeNumber.name()});
    return steps;
}

} // namespace

FilmTCKind FilmTCKindFromTag(const QString& tag) {
    return tag == QLatin1String("ARRI") ? FilmTCKind::ARRI : FilmTCKind::Matrix;
}

QString FilmTCKindName(FilmTCKind kind) {
    return kind == FilmTCKind::ARRI ? QStringLiteral("ARRI") : QStringLiteral("Matrix");
}

std::optional<QByteArray> KeyKodeOffsetBytes(double offset) {
    const double whole = Whole(offset);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too and
    // never reaches the cast.
    if (!(whole >= 0 && whole <= 65535)) return std::nullopt;
    const auto value = static_cast<uint16_t>(whole);
    QByteArray bytes;
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
    return bytes;
}

// An offset of -5 gives the byte 0xFB. The value -128 would fit into a byte but is refused, which
// keeps the range symmetrical.
std::optional<QByteArray> FilmTCOffsetBytes(double offset) {
    const double whole = Whole(offset);
    if (!(whole >= -127 && whole <= 127)) return std::nullopt;
    return QByteArray(1, static_cast<char>(static_cast<uint8_t>(static_cast<int>(whole) & 0xFF)));
}

// For the same use, the two kinds differ only in the bits 0x80 (ARRI) and 0x20 (Matrix). The
// test's byte before has 0x40 set and the one after has it cleared: 0xC3 becomes 0x83. The
// hardware ID matters for Learn alone, where units other than 4096 get 0x10 added.
uint8_t FilmTCModeByte(FilmTCKind kind, FilmTCModeUse use, int hardwareID) {
    const bool arri = kind == FilmTCKind::ARRI;
    switch (use) {
    case FilmTCModeUse::TestBefore:
        return arri ? 0xC3 : 0x63;
    case FilmTCModeUse::TestAfter:
        return arri ? 0x83 : 0x23;
    case FilmTCModeUse::Adjust:
        return arri ? 0x80 : 0x20;
    case FilmTCModeUse::Learn:
        if (hardwareID == kHardwareID4096) return arri ? 0x80 : 0x20;
        return arri ? 0x90 : 0x30;
    }
    return 0;
}

// Learn goes out under the general name whatever the kind; the other uses name the kind.
QString FilmTCModeName(FilmTCKind kind, FilmTCModeUse use) {
    if (use == FilmTCModeUse::Learn) return kPresetFilmTCMode.name();
    return kind == FilmTCKind::ARRI ? kPresetARRITCMode.name() : kPresetMatrixTCMode.name();
}

// The kind appears in the film time-code captions only, so KeyKode senders may pass either.
QString CalibrationCaption(CalibrationSender sender, FilmTCKind kind) {
    const QString tc = FilmTCKindName(kind) + QStringLiteral(" TC Offset ");
    switch (sender) {
    case CalibrationSender::KeyKodeTest:
        return QStringLiteral("Head Offset Test");
    case CalibrationSender::KeyKodeLearn:
        return QStringLiteral("Head Offset Learn");
    case CalibrationSender::KeyKodeAdjust:
        return QStringLiteral("Head Offset Adjust");
    case CalibrationSender::FilmTCTest:
        return tc + QStringLiteral("Test");
    case CalibrationSender::FilmTCLearn:
        return tc + QStringLiteral("Learn");
    case CalibrationSender::FilmTCAdjust:
        return tc + QStringLiteral("Adjust");
    }
    return {};
}

std::vector<CalibrationStep> CalibrationSequence(CalibrationSender sender, const CalibrationSetup& setup) {
    switch (sender) {
    case CalibrationSender::KeyKodeTest:
    case CalibrationSender::KeyKodeLearn:
    case CalibrationSender::KeyKodeAdjust:
        return KeyKodeSequence(sender, setup);
    default:
        return FilmTCSequence(sender, setup);
    }
}

// The result is an index into the given steps, so it must be used with the same list.
size_t OffsetFillPoint(CalibrationSender sender, const std::vector<CalibrationStep>& steps) {
    if (sender == CalibrationSender::KeyKodeLearn) {
        // Just before the closing offset: after the last generator assignment.
        size_t at = steps.size();
        // Searching from the end works with and without the closing offset. With 12 steps the last
        // assignment is at index 10 and the result is 11; with the offset left out the result is
        // still 11, now the list's end.
        while (at > 0 && steps[at - 1].command.bCmd != kSelectGeneratorAssignment.bCmd)
            --at;
        return at;
    }
    if (sender == CalibrationSender::FilmTCLearn) return std::min<size_t>(steps.size(), 7); // block 128, steps 1 to 6
    return 0;
}

// The film time-code byte after a test does not depend on the hardware, so the ID passed here has
// no effect.
CalibrationStep RestoreAfterTest(CalibrationSender sender, FilmTCKind kind) {
    if (sender == CalibrationSender::KeyKodeTest) return Bytes(kSelectKeyKodeJamMode, {0});
    return ModeStep(kind, FilmTCModeUse::TestAfter, kHardwareID4096);
}

uint8_t FilmGaugeCode(const QString& gaugeID) {
    return LookupByte(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Film Gauge ID"), QStringLiteral("Code"),
                      gaugeID);
}

uint8_t FilmRateCode(const QString& rateID) {
    return LookupByte(gdbSystem, QStringLiteral("Film Rate"), QStringLiteral("Film Rate ID"), QStringLiteral("Code"),
                      rateID);
}

// Results of the send functions are not looked at, so a failed message does not stop the following
// ones.
void SendCalibrationSteps(const std::vector<CalibrationStep>& steps) {
    for (const CalibrationStep& step : steps) {
        switch (step.way) {
        case CalibrationStep::Way::Bytes: {
            // SendMessageBytes takes eight separate bytes, with unused ones left at zero. A Bytes
            // step must hold no more than eight, because the count passed on is the full data
            // size.
            uint8_t b[8]{};
            for (int i = 0; i < step.data.size() && i < 8; ++i)
                b[i] = static_cast<uint8_t>(step.data[i]);
            SendMessageBytes(step.command.bAddr, step.command.bID, step.command.bCmd, step.name,
                             static_cast<uint8_t>(step.data.size()), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
            break;
        }
        case CalibrationStep::Way::VitcLines:
            SendMessageWaitforACK(BuildMessage(step.command, step.data), step.name, false);
            break;
        case CalibrationStep::Way::BroadcastBlock:
            DefineBroadcastBlock(static_cast<uint8_t>(step.data[0]));
            break;
        case CalibrationStep::Way::KeyKodeZero:
            PresetKeyKodeNumber(QStringLiteral("00000000"), QStringLiteral("0000"), QStringLiteral("00"));
            break;
        case CalibrationStep::Way::TimeCodeZero: {
            const QString zero = QStringLiteral("00");
            PresetTimeCode(kPresetTimeCodeNumber.bCmd, static_cast<uint8_t>(step.data[0]), zero, zero, zero, zero);
            break;
        }
        }
    }
}

// The global is set even when the status window is closed. The display function is called only if
// that window is open and the function has been set.
void ShowCalibrationCaption(const QString& caption) {
    gsConfigCaption = caption;
    if (gaFormOpen[kFormStatus] && gfnShowStatusConfigCaption) gfnShowStatusConfigCaption(gsConfigCaption);
}

void SendCalibrationSetup(CalibrationSender sender, const CalibrationSetup& setup) {
    SendCalibrationSteps(CalibrationSequence(sender, setup));
    ShowCalibrationCaption(CalibrationCaption(sender, setup.kind));
}

void SendCalibrationSetup(CalibrationSender sender, const CalibrationSetup& setup, const std::function<void()>& fill) {
    // The list is built before fill runs, so its offset step carries setup.offset and not whatever
    // fill puts into the box.
    const std::vector<CalibrationStep> steps = CalibrationSequence(sender, setup);
    const auto at = static_cast<std::ptrdiff_t>(OffsetFillPoint(sender, steps));
    // A fill point of 0 makes this part empty, and fill then runs before the first message.
    SendCalibrationSteps({steps.begin(), steps.begin() + at});
    if (fill) fill();
    SendCalibrationSteps({steps.begin() + at, steps.end()});
    ShowCalibrationCaption(CalibrationCaption(sender, setup.kind));
}

// The hardware ID is read from the current device at the time of the call, so the device must be
// selected beforehand.
CalibrationSetup SetupOfRow(const QString& gauge, const QString& rate, double offset, FilmTCKind kind) {
    return {FilmGaugeCode(gauge), FilmRateCode(rate), offset, kind, gaHardwareID[giCurrentDevice]};
}

// The kind only completes the setup here: neither the KeyKode sequence nor its caption reads it.
void SendKeyKodeTestSetup(const QString& gauge, const QString& rate, double offset) {
    SendCalibrationSetup(CalibrationSender::KeyKodeTest, SetupOfRow(gauge, rate, offset, FilmTCKind::ARRI));
}
void SendKeyKodeLearnSetup(const QString& gauge, const QString& rate, double offset) {
    SendCalibrationSetup(CalibrationSender::KeyKodeLearn, SetupOfRow(gauge, rate, offset, FilmTCKind::ARRI));
}
void SendKeyKodeAdjustSetup(const QString& gauge, const QString& rate, double offset) {
    SendCalibrationSetup(CalibrationSender::KeyKodeAdjust, SetupOfRow(gauge, rate, offset, FilmTCKind::ARRI));
}
void SendFilmTCTestSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind) {
    SendCalibrationSetup(CalibrationSender::FilmTCTest, SetupOfRow(gauge, rate, offset, kind));
}
void SendFilmTCLearnSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind) {
    SendCalibrationSetup(CalibrationSender::FilmTCLearn, SetupOfRow(gauge, rate, offset, kind));
}
void SendFilmTCAdjustSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind) {
    SendCalibrationSetup(CalibrationSender::FilmTCAdjust, SetupOfRow(gauge, rate, offset, kind));
}

void SendRestoreAfterTest(CalibrationSender sender, FilmTCKind kind) {
    SendCalibrationSteps({RestoreAfterTest(sender, kind)});
}

// Builds a list of one step, or an empty one for an offset out of range, in which case nothing is
// sent.
void SendKeyKodeHeadOffset(double offset) {
    std::vector<CalibrationStep> steps;
    AppendKeyKodeOffset(steps, offset);
    SendCalibrationSteps(steps);
}

void SendFilmTCHeadOffset(double offset) {
    std::vector<CalibrationStep> steps;
    AppendFilmTCOffset(steps, offset);
    SendCalibrationSteps(steps);
}

QByteArray SenseHeadOffsetStats(bool filmTC) {
    const DeviceCommand& query = filmTC ? kSenseTCHeadOffsetStats : kSenseHeadOffsetStats;
    return SendMessageWaitForReply(BuildMessage(query), query.name());
}

} // namespace strovel::headoffset

#pragma once

// The Encoder commands of head-offset calibration: the set-up sequence each calibration window
// sends, the film time-code mode bytes, the two head-offset encodings and the calibration caption.
// The sequences are built as plain lists of steps (testable without a unit) and sent by one
// function per sending window.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "devicelink/command_catalogue.h"

namespace strovel::headoffset {

// The kind of film time code: "ARRI" exactly in the setup window's tag, anything else is Matrix.
enum class FilmTCKind { ARRI, Matrix };
FilmTCKind FilmTCKindFromTag(const QString& tag);
QString FilmTCKindName(FilmTCKind kind); // "ARRI" or "Matrix"

// The windows that send a set-up sequence.
enum class CalibrationSender { KeyKodeTest, KeyKodeLearn, KeyKodeAdjust, FilmTCTest, FilmTCLearn, FilmTCAdjust };

// Where a film time-code mode byte is sent from.
enum class FilmTCModeUse { TestBefore, TestAfter, Adjust, Learn };

// The hardware ID whose unit takes the newer jam mode and generator assignments.
inline constexpr int kHardwareID4096 = 4096;

// "Preset KeyKode Head Offset": the offset taken to a whole number (halves to even), low byte
// first. Nothing (no message) for an offset outside 0..65535.
std::optional<QByteArray> KeyKodeOffsetBytes(double offset);
// "Preset Film TC Head Offset": the offset taken to a whole number, one two's-complement byte.
// Nothing (no message) for an offset outside -127..127.
std::optional<QByteArray> FilmTCOffsetBytes(double offset);

// The film time-code mode byte of a sender and kind (the learning wizard's depends on the hardware).
uint8_t FilmTCModeByte(FilmTCKind kind, FilmTCModeUse use, int hardwareID);
// The message name the mode byte goes out under.
QString FilmTCModeName(FilmTCKind kind, FilmTCModeUse use);

// The caption each sender leaves in gsConfigCaption (and the status window's configuration label).
QString CalibrationCaption(CalibrationSender sender, FilmTCKind kind = FilmTCKind::ARRI);

// One message of a set-up sequence.
struct CalibrationStep {
    enum class Way {
        Bytes,          // `command` with `data` through SendMessageBytes
        VitcLines,      // `data` built and sent waiting for the acknowledge, not forced
        BroadcastBlock, // DefineBroadcastBlock(data[0])
        KeyKodeZero,    // PresetKeyKodeNumber("00000000", "0000", "00")
        TimeCodeZero,   // PresetTimeCode(0xA7, data[0], "00", "00", "00", "00")
    };
    Way way = Way::Bytes;
    DeviceCommand command{};
    QByteArray data;
    QString name; // the message name for the log

    bool operator==(const CalibrationStep& other) const {
        return way == other.way && command.bAddr == other.command.bAddr && command.bID == other.command.bID &&
               command.bCmd == other.command.bCmd && data == other.data && name == other.name;
    }
};

// What a sequence is built from: the row's gauge and rate codes, the head offset (the row's, or
// the window's box filled from it; 0 for an empty box), the kind and the current hardware ID.
struct CalibrationSetup {
    uint8_t gaugeCode = 0;
    uint8_t rateCode = 0;
    double offset = 0;
    FilmTCKind kind = FilmTCKind::ARRI;
    int hardwareID = kHardwareID4096;
};

// The set-up sequence of a sender, in sending order. A head offset that cannot be encoded leaves
// its step out.
std::vector<CalibrationStep> CalibrationSequence(CalibrationSender sender, const CalibrationSetup& setup);
// Where a window fills its offset box within its sequence (filling may send the offset itself):
// the number of steps sent before it. The KeyKode wizard fills it after the generator assignments,
// the film time-code wizard after the common steps, every other sender before its sequence.
size_t OffsetFillPoint(CalibrationSender sender, const std::vector<CalibrationStep>& steps);
// What a Test puts back once the test window has closed.
CalibrationStep RestoreAfterTest(CalibrationSender sender, FilmTCKind kind);

// The gauge and rate codes of a head-offset row (0 for an identifier not found).
uint8_t FilmGaugeCode(const QString& gaugeID);
uint8_t FilmRateCode(const QString& rateID);

// Sends the steps to the current device, each whatever became of the one before.
void SendCalibrationSteps(const std::vector<CalibrationStep>& steps);
// Sets gsConfigCaption and shows it in the open status window.
void ShowCalibrationCaption(const QString& caption);
// Sends a sender's sequence and then shows its caption.
void SendCalibrationSetup(CalibrationSender sender, const CalibrationSetup& setup);
// The same with the window's own filling of its offset box at the sender's fill point.
void SendCalibrationSetup(CalibrationSender sender, const CalibrationSetup& setup, const std::function<void()>& fill);
// The setup of a row: its gauge and rate codes, the offset, the kind and the current hardware ID.
CalibrationSetup SetupOfRow(const QString& gauge, const QString& rate, double offset, FilmTCKind kind);

// One function per sending window. Gauge and rate are the row's identifiers.
void SendKeyKodeTestSetup(const QString& gauge, const QString& rate, double offset);
void SendKeyKodeLearnSetup(const QString& gauge, const QString& rate, double offset);
void SendKeyKodeAdjustSetup(const QString& gauge, const QString& rate, double offset);
void SendFilmTCTestSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind);
void SendFilmTCLearnSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind);
void SendFilmTCAdjustSetup(const QString& gauge, const QString& rate, double offset, FilmTCKind kind);
void SendRestoreAfterTest(CalibrationSender sender, FilmTCKind kind = FilmTCKind::ARRI);

// The two head-offset presets on their own (the windows' offset boxes).
void SendKeyKodeHeadOffset(double offset);
void SendFilmTCHeadOffset(double offset);

// "Sense Head Offset Stats" (KeyKode) or "Sense TC Head Offset Stats" (film time code): the reply's
// data bytes, empty when the query failed.
QByteArray SenseHeadOffsetStats(bool filmTC);

} // namespace strovel::headoffset

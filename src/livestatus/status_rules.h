#pragma once

// The status bytes 44 to 51 of a broadcast as rules: the unit's video standard and the lit
// panels by model, the status window's difference and pulldown texts, the video format and
// resolution texts, the KeyKode-missing test. Pure functions, tested from tables.

#include <QString>
#include <cstdint>
#include <optional>

#include "devicelink/broadcast_packet.h"

namespace strovel {

// The video standard flags of the link (devicelink/link_state.h) as one value.
struct VideoStandard {
    bool v525 = false, v625 = false, p24 = false, i60 = false, i50 = false, p720 = false;
    bool hd = false, hz50 = false;

    bool operator==(const VideoStandard&) const = default;
};

// The reader, generator and ANC panels a model lights (none: the panel is not touched) and the
// standard its bits give; a model the table does not know changes nothing.
struct ModelStatus {
    std::optional<bool> vrdr, lrdr, ancr, vgen;
    VideoStandard standard;
};
ModelStatus DecodeModelStatus(int16_t hardwareId, const BroadcastPacket& packet, const VideoStandard& current);

// Byte 48 bit 1 with both bits 0x50 of byte 49: the unit's configuration is not initialised.
bool ConfigNotInitialised(const BroadcastPacket& packet);

// The video format panel's text and lit state for a standard; "Video" unlit when none applies.
struct FormatPanel {
    QString text;
    bool enabled = false;
};
FormatPanel VideoFormatPanel(const VideoStandard& standard, int16_t hardwareId);

// A resolution conflict between the unit and the program's resolution panel text.
enum class ResolutionConflict { None, TowardsHD, TowardsSD };
ResolutionConflict CheckResolution(const QString& panResText, bool unitHD);
QString ResolutionConflictText(ResolutionConflict conflict, bool projectOpen);

// The status window's difference: byte 46 read signed with 128 kept positive, and its text.
int DifferenceValue(uint8_t byte);
QString DifferenceText(int value);
// The scan track of byte 47: signed, 129 and more taken below zero.
int ScanTrackValue(uint8_t byte);

// The pulldown field of byte 51 by model: the letter, underlined above code 4, and, on the
// models with a second value, that value (the high four bits). No letter: the model has none.
struct PulldownField {
    std::optional<QString> letter;
    bool underline = false;
    std::optional<int> secondValue;
};
PulldownField DecodePulldown(int16_t hardwareId, uint8_t byte);

// The KeyKode is missing: the unit is locked, the jam reason is 6 and the jam mode is not manual.
bool KeyKodeMissing(const BroadcastPacket& packet, bool kkJamManual);
// Byte 50 bit 7: film time-code mode.
bool FilmTimeCodeMode(const BroadcastPacket& packet);

} // namespace strovel

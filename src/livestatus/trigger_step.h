#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "devicelink/broadcast_packet.h"

namespace strovel {

// The capture-map index of a trigger code the slot's unit passes on (the code for the Encoder,
// the code + 30 for the Glimmercast); none for a code that unit does not pass on.
std::optional<int> TriggerIndex(int slot, int code);

// A production metadata packet: the unit's event tag, the date text (month, day, century,
// year; none when the packet says there is no date) and the Camera Roll, Sound Roll, Scene,
// Take and Slate texts.
struct ProductionMetadataFields {
    QString tag;
    std::optional<QString> dateText;
    std::array<QString, 5> texts;
};
ProductionMetadataFields DecodeProductionMetadata(const BroadcastPacket& packet);
// The date of those eight digits, month, day and year in every locale (only the text shown follows the
// system's short date); invalid when they make no date.
QDate MetadataDate(const QString& digits);
// The production window's boxes of those five texts.
inline constexpr std::array<int, 5> kMetadataFieldBoxes{2, 3, 5, 6, 7};

// The last step of the decoder: the capture trigger or the metadata packet while capture mode is
// on, else the KeyKode status and setup packets.
void RunTriggerStep(const BroadcastPacket& packet);

} // namespace strovel

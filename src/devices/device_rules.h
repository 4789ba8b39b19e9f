#pragma once

// The rules of the device table that the options window and the device window share, as pure
// functions: the model list, the kind of a model code, the grid's computed texts, the port of a
// port-list entry and the order of the units heard by a discovery.

#include "devicelink/discovery.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace strovel {

// The models a unit can be defined as, in the order the device window lists them.
const QStringList& DeviceModelNames();

// [Devices].[Type] of a model code: 0 Encoder, 1 Glimmercast, 9 telecine controller, 99 other.
int16_t DeviceTypeOfModel(int16_t code);
// The kind number of the one-active-per-kind rule: 1 Encoder, 2 Glimmercast, 3 auxiliary, 0 none.
int DeviceKindOfModel(int16_t code);

// The grid's "Type" text of a [Type] value.
QString DeviceTypeText(const QVariant& type);
// The grid's "Res." text of a model code: "HD/SD" for a model both resolutions take, "HD" or "SD"
// for one, "----" for a telecine controller; any other code shows "SD".
QString ResolutionColumnText(int16_t code);
// The grid's "Port/Net ID" text: "COM" and the port (or "None" for port 0) for a serial row,
// "Net ID - " and the ident for a network row, "Unknown" otherwise.
QString PortColumnText(const QVariant& commType, const QVariant& comPort, const QVariant& ident);

// Whether the resolution text ("Standard Definition", "High Definition") takes the model code;
// any other text takes none.
bool ResolutionSupportsModel(const QString& resolution, int16_t code);

// The port-list entry of a port ("None" for 0, else "COM" and the number), and the port number
// of an entry: the whole number after "COM" (COM12 is 12), 0 for "None" or anything else.
QString PortEntryText(int port);
int PortOfEntry(const QString& entry);

// A discovered unit's list text: the model name, " - " and the System Ident, both trimmed.
QString AnnouncedEntryText(const AnnouncedDevice& device);
// The units in list order: by model name, then by the System Ident in its two-character padded
// form, both by character code ("1" before "10" before "2"); a stable sort, as the bubble sort.
std::vector<AnnouncedDevice> SortedAnnouncements(std::vector<AnnouncedDevice> devices);

} // namespace strovel

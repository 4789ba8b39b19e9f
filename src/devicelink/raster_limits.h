#pragma once

// The character raster of a slot (`gaRasterLimits`): the limits every window command clips to, for
// a character size and a video standard, from the system database's [Character Sizes] and
// [Character Max Positions].

#include <QString>
#include <optional>

#include "devicelink/message_builders.h"

namespace strovel {

// The limits of a character size (its description) on a standard ([Video Standards].[Internal
// Name]); nothing when [Character Max Positions] has no row for them. Database errors reach the caller.
std::optional<RasterLimits> LookupRasterLimits(const QString& size, const QString& standard);

// The unit in the slot senses the standard of this [Video Standards].[Code]. While no project is
// open (an open project's configuration editor keeps the limits of its own size and standard) the
// slot's limits follow it, in the character size they hold, or the smallest size when they hold
// none. Reports and raises nothing; a standard or size not found leaves the limits as they are.
void FollowSensedStandard(int slot, int standardCode);

} // namespace strovel

#pragma once

// The typing cases of particular windows: states their default buttons refuse that no one value makes, and what the
// issue's operator did in them (keys into Edit Event's Comments and a click on its OK at once; clicks and keys into the configuration
// editor's number boxes while its Apply sends the configuration to the unit).

#include "window_sweep.h"

#include <map>

namespace strovel::test {

// States of several boxes that the refusal search's values do not make, by opening.
std::map<QString, std::vector<RefusalState>> SeedsByOpening();

// Keys typed into Edit Event's Comments and a click on its OK in one go: every key in Comments, the whole text
// stored.
void CommentsThenOK(WindowSweep& sweep, QWidget* window, const QString& label);

// The configuration editor's Film page: Apply, then while it sends, a click into Shuttle Window and two digits, a
// click into Dropout Delay and one: each box holds what was typed into it.
void TypedWhileApplySends(WindowSweep& sweep, QWidget* window, const QString& label);

} // namespace strovel::test

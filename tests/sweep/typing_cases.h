#pragma once

// The typing cases of particular windows: what their default buttons refuse, and what the operator did in
// them (keys into Edit Event's Comments and a click on its OK at once; clicks and keys into the configuration
// editor's number boxes while its Apply sends the configuration to the unit).

#include "window_sweep.h"

#include <map>

namespace strovel::test {

// The refusals of the windows the menu items and paths open, by opening.
std::map<QString, std::vector<Refusal>> RefusalsByOpening();

// Keys typed into Edit Event's Comments and a click on its OK in one go: every key in Comments, the whole text
// stored.
void CommentsThenOK(WindowSweep& sweep, QWidget* window, const QString& label);

// The configuration editor's Film page: Apply, then while it sends, a click into Shuttle Window and two digits, a
// click into Dropout Delay and one: each box holds what was typed into it.
void TypedWhileApplySends(WindowSweep& sweep, QWidget* window, const QString& label);

} // namespace strovel::test

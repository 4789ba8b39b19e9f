#pragma once

// The typing cases of particular windows: states their default buttons refuse that no one value makes, and what the
// issue's operator did in them (keys into Edit Event's Comments and a click on its OK at once; clicks and keys into the configuration
// editor's number boxes while its Apply sends the configuration to the unit).

#include "window_sweep.h"

#include <map>

namespace strovel::test {

class UnitEmulator;

// States of several boxes that the refusal search's values do not make, by opening.
std::map<QString, std::vector<RefusalState>> SeedsByOpening();

// Text typed into Edit Event's Comments and a click on its OK in one go: the event stores what the keys make.
void CommentsThenOK(WindowSweep& sweep, QWidget* window, const QString& label, const KeyedText& text);

// The Production window's Scene Description: text typed at once, the box holds what the keys make and the unit's
// window 23 gets it in capitals, a byte for each character in the code page.
void DescriptionToTheUnit(WindowSweep& sweep, QWidget* window, const QString& label, UnitEmulator& unit,
                          const KeyedText& text);

// The configuration editor's Film page: Apply, then while it sends, a click into Shuttle Window and two digits, a
// click into Dropout Delay and one: each box holds what was typed into it; Apply again stores both in the project and
// sends them to the unit.
void TypedWhileApplySends(WindowSweep& sweep, QWidget* window, const QString& label, UnitEmulator& unit);

} // namespace strovel::test

#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"

namespace strovel {

// The column sizing rule of the list windows' grids: after the user resizes a column to a width
// above 0, a visible column narrower than 60 twips is widened to 60, and a hidden one is given 60
// and shown. A width of 0 is left alone.
void ApplyColumnSizingRule(controls::Grid& grid);

// Lays a list window out: the tool panel across the top, the grid filling the rest.
void LayOutListWindow(controls::Form& form, controls::Frame& toolPanel, controls::Grid& grid);

} // namespace strovel

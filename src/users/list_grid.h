#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"

#include <functional>
#include <utility>
#include <vector>

namespace strovel {

// The column sizing rule of the list windows' grids: after the user resizes a column to a width
// above 0, a visible column narrower than 60 twips is widened to 60, and a hidden one is given 60
// and shown. A width of 0 is left alone.
void ApplyColumnSizingRule(controls::Grid& grid);

// The tool panel's row of the list windows (twips): the toolbar's two buttons, then the buttons from
// `kListEditLeft` on, each `kListButtonWidth` wide with a 60-twip gap.
inline constexpr int kListPanelHeight = 450;
inline constexpr int kListEditLeft = 1200;
inline constexpr int kListButtonTop = 45;
inline constexpr int kListButtonWidth = 1000;
inline constexpr int kListButtonHeight = 360;

// Widens a column to its caption and the longest of its values in the screen font, and to at least
// `leastTwips`.
void FitColumnToText(controls::Grid& grid, int col, double leastTwips);

// The default widths of a grid's columns: each at least as wide as its caption (the widest line of a
// two-line one). A layout the user saved is restored over them.
void FitColumnsToCaptions(controls::Grid& grid);

// What a list window does on its toolbar, its Edit button and a double click in its grid.
struct ListWindowActions {
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> edit;
};

// Sets up what the list windows share: the tool panel with the toolbar buttons "Add" and "Delete"
// (told apart by their tool tips) and the default button "Edit", a grid over the data control with
// the given columns (caption, field; as wide as their captions) filling the window below the tool panel, and the
// handlers that run the actions (Edit gives the focus back to the grid). The grid is read-only: rows change only
// through the detail editor, which checks what it stores.
void SetUpListWindow(controls::Form& form, controls::Frame& toolPanel, controls::Toolbar& toolbar,
                     controls::CommandButton& edit, controls::Data& data, controls::Grid& grid,
                     const std::vector<std::pair<QString, QString>>& columns, ListWindowActions actions);

// A list window's layout kept in the user INI's desktop section: the grid's columns under `gridKey`
// and the window's place under `positionKey`. Restored when the window loads, saved when it unloads.
void RestoreListLayout(controls::Form& form, controls::Grid& grid, const QString& gridKey, const QString& positionKey);
void SaveListLayout(controls::Form& form, controls::Grid& grid, const QString& gridKey, const QString& positionKey);

} // namespace strovel

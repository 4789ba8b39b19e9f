#pragma once

#include <QString>

namespace strovel {

// What a window of the project keeps in the desktop beyond its place: the event log (row height,
// sort order, grid) and the daily-roll list (sort order, grid) implement it; the desktop finds
// the open windows by their names.
class DesktopWindow {
public:
    virtual ~DesktopWindow() = default;
    // Writes the grid's layout keys under the base name into the user INI's [Desktop].
    virtual void SaveGridLayout(const QString& keyBase) = 0;
    // The grid's row height in twips (the event log).
    virtual int RowHeight() const { return 0; }
    virtual int SortColumn() const { return 0; }
    virtual bool SortAscending() const { return true; }
};

// Writes the desktop into the user INI [Desktop]: the main window, the status windows and, with a
// project open, the project's windows. A failing write is skipped.
void SaveDesktop();

} // namespace strovel

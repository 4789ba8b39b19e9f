#pragma once

// Column layouts of list grids kept in the user INI (`GridLayout`): for a key base, base_O holds each
// column's display order, base_W its width in twips, base_V its visibility (-1 or 0), each entry
// followed by "&", and base_ the checksums of the three lists joined by ";". A layout is applied only
// when it is complete and its checksums agree.

#include <QString>

namespace strovel {

namespace controls {
class Grid;
}

// What a layout needs of a grid: the columns of its last split, in index order.
class LayoutGrid {
public:
    virtual ~LayoutGrid() = default;
    virtual int ColumnCount() const = 0;
    virtual int ColumnOrder(int column) const = 0;
    virtual float ColumnWidth(int column) const = 0;
    virtual bool ColumnVisible(int column) const = 0;
    virtual void SetColumnOrder(int column, int order) = 0;
    virtual void SetColumnWidth(int column, float width) = 0;
    virtual void SetColumnVisible(int column, bool visible) = 0;
    virtual void Refresh() = 0;
};

// The checksum of one layout list: the items, rounded to 16-bit whole numbers, weighted -2, +3, -4, ...
// and summed (a term beyond 16 bits is left out); "FF" for a text without items or with an item that is
// no number.
QString LayoutChecksum(const QString& list);

// Writes the grid's layout (base_O, base_W, base_V, then base_). A failure is reported as
// "Error saving layout for " and the key base.
void SaveGridLayout(const LayoutGrid& grid, const QString& iniPath, const QString& section, const QString& keyBase);

// Applies a stored layout to the grid's columns and refreshes it. A missing key or a checksum that does not
// agree leaves the grid as it is, silently; a failure while the columns are set (a list shorter than the
// grid) is reported as "Error restoring layout for " and the key base, and the columns set before it keep
// their new values.
void RestoreGridLayout(LayoutGrid& grid, const QString& iniPath, const QString& section, const QString& keyBase);

// The same for the data-bound grid of a window.
void SaveGridLayout(controls::Grid& grid, const QString& iniPath, const QString& section, const QString& keyBase);
void RestoreGridLayout(controls::Grid& grid, const QString& iniPath, const QString& section, const QString& keyBase);

} // namespace strovel

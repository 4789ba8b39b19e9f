// The grid's row height, multi-line headers, column colours and formats, and what lies under a point.
#include "platform/controls/grid.h"

#include <algorithm>
#include <cmath>

namespace strovel::controls {

namespace {
// One header text line, in twips (the grid's font at 96 dpi).
constexpr double kHeaderLineHeight = 240;
} // namespace

void GridColumn::SetForeColor(OleColor value) {
    // Setting the same colour again stops here, so the grid is told only of a real change.
    if (foreColor_ == value) return;
    foreColor_ = value;
    grid_->ColumnChanged();
}

void GridColumn::SetNumberFormat(const QString& value) {
    if (numberFormat_ == value) return;
    numberFormat_ = value;
    grid_->ColumnChanged();
}

void Grid::SetRowHeight(double twips) {
    // Written as a negated test so that NaN is refused along with zero and negative heights;
    // RowContaining divides by this value.
    if (!(twips > 0)) RaiseControlError(errInvalidValue, objectName());
    Assign(rowHeight_, twips);
}

void Grid::SetHeadLines(int lines) {
    if (lines < 0 || lines > 10) RaiseControlError(errInvalidValue, objectName());
    Assign(headLines_, lines);
}

void Grid::SetFirstRow(int row) {
    // Out-of-range rows are pulled in, not refused: with 10 rows, 25 becomes 9. The inner max
    // keeps the upper bound at 0 on an empty grid, since std::clamp needs bounds in order.
    Assign(firstRow_, std::clamp(row, 0, std::max(RowCount() - 1, 0)));
}

QVariant Grid::CellText(int row, int col) const {
    const QVariant value = CellValue(row, col);
    // The column test must come before columns_ is indexed below. A null stays null, so an empty
    // cell does not read "No".
    if (col < 0 || col >= ColumnCount() || value.isNull()) return value;
    if (columns_[col]->NumberFormat().compare(QLatin1String("Yes/No"), Qt::CaseInsensitive) == 0) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        const bool truth = value.typeId() == QMetaType::Bool ? value.toBool() : (isNumber ? number != 0 : true);
        return truth ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    return value;
}

double Grid::HeaderHeight() const {
    return headLines_ * kHeaderLineHeight;
}

int Grid::RowContaining(double y) const {
    const double top = HeaderHeight();
    if (y < top) return -1;
    // With one header line (240), rows of 300 and firstRow_ 5, a y of 900 gives floor(2.2) = 2, so
    // row 7.
    const int row = firstRow_ + int(std::floor((y - top) / rowHeight_));
    return row < RowCount() ? row : -1;
}

int Grid::ColContaining(double x) const {
    double left = RecordSelectorWidth();
    if (x < left) return -1;
    std::vector<const GridColumn*> shown;
    for (const auto& c : columns_)
        if (c->Visible() && c->Width() > 0) shown.push_back(c.get());
    // Display order can differ from the order in columns_, so widths are added up by Order() while
    // the result is still the ColIndex().
    std::sort(shown.begin(), shown.end(),
              [](const GridColumn* a, const GridColumn* b) { return a->Order() < b->Order(); });
    for (const GridColumn* c : shown) {
        // A point on a shared edge belongs to the column on its right.
        if (x < left + c->Width()) return c->ColIndex();
        left += c->Width();
    }
    return -1;
}

bool Grid::UserMouseDown(int16_t button, int16_t shift, float x, float y) {
    if (!Enabled() || !Visible()) return false;
    Fire(MouseDown, button, shift, x, y);
    return true;
}

bool Grid::UserClickAt(int16_t button, float x, float y) {
    if (!UserMouseDown(button, 0, x, y)) return false;
    // Looked up after MouseDown has fired, so what its handler changed in the grid counts.
    const int row = RowContaining(y);
    const int col = ColContaining(x);
    // A left press on a cell makes its row current as a click does; elsewhere only Click runs.
    if (button == 1 && row >= 0 && col >= 0) return UserSelectCell(row, col);
    Fire(Click);
    return true;
}

} // namespace strovel::controls

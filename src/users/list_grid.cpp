#include "users/list_grid.h"

#include "foundation/formposition.h"
#include "foundation/gridlayout.h"
#include "foundation/settings.h"
#include "platform/controls/view.h"
#include "users/window_helpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <memory>

namespace strovel {

namespace {
constexpr double kMinColumnWidth = 60;

// The widest line of a text in the screen font (pixels).
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A column width (twips) that shows a text of that width with the cell's margins on both sides.
double FittedWidth(const QFontMetrics& metrics, int textWidth) {
    return controls::PixelsToTwipsX(textWidth + 2 * metrics.averageCharWidth());
}
} // namespace

void ApplyColumnSizingRule(controls::Grid& grid) {
    // The grid raises ColResize before it takes the new width, so the rule runs on the change
    // that follows it.
    auto pending = std::make_shared<int>(-1);
    grid.ColResize = [pending](int colIndex, bool&) { *pending = colIndex; };
    grid.Observe([&grid, pending] {
        const int col = *pending;
        if (col < 0 || col >= grid.ColumnCount()) return;
        *pending = -1;
        controls::GridColumn& column = grid.Columns(col);
        if (column.Width() <= 0) return;
        if (!column.Visible()) {
            column.SetWidth(kMinColumnWidth);
            column.SetVisible(true);
        } else if (column.Width() < kMinColumnWidth) {
            column.SetWidth(kMinColumnWidth);
        }
    });
}

void FitColumnsToCaptions(controls::Grid& grid) {
    // The header sizes its captions in bold (as it shows a highlighted one).
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int col = 0; col < grid.ColumnCount(); ++col) {
        controls::GridColumn& column = grid.Columns(col);
        const double fitted = FittedWidth(metrics, TextWidth(metrics, column.Caption()));
        if (column.Width() < fitted) column.SetWidth(fitted);
    }
}

void FitColumnToText(controls::Grid& grid, int col, double leastTwips) {
    controls::GridColumn& column = grid.Columns(col);
    const QFontMetrics metrics(QApplication::font());
    int widest = TextWidth(metrics, column.Caption());
    controls::Data* data = grid.DataSource();
    if (data && data->Recordset().IsOpen() && !column.DataField().isEmpty()) {
        try {
            dao::Recordset rows = data->Recordset().Clone();
            for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
                widest = std::max(widest, metrics.horizontalAdvance(rows[column.DataField()].toString()));
        } catch (const std::exception&) {
            // An empty list has no row to move to: the caption decides.
        }
    }
    column.SetWidth(std::max(FittedWidth(metrics, widest), leastTwips));
}

void RestoreListLayout(controls::Form& form, controls::Grid& grid, const QString& gridKey, const QString& positionKey) {
    RestoreGridLayout(grid, gsUserIniFile, gsDESKTOP_SECTION, gridKey);
    RestoreFormPosition(form, gsUserIniFile, gsDESKTOP_SECTION, positionKey);
}

void SaveListLayout(controls::Form& form, controls::Grid& grid, const QString& gridKey, const QString& positionKey) {
    SaveGridLayout(grid, gsUserIniFile, gsDESKTOP_SECTION, gridKey);
    SaveFormPosition(form, gsUserIniFile, gsDESKTOP_SECTION, positionKey);
}

void SetUpListWindow(controls::Form& form, controls::Frame& toolPanel, controls::Toolbar& toolbar,
                     controls::CommandButton& edit, controls::Data& data, controls::Grid& grid,
                     const std::vector<std::pair<QString, QString>>& columns, ListWindowActions actions) {
    // One row across the top: the toolbar's two buttons, then Edit (further buttons follow it).
    toolPanel.SetHeight(kListPanelHeight);
    toolbar.Move(0, 0, kListEditLeft - 60, kListPanelHeight);
    edit.Move(kListEditLeft, kListButtonTop, kListButtonWidth, kListButtonHeight);
    toolbar.AddButton(QStringLiteral("Add")).SetToolTipText(QStringLiteral("Add"));
    toolbar.AddButton(QStringLiteral("Delete")).SetToolTipText(QStringLiteral("Delete"));
    toolbar.Buttons(1).SetImage(QStringLiteral("list-add"));
    toolbar.Buttons(2).SetImage(QStringLiteral("list-remove"));
    edit.SetCaption(QStringLiteral("Edit"));
    edit.SetDefault(true);
    data.SetVisible(false);
    grid.SetDataSource(&data);
    for (const auto& [caption, field] : columns)
        grid.AddColumn(caption, field);
    FitColumnsToCaptions(grid);
    grid.SetAllowUpdate(false);
    ApplyColumnSizingRule(grid);

    toolbar.ButtonClick = [actions](controls::ToolbarButton& button) {
        if (button.Index() == 1)
            actions.add();
        else
            actions.remove();
    };
    edit.Click = [actions, &grid] {
        actions.edit();
        TrySetFocus(grid);
    };
    grid.DblClick = actions.edit;
    // The tool panel across the top, the grid filling the rest.
    form.Resize = [&form, &toolPanel, &grid] {
        const int top = toolPanel.Height();
        toolPanel.Move(0, 0, std::max(form.Width(), 0), top);
        grid.Move(0, top, std::max(form.Width(), 0), std::max(form.Height() - top, 0));
    };
}

} // namespace strovel

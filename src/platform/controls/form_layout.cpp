// The layout of containers whose children have no coordinates: a grid of rows on each page, a caption
// label beside its control, several controls of one cell side by side.
#include "platform/controls/controls.h"
#include "platform/controls/view.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace strovel::controls {

namespace {

struct PlacedCell {
    std::vector<QWidget*> widgets;
    std::vector<Control*> controls;
    int span = 1;
    bool keepRoom = false;
};
using PlacedRow = std::vector<PlacedCell>;

// The characters a text box takes: its mask's or its maximum length (0: no limit).
int Characters(const Control& c) {
    if (c.kind() == Kind::MaskEdBox && !static_cast<const MaskEdBox&>(c).Mask().isEmpty())
        return int(static_cast<const MaskEdBox&>(c).Mask().size());
    return static_cast<const TextBox&>(c).MaxLength();
}

// Controls that take the room they are given; the others keep their natural width.
bool Expands(const Control& c) {
    if (c.Width() > 0) return false;
    switch (c.kind()) {
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::Grid:
    case Kind::Frame:
    case Kind::TabStrip:
    case Kind::ProgressBar:
    case Kind::Slider:
        return true;
    case Kind::Label:
        // A wrapping label takes its cell's width, so that its height is measured for that width.
        return static_cast<const Label&>(c).WordWrap();
    case Kind::TextBox:
    case Kind::MaskEdBox: {
        const int chars = Characters(c);
        return static_cast<const TextBox&>(c).MultiLine() || chars == 0 || chars > 12;
    }
    default:
        return false;
    }
}

// Controls that take the height they are given: lists, grids and the frames and tabs that hold one.
bool GrowsTall(const Form& form, const Control& c) {
    if (c.Height() > 0) return false;
    switch (c.kind()) {
    case Kind::Grid:
    case Kind::ListBox:
        return true;
    case Kind::TextBox:
        return static_cast<const TextBox&>(c).MultiLine();
    case Kind::Frame:
    case Kind::TabStrip:
        for (const Control* child : form.ChildrenOf(&c))
            if (GrowsTall(form, *child)) return true;
        return false;
    default:
        return false;
    }
}

// Controls that stand in a row of their own when the form names no rows.
bool IsBlock(const Control& c) {
    return c.kind() == Kind::Frame || c.kind() == Kind::Grid || c.kind() == Kind::TabStrip ||
           c.kind() == Kind::ListBox || c.kind() == Kind::Label;
}

// A control keeps a width of its own; a short text box is as wide as the characters it takes; the
// up-down arrows are as high as a box, a grid shows several rows.
void FitWidth(const Control& c, QWidget* w) {
    if (c.Width() > 0) {
        w->setFixedWidth(TwipsToPixelsX(c.Width()));
        return;
    }
    if (c.kind() == Kind::UpDown) {
        w->setFixedSize(18, 24);
        return;
    }
    if (c.kind() == Kind::Grid) {
        // The headings and six rows at the least.
        auto* table = qobject_cast<QTableView*>(w);
        const int rowHeight = table ? table->verticalHeader()->defaultSectionSize() : QFontMetrics(w->font()).height();
        const int header = table ? table->horizontalHeader()->sizeHint().height() : 0;
        w->setMinimumHeight(std::max(8 * QFontMetrics(w->font()).height(), header + 6 * rowHeight + 4));
        return;
    }
    if ((c.kind() != Kind::TextBox && c.kind() != Kind::MaskEdBox) || Expands(c)) return;
    const int chars = Characters(c);
    w->setMaximumWidth(QFontMetrics(w->font()).horizontalAdvance(QString(chars + 1, QLatin1Char('0'))) + 14);
}

// The rows of one page: the form's rows first, then the children they do not name.
std::vector<PlacedRow> RowsOf(const Form& form, const Control* container, const std::vector<Control*>& children,
                              const std::map<Control*, QWidget*>& widgetOf) {
    std::vector<PlacedRow> rows;
    std::vector<Control*> named;
    for (const LayoutRow& row : form.LayoutRows(container)) {
        PlacedRow placed;
        for (const LayoutCell& cell : row) {
            PlacedCell p{{}, {}, std::max(cell.span, 1), cell.keepRoom};
            for (Control* c : cell.controls) {
                auto it = widgetOf.find(c);
                if (it == widgetOf.end()) continue;
                p.widgets.push_back(it->second);
                p.controls.push_back(c);
                named.push_back(c);
            }
            if (!p.widgets.empty()) placed.push_back(std::move(p));
        }
        if (!placed.empty()) rows.push_back(std::move(placed));
    }
    std::vector<Control*> rest;
    for (Control* c : children)
        if (std::find(named.begin(), named.end(), c) == named.end()) rest.push_back(c);
    for (size_t i = 0; i < rest.size(); ++i) {
        Control* c = rest[i];
        PlacedRow row{PlacedCell{{widgetOf.at(c)}, {c}, 1}};
        if (c->kind() == Kind::Label && i + 1 < rest.size() && !IsBlock(*rest[i + 1])) {
            ++i;
            row.push_back(PlacedCell{{widgetOf.at(rest[i])}, {rest[i]}, 1});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void LayOutPage(const Form& form, QWidget* page, const std::vector<PlacedRow>& rows) {
    int columns = 1;
    for (const PlacedRow& row : rows) {
        int used = 0;
        for (const PlacedCell& cell : row)
            used += cell.span;
        columns = std::max(columns, used);
    }
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    column->addLayout(grid, 1);
    std::vector<bool> stretch(size_t(columns), false);
    // Rows with a list or grid take the page's spare height; without one the rows keep to the top.
    bool anyTall = false;
    for (int r = 0; r < int(rows.size()); ++r) {
        bool tall = false;
        for (const PlacedCell& cell : rows[r])
            for (const Control* c : cell.controls)
                tall = tall || GrowsTall(form, *c);
        grid->setRowStretch(r, tall ? 1 : 0);
        anyTall = anyTall || tall;
    }
    if (!anyTall) {
        column->setStretchFactor(grid, 0);
        column->addStretch(1);
    }
    for (int r = 0; r < int(rows.size()); ++r) {
        int col = 0;
        for (size_t i = 0; i < rows[r].size() && col < columns; ++i) {
            const PlacedCell& cell = rows[r][i];
            const int span = i + 1 == rows[r].size() ? columns - col : std::min(cell.span, columns - col);
            bool expands = false;
            for (size_t k = 0; k < cell.controls.size(); ++k) {
                FitWidth(*cell.controls[k], cell.widgets[k]);
                expands = expands || Expands(*cell.controls[k]);
                if (cell.keepRoom) {
                    QSizePolicy policy = cell.widgets[k]->sizePolicy();
                    policy.setRetainSizeWhenHidden(true);
                    cell.widgets[k]->setSizePolicy(policy);
                }
            }
            // A column stretches for the expanding controls that stand in it alone.
            if (span == 1) stretch[size_t(col)] = stretch[size_t(col)] || expands;
            if (cell.widgets.size() == 1) {
                const Qt::Alignment align = expands ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignVCenter;
                grid->addWidget(cell.widgets[0], r, col, 1, span, align);
            } else {
                auto* side = new QHBoxLayout;
                side->setSpacing(4);
                // Side by side on one middle line: a caption or units label beside a box.
                for (QWidget* w : cell.widgets)
                    side->addWidget(w, 0, Qt::AlignVCenter);
                if (!expands) side->addStretch(1);
                grid->addLayout(side, r, col, 1, span);
            }
            col += span;
        }
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, stretch[size_t(c)] ? 1 : 0);
}

} // namespace

void LayOutChildren(const Form& form, const Control* container, const std::vector<Control*>& children,
                    const std::map<Control*, QWidget*>& widgetOf) {
    // A tab strip's children sit on its pages: each page is a grid of its own.
    std::vector<QWidget*> pages;
    std::map<QWidget*, std::vector<Control*>> onPage;
    for (Control* c : children) {
        auto it = widgetOf.find(c);
        if (it == widgetOf.end()) continue;
        QWidget* page = it->second->parentWidget();
        if (!onPage.count(page)) pages.push_back(page);
        onPage[page].push_back(c);
    }
    for (QWidget* page : pages) {
        if (page->layout()) continue;
        std::map<Control*, QWidget*> here;
        for (Control* c : onPage[page])
            here[c] = widgetOf.at(c);
        LayOutPage(form, page, RowsOf(form, container, onPage[page], here));
    }
}

} // namespace strovel::controls

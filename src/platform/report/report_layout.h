#pragma once

// A report's rows as read, laid out in pages and drawn with a painter. Pure over its data: the
// same pages go to the preview, a printer or a PDF file.

#include <QDate>
#include <QMap>
#include <QPageRanges>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/report/report_definition.h"

class QFont;
class QPageLayout;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace strovel::report {

// What a print call read: the definition, the formula values by name, the rows of its query and the day
// it was read (the report's printed date).
struct ReportData {
    ReportDefinition definition;
    QMap<QString, QString> formulas;
    QStringList fieldNames;
    std::vector<QVariantList> rows;
    QDate printed;
};

// One line of a page's body.
struct BodyLine {
    enum Kind { GroupHeader, Row, GroupFooter, Blank };
    Kind kind = Row;
    // The row it shows: the row itself, the group's first row (header) or last row (footer).
    int row = 0;
    // The lines it takes on the page: a row whose texts wrap takes several.
    int lines = 1;
};
using ReportPage = std::vector<BodyLine>;

// The body lines of the whole report, split into pages of at most `linesPerPage` lines (at least
// one page, also without rows). Row i takes rowLines[i] lines (1 when not given; at most a page less
// the line of a group header). A group footer is kept on the page of the group's last row when the
// page has room; a group header never ends a page.
std::vector<ReportPage> Paginate(const ReportData& data, int linesPerPage, const std::vector<int>& rowLines = {});

// A formula text as the control takes it ("Facility='Studio A '"): its name and its value (the text
// between the first and the last apostrophe, without trailing blanks); nullopt without "=".
std::optional<std::pair<QString, QString>> ParseFormula(const QString& text);

// Replaces every {Name} of the text by what `lookup` gives for the name; names it does not know stay.
QString Substitute(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup);

// The page header's lines of a page as printed: filled in ({Page} the page, {Pages} the page count, {Date}
// the printed date, fields from `row`), a line left empty (no facility name set) left out.
QStringList PageHeaderLines(const ReportData& data, int row, int page, int pages);

// A field value as the report shows it: dates in the system's short date form, Yes/No as "Yes"/"No", Null as "".
QString ValueText(const QVariant& value);

// The report's font: Arial 8 or the sans-serif font that stands in for it; bold for headings.
QFont ReportFont(bool bold);

// Where each column of the definition stands on a line of the device's width (the rectangles' x and
// width): the columns share the width in proportion to their widths, each at least as wide as its
// heading in bold and as its widest word among the rows (a time code is one word) while all of these
// fit, else as its heading while every heading can fit.
std::vector<QRect> ColumnRects(const ReportData& data, QPaintDevice& device);

// The lines of a text wrapped to a width on the device: at blanks, a word wider than the width
// anywhere; one line (maybe empty) at least.
QStringList WrapText(const QString& text, const QFont& font, QPaintDevice& device, int width);

// The report laid out for a page, in units of kDpi per inch whatever device draws it, so the preview at screen
// resolution, a printer and a PDF file show the same rows on the same pages.
struct ReportLayout {
    static constexpr int kDpi = 1200;
    // The page's printable area and the height of a line.
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    // Where each column stands on a line, its heading as it fits there, each row's cell texts wrapped within the
    // columns, and the pages. A device whose text runs a little wider draws them all the same: into the gap that
    // stays clear between the columns.
    std::vector<QRect> columns;
    QStringList headings;
    std::vector<std::vector<QStringList>> cellLines;
    std::vector<ReportPage> pages;
};
ReportLayout LayOutReport(const ReportData& data, const QPageLayout& page);

// Draws the report, laid out for the device's page, on the device's pages, `copies` times over, only the pages of
// `pages` when it names any; false when the painter could not start on the device (a file that cannot be written).
bool RenderReport(QPagedPaintDevice& device, const ReportData& data, int copies = 1, const QPageRanges& pages = {});

} // namespace strovel::report

/*
 * Lays a report's rows out in pages and draws them. LayOutReport measures on a reference PDF
 * device: ColumnRects sets the columns, WrapText breaks the cell texts to those widths, and
 * Paginate spreads the resulting row heights over pages. RenderReport then scales that finished
 * layout to the real device and draws the chosen pages. Headers and footers are filled in while
 * drawing, because their placeholders may need the page number and the page count, which are known
 * once pagination is done.
 */
#include "platform/report/report_layout.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

#include "platform/vb.h"

namespace strovel::report {

namespace {

// Names match in any case; if two fields share a name the first one wins. -1 stands for an unknown
// field, and callers must test for it before indexing a row.
int FieldIndex(const ReportData& data, const QString& name) {
    for (int i = 0; i < data.fieldNames.size(); ++i)
        if (data.fieldNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An unknown field or a row out of range gives an empty text. RenderReport relies on this for a
// report without rows, where it still asks for row 0.
QString FieldText(const ReportData& data, int row, const QString& name) {
    const int field = FieldIndex(data, name);
    if (field < 0 || row < 0 || row >= int(data.rows.size())) return QString();
    return ValueText(data.rows[size_t(row)].value(field));
}

// A text of the definition with its names filled in: formulas, then the page, the page count and the
// printed date, then fields of the row.
QString Fill(const ReportData& data, const QString& text, int row, int page, int pages) {
    return Substitute(text, [&](const QString& name) -> std::optional<QString> {
        // A formula hides a built-in name or a field of the same name. The map lookup is
        // case-sensitive, while {page} and field names match in any case.
        if (data.formulas.contains(name)) return data.formulas.value(name);
        const auto is = [&name](const char* what) { return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0; };
        if (is("Page")) return QString::number(page);
        if (is("Pages")) return QString::number(pages);
        if (is("Date")) return ValueText(data.printed);
        if (FieldIndex(data, name) >= 0) return FieldText(data, row, name);
        // No value makes Substitute keep the placeholder with its braces, so a misspelt name shows
        // up in print.
        return std::nullopt;
    });
}

} // namespace

QStringList PageHeaderLines(const ReportData& data, int row, int page, int pages) {
    QStringList lines;
    for (const QString& header : data.definition.pageHeader) {
        const QString text = Fill(data, header, row, page, pages);
        // Tested after filling in, so "{Facility}" with an empty formula value drops out. The page
        // can then hold fewer header lines than LayOutReport reserved, never more.
        if (!text.trimmed().isEmpty()) lines << text;
    }
    return lines;
}

// For "Facility='Studio A '" the "=" is at 8 and the rest has apostrophes at 0 and 10, so mid(1,
// 9) gives "Studio A " and the trailing blank is chopped. An "=" in first place leaves no name and
// gives nullopt.
std::optional<std::pair<QString, QString>> ParseFormula(const QString& text) {
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0) return std::nullopt;
    const QString name = text.left(equals).trimmed();
    QString value = text.mid(equals + 1);
    const int first = value.indexOf(QLatin1Char('\''));
    const int last = value.lastIndexOf(QLatin1Char('\''));
    // Apostrophes inside the outer pair stay in the value; without a pair everything after the "="
    // is the value.
    if (first >= 0 && last > first) value = value.mid(first + 1, last - first - 1);
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return std::make_pair(name, value);
}

// Copies the text between matches and the looked-up values into a new string. Inserted values are
// not scanned again, so braces inside a value stay as they are.
QString Substitute(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup) {
    // A name is one or more characters other than braces, so "{}" is left alone.
    static const QRegularExpression names(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = names.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const std::optional<QString> value = lookup(m.captured(1));
        out += value ? *value : m.captured(0);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString ValueText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    // Dates as the program's windows show them: in the system's short date form.
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return vb::Format(value, QStringLiteral("Short Date"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// Works in two passes: the first flattens rows, group headers, footers and blanks into one list,
// the second fills pages from it. With 4 lines a page and a group of two rows with header and
// footer, the first page is full; the blank after the group is dropped and the next group's header
// opens page two.
std::vector<ReportPage> Paginate(const ReportData& data, int linesPerPage, const std::vector<int>& rowLines) {
    // A group header and one row need two lines. This also keeps the upper bound of the clamp
    // below at 1 or more, as std::clamp requires.
    linesPerPage = std::max(linesPerPage, 2);
    const ReportDefinition& def = data.definition;
    // -1, for no group field or one the rows do not have, switches off headers, footers and blanks
    // together.
    const int group = def.groupField.isEmpty() ? -1 : FieldIndex(data, def.groupField);
    // Groups compare the printed text, so two values that print alike, such as two times on the
    // same day, belong to one group.
    const auto groupKey = [&](size_t row) { return ValueText(data.rows[row].value(group)); };
    // A row never takes more than a page beside its group header.
    const auto linesOf = [&](size_t row) {
        // On a page of 40 lines a row that wraps to 50 counts as 39; RenderReport draws no more
        // lines than counted here.
        return row < rowLines.size() ? std::clamp(rowLines[row], 1, linesPerPage - 1) : 1;
    };

    std::vector<BodyLine> lines;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        // A group is a run of neighbouring rows with equal keys. Nothing is sorted here, so a key
        // that comes back later opens a new group; the query has to order the rows.
        const bool first = group >= 0 && (i == 0 || groupKey(i) != groupKey(i - 1));
        const bool last = group >= 0 && (i + 1 == data.rows.size() || groupKey(i) != groupKey(i + 1));
        // The row pushed next always follows its header directly; the second pass reads lines[k +
        // 1] on the strength of that.
        if (first && !def.groupHeader.isEmpty()) lines.push_back({BodyLine::GroupHeader, int(i)});
        lines.push_back({BodyLine::Row, int(i), linesOf(i)});
        if (last) {
            if (!def.groupFooter.isEmpty()) lines.push_back({BodyLine::GroupFooter, int(i)});
            if (i + 1 < data.rows.size()) lines.push_back({BodyLine::Blank, int(i)});
        }
    }

    std::vector<ReportPage> pages(1);
    int used = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const BodyLine& line = lines[k];
        ReportPage* page = &pages.back();
        // A header needs its first row beside it; a blank line never opens a page.
        const int room = line.lines + (line.kind == BodyLine::GroupHeader ? lines[k + 1].lines : 0);
        // On a fresh page this cannot be true, since a header plus its row takes at most 1 +
        // (linesPerPage - 1) lines. So no page is left empty by a break.
        if (used + room > linesPerPage) {
            if (line.kind == BodyLine::Blank) continue;
            pages.emplace_back();
            page = &pages.back();
            used = 0;
        }
        if (line.kind == BodyLine::Blank && page->empty()) continue;
        page->push_back(line);
        used += line.lines;
    }
    return pages;
}

QFont ReportFont(bool bold) {
    // The size is in points, so its pixels follow the device's resolution: about 133 at 1200 dpi.
    // Metrics therefore have to be taken with the device they are meant for.
    QFont font(QStringLiteral("Arial"), 8);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

namespace {

int LineHeight(QPaintDevice& device) {
    // A quarter of the font height is added as spacing. Multiplying first keeps the precision: a
    // height of 150 gives 187.
    return QFontMetrics(ReportFont(false), &device).height() * 5 / 4;
}

} // namespace

std::vector<QRect> ColumnRects(const ReportData& data, QPaintDevice& device) {
    const ReportDefinition& def = data.definition;
    const QFontMetrics metrics(ReportFont(false), &device);
    const QFontMetrics headings(ReportFont(true), &device);
    const int lineHeight = LineHeight(device);
    const int width = device.width();
    // The columns share the width in proportion to their widths; two characters' room stays clear between
    // neighbours, so a right-aligned number never runs into the text of the next column. A column narrower
    // than what it needs takes that room from the others: its heading and its widest word (a value wraps
    // only at blanks, so a time code stays whole) while all of these fit the line, else its heading while
    // every heading fits.
    const int gap = 2 * metrics.averageCharWidth();
    const size_t n = def.columns.size();
    std::vector<double> headingNeed(n), valueNeed(n);
    for (size_t i = 0; i < n; ++i) {
        // At its least width a column, once the gap is taken off, is still one unit wider than its
        // text.
        headingNeed[i] = headings.horizontalAdvance(def.columns[i].heading) + gap + 1;
        // Starting from the heading keeps the value need from ever falling below the heading need.
        valueNeed[i] = headingNeed[i];
        const int field = FieldIndex(data, def.columns[i].field);
        if (field < 0) continue;
        // Each different word is measured once per column, which spares many text measurements
        // when values repeat over the rows.
        QSet<QString> measured;
        for (const QVariantList& row : data.rows)
            for (const QString& word : ValueText(row.value(field)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!measured.contains(word)) {
                    measured.insert(word);
                    valueNeed[i] = std::max(valueNeed[i], double(metrics.horizontalAdvance(word) + gap + 1));
                }
    }
    const auto total = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    const std::vector<double>& need = total(valueNeed) <= width ? valueNeed : headingNeed;
    // If not even the headings fit, no column gets fixed and the widths stay plain shares.
    const bool fits = total(need) <= width;
    std::vector<double> w(n, 0);
    std::vector<bool> fixed(n, false);
    // Each round shares out the room left by the fixed columns and fixes those that fall short,
    // until none does. With width 1000, shares 10, 10, 20 and needs 300, 100, 100, the first round
    // gives 250, 250, 500; the first column is fixed at 300 and the others share 700 as about 233
    // and 467. Every repeat fixes at least one more column, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        double shares = 0, room = width;
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i])
                room -= need[i];
            else
                shares += def.columns[i].width;
        }
        for (size_t i = 0; i < n; ++i) {
            w[i] = fixed[i] ? need[i] : shares > 0 ? def.columns[i].width / shares * room : 0;
            if (!fixed[i] && w[i] < need[i] && fits) fixed[i] = again = true;
        }
    }
    std::vector<QRect> rects;
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        // x stays a double and is cut to whole units per column, so rounding does not add up along
        // the line. The width is at least 1 even where the gap is larger than the column.
        rects.emplace_back(int(x), 0, std::max(int(w[i]) - gap, 1), lineHeight);
        x += w[i];
    }
    return rects;
}

QStringList WrapText(const QString& text, const QFont& font, QPaintDevice& device, int width) {
    // A text that fits is returned untouched, blanks included, without the cost of a QTextLayout.
    if (QFontMetrics(font, &device).horizontalAdvance(text) <= width) return {text};
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Each line needs its width set before its start and length mean anything; createLine returns
    // an invalid line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Drops the blank at the break, which would otherwise push right-aligned text off the
        // column's edge.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

// The order matters: column widths decide the wrapping, and the wrapping decides the row heights
// that Paginate needs.
ReportLayout LayOutReport(const ReportData& data, const QPageLayout& page) {
    // Measured on a PDF device of the reference resolution that is never drawn on.
    QBuffer nowhere;
    QPdfWriter reference(&nowhere);
    reference.setResolution(ReportLayout::kDpi);
    reference.setPageLayout(page);
    const ReportDefinition& def = data.definition;
    const QFont font = ReportFont(false);

    ReportLayout layout;
    layout.width = reference.width();
    layout.height = reference.height();
    layout.lineHeight = LineHeight(reference);
    // Page header lines, one blank line after them if there are any, and the heading line. Two
    // header lines and one footer line make 4 + 2 = 6 lines; with a height of 12000 and lines of
    // 187, 58 lines remain for the body. RenderReport advances by the same counts, so the two must
    // change together.
    const int headerLines = int(def.pageHeader.size()) + (def.pageHeader.isEmpty() ? 0 : 1) + 1;
    const int footerLines = int(def.pageFooter.size()) + (def.pageFooter.isEmpty() ? 0 : 1);
    const int bodyLines = (layout.height - (headerLines + footerLines) * layout.lineHeight) / layout.lineHeight;

    // Each row's texts wrapped within their columns; the row takes as many lines as its longest cell.
    layout.columns = ColumnRects(data, reference);
    const QFontMetrics headings(ReportFont(true), &reference);
    // Headings get a single line, so one that is too wide is shortened with an ellipsis instead of
    // wrapped.
    for (size_t c = 0; c < def.columns.size(); ++c)
        layout.headings << headings.elidedText(def.columns[c].heading, Qt::ElideRight, layout.columns[c].width());
    std::vector<int> fields(def.columns.size());
    for (size_t c = 0; c < def.columns.size(); ++c)
        fields[c] = FieldIndex(data, def.columns[c].field);
    // Wrapped once here, drawn from here on every page and copy.
    layout.cellLines.assign(data.rows.size(), std::vector<QStringList>(def.columns.size()));
    std::vector<int> rowLines(data.rows.size(), 1);
    for (size_t row = 0; row < data.rows.size(); ++row)
        for (size_t c = 0; c < def.columns.size(); ++c) {
            // A column whose field is not among the rows still gets one empty line, so every cell
            // has an entry to draw.
            layout.cellLines[row][c] = fields[c] < 0 ? QStringList{QString()}
                                                     : WrapText(ValueText(data.rows[row].value(fields[c])), font,
                                                                reference, layout.columns[c].width());
            rowLines[row] = std::max(rowLines[row], int(layout.cellLines[row][c].size()));
        }
    layout.pages = Paginate(data, bodyLines, rowLines);
    return layout;
}

bool RenderReport(QPagedPaintDevice& device, const ReportData& data, int copies, const QPageRanges& pageRanges) {
    // Laid out for the page, not for the device: a preview at screen resolution and a printer show the same pages.
    const ReportLayout layout = LayOutReport(data, device.pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const ReportDefinition& def = data.definition;

    const QFont font = ReportFont(false);
    const QFont bold = ReportFont(true);
    // From the layout's units to the device's.
    const double sx = device.logicalDpiX() / double(ReportLayout::kDpi);
    const double sy = device.logicalDpiY() / double(ReportLayout::kDpi);
    // Takes rectangles and y in layout units and adds them before scaling. At 96 dpi the factor is
    // 0.08, so a line of 187 units becomes 14.96 device units; fractions are kept in the QRectF.
    const auto onDevice = [&](const QRect& r, int y) {
        return QRectF(r.x() * sx, (r.y() + y) * sy, r.width() * sx, r.height() * sy);
    };
    const QRect wholeLine(0, 0, layout.width, layout.lineHeight);
    const double width = layout.width * sx;

    const auto alignment = [](int align) {
        return (align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    };
    const auto textLine = [&](int y, const QString& text, const QFont& f) {
        painter.setFont(f);
        // Shortened with the device's own metrics, because its text can run a little wider than on
        // the reference device.
        const QFontMetrics m(f, &device);
        painter.drawText(onDevice(wholeLine, y), Qt::AlignLeft | Qt::AlignVCenter,
                         m.elidedText(text, Qt::ElideRight, int(width)));
    };

    const std::vector<ReportPage>& pages = layout.pages;
    const int lineHeight = layout.lineHeight;
    // Kept across copies: begin() has already opened the first page, so newPage must come between
    // drawn pages only. Pages 2 to 3 in two copies make four pages and three calls.
    bool firstPage = true;
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        for (size_t p = 0; p < pages.size(); ++p) {
            const int pageNumber = int(p) + 1;
            // Skipped pages keep their place in the numbering, so {Page} and {Pages} still refer
            // to the whole report.
            if (!pageRanges.isEmpty() && !pageRanges.contains(pageNumber)) continue;
            if (!firstPage) device.newPage();
            firstPage = false;
            // Page headers and footers take their fields from the first row on the page.
            const int pageRow = pages[p].empty() ? 0 : pages[p].front().row;
            const auto fill = [&](const QString& text, int row) {
                return Fill(data, text, row, pageNumber, int(pages.size()));
            };
            int y = 0;
            const QStringList header = PageHeaderLines(data, pageRow, pageNumber, int(pages.size()));
            // The first line that was not left out is the bold one, whichever entry of the
            // definition it came from.
            for (int i = 0; i < header.size(); ++i, y += lineHeight)
                textLine(y, header[i], i == 0 ? bold : font);
            if (!header.isEmpty()) y += lineHeight;
            painter.setFont(bold);
            for (size_t c = 0; c < def.columns.size(); ++c)
                painter.drawText(onDevice(layout.columns[c], y), alignment(def.columns[c].align), layout.headings[c]);
            y += lineHeight;
            // y already stands below the heading line, so the rule is drawn just inside that
            // line's bottom edge.
            painter.drawLine(QPointF(0, (y - 2) * sy), QPointF(width, (y - 2) * sy));

            for (const BodyLine& line : pages[p]) {
                switch (line.kind) {
                case BodyLine::GroupHeader:
                    textLine(y, fill(def.groupHeader, line.row), bold);
                    break;
                case BodyLine::GroupFooter:
                    textLine(y, fill(def.groupFooter, line.row), bold);
                    break;
                case BodyLine::Row: {
                    painter.setFont(font);
                    for (size_t c = 0; c < def.columns.size(); ++c) {
                        const QStringList& texts = layout.cellLines[size_t(line.row)][c];
                        // A row that Paginate cut to the page must stop here as well, or its
                        // remaining lines would run over what follows.
                        for (int i = 0; i < std::min(int(texts.size()), line.lines); ++i)
                            painter.drawText(onDevice(layout.columns[c], y + i * lineHeight),
                                             alignment(def.columns[c].align), texts[i]);
                    }
                    break;
                }
                case BodyLine::Blank:
                    break;
                }
                y += line.lines * lineHeight;
            }

            // The footer is set from the bottom edge, so it stands at the same height on a page
            // that is only partly filled.
            y = layout.height - int(def.pageFooter.size()) * lineHeight;
            for (const QString& footer : def.pageFooter) {
                textLine(y, fill(footer, pageRow), font);
                y += lineHeight;
            }
        }
    }
    return painter.end();
}

} // namespace strovel::report

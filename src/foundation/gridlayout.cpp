/*
 * Turns a grid's column order, widths and visibility into three INI lists with checksums, and
 * applies stored lists again when the checksums still fit. Saving builds the lists column by
 * column; restoring compares them with the stored checksums, then consumes them from the front,
 * one entry per column, so the lists must stay in step. Both directions rely on LayoutChecksum, so
 * changing its arithmetic makes layouts already stored be rejected. BoundGridColumns adapts a
 * controls::Grid to LayoutGrid, which lets the window overloads reuse the general ones.
 */
#include "foundation/gridlayout.h"

#include <cstdint>
#include <optional>

#include "foundation/errors.h"
#include "foundation/settings.h"
#include "platform/controls/grid.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// Takes ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The first character from `from` on that is not a digit, nor one of `alsoAllowed`.
std::optional<QChar> FirstSeparator(const QString& text, int from, const QString& alsoAllowed) {
    for (int i = from; i < text.size(); ++i) {
        if (!IsDigit(text[i]) && !alsoAllowed.contains(text[i])) return text[i];
    }
    return std::nullopt;
}

// Turns a conversion error into an empty result, so that LayoutChecksum can answer "FF" instead of
// raising.
std::optional<double> Number(const QString& item) {
    try {
        return vb::CDbl(QVariant(item));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Takes the entry before the list's first separator and drops it with the separator; a list without one
// raises "Invalid procedure call or argument".
QString TakeEntry(QString& list, QChar separator) {
    // With "&" as separator, "10&20&" yields "10" and leaves "20&"; a list that starts with the
    // separator yields an empty entry.
    const qsizetype at = list.indexOf(separator);
    if (at < 0) throw StrovelError(vb::kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    const QString entry = list.left(at);
    list.remove(0, at + 1);
    return entry;
}

// A width as the text of a single-precision number.
QString WidthText(float width) {
    // Seven significant digits hide the noise of widening to double: 0.1f gives "0.1", not
    // "0.10000000149".
    return QString::number(double(width), 'g', 7);
}

// The columns of a window's data-bound grid (it has one split).
class BoundGridColumns : public LayoutGrid {
public:
    explicit BoundGridColumns(controls::Grid& grid) : grid_(grid) {}
    int ColumnCount() const override { return grid_.ColumnCount(); }
    int ColumnOrder(int column) const override { return grid_.Columns(column).Order(); }
    float ColumnWidth(int column) const override { return float(grid_.Columns(column).Width()); }
    bool ColumnVisible(int column) const override { return grid_.Columns(column).Visible(); }
    void SetColumnOrder(int column, int order) override { grid_.Columns(column).SetOrder(order); }
    void SetColumnWidth(int column, float width) override { grid_.Columns(column).SetWidth(width); }
    void SetColumnVisible(int column, bool visible) override { grid_.Columns(column).SetVisible(visible); }
    void Refresh() override { grid_.Refresh(); }

private:
    // Borrowed, not owned: the grid must outlive the adapter.
    controls::Grid& grid_;
};

} // namespace

QString LayoutChecksum(const QString& list) {
    const QString failed = QStringLiteral("FF");
    QString text = vb::Trim(list);
    if (text.isEmpty()) return failed;
    // The search starts at the second character, so the first one counts as part of the first item
    // whatever it is.
    const auto separator = FirstSeparator(text, 1, QStringLiteral(".-"));
    if (!separator) return failed;
    // A missing final separator is added, so "1&2" and "1&2&" give the same checksum. The further
    // one below is the end mark: the loop stops when only it is left. Without it the last
    // TakeEntry would leave an empty text, and the next call would raise.
    if (!text.endsWith(*separator)) text += *separator;
    text += *separator;

    // The weight is raised before use, so the first item counts with 2. "0&1&2&" gives -(0*2) +
    // 1*3 - 2*4, the text "-5".
    int32_t weight = 1;
    int32_t sum = 0;
    int16_t value = 0;
    while (text != QString(*separator)) {
        const QString item = TakeEntry(text, *separator);
        const auto number = Number(item);
        if (!number) return failed;
        try {
            value = vb::CInt(*number);
        } catch (const std::exception&) {
            // An item beyond 16 bits counts with the previous item's value.
        }
        ++weight;
        const int32_t term = int32_t(value) * weight;
        // Even weights subtract and odd ones add. An item 15000 counts as -30000 at weight 2, but
        // at weight 3 its term 45000 is skipped.
        if (term >= INT16_MIN && term <= INT16_MAX) sum += weight % 2 ? term : -term;
    }
    return QString::number(sum);
}

void SaveGridLayout(const LayoutGrid& grid, const QString& iniPath, const QString& section, const QString& keyBase) {
    try {
        QString orders, widths, visibles;
        // The last entry gets its "&" too, because TakeEntry raises on a list in which no
        // separator is left.
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            orders += QString::number(grid.ColumnOrder(column)) + QLatin1Char('&');
            widths += WidthText(grid.ColumnWidth(column)) + QLatin1Char('&');
            visibles += (grid.ColumnVisible(column) ? QStringLiteral("-1") : QStringLiteral("0")) + QLatin1Char('&');
        }
        const QString checksums = LayoutChecksum(orders) + QLatin1Char(';') + LayoutChecksum(widths) +
                                  QLatin1Char(';') + LayoutChecksum(visibles);
        // The checksums go last: should writing a list raise, the old checksums remain and
        // normally no longer fit the changed lists.
        WriteIni(section, keyBase + QStringLiteral("_O"), orders, iniPath);
        WriteIni(section, keyBase + QStringLiteral("_W"), widths, iniPath);
        WriteIni(section, keyBase + QStringLiteral("_V"), visibles, iniPath);
        WriteIni(section, keyBase + QStringLiteral("_"), checksums, iniPath);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error saving layout for ") + keyBase, QString(), QString(), QString(), e);
    }
}

void RestoreGridLayout(LayoutGrid& grid, const QString& iniPath, const QString& section, const QString& keyBase) {
    QString checksums = ReadIni(section, keyBase + QStringLiteral("_"), QString(), iniPath);
    QString widths = ReadIni(section, keyBase + QStringLiteral("_W"), QString(), iniPath);
    QString orders = ReadIni(section, keyBase + QStringLiteral("_O"), QString(), iniPath);
    QString visibles = ReadIni(section, keyBase + QStringLiteral("_V"), QString(), iniPath);
    if (checksums.isEmpty() || widths.isEmpty() || orders.isEmpty() || visibles.isEmpty()) return;

    // The three checksums must agree with the three lists; a checksum text that cannot be cut in three
    // does not agree either.
    const auto checksumSeparator = FirstSeparator(checksums, 0, QStringLiteral("-"));
    if (!checksumSeparator) return;
    // "-5;-30000;2" is cut at its two ";". A text that starts with "FF" makes "F" the separator at
    // position 0, so the first part is empty and never equals a checksum.
    const qsizetype first = checksums.indexOf(*checksumSeparator);
    const qsizetype second = checksums.indexOf(*checksumSeparator, first + 1);
    if (second < 0 || checksums.left(first) != LayoutChecksum(orders) ||
        checksums.mid(first + 1, second - first - 1) != LayoutChecksum(widths) ||
        checksums.mid(second + 1) != LayoutChecksum(visibles))
        return;
    // The visibility list holds just digits and "-" besides its separator, so the separator is
    // looked up there and then used for all three lists.
    const auto separator = FirstSeparator(visibles, 0, QStringLiteral("-"));
    if (!separator) return;

    try {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            // Taken even when it is not applied, or the later columns would get their neighbour's
            // visibility. The width tested next is the grid's current one, before the stored width
            // replaces it.
            const QString visible = TakeEntry(visibles, *separator);
            // A column the user has shrunk to nothing keeps its visibility.
            if (grid.ColumnWidth(column) > 0) grid.SetColumnVisible(column, vb::CBool(QVariant(visible)));
            grid.SetColumnWidth(column, float(vb::CDbl(QVariant(TakeEntry(widths, *separator)))));
            grid.SetColumnOrder(column, vb::CInt(QVariant(TakeEntry(orders, *separator))));
        }
        grid.Refresh();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error restoring layout for ") + keyBase, QString(), QString(), QString(), e);
    }
}

void SaveGridLayout(controls::Grid& grid, const QString& iniPath, const QString& section, const QString& keyBase) {
    SaveGridLayout(BoundGridColumns(grid), iniPath, section, keyBase);
}

void RestoreGridLayout(controls::Grid& grid, const QString& iniPath, const QString& section, const QString& keyBase) {
    // Needs a named adapter, since the general overload takes a non-const reference, which a
    // temporary cannot bind to.
    BoundGridColumns columns(grid);
    RestoreGridLayout(columns, iniPath, section, keyBase);
}

} // namespace strovel

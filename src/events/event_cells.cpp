// The event grid's columns, its two-line headers and code colours, and the composed cells.
#include "events/event_sort.h"
#include "events/frmevents.h"
#include "platform/vb.h"
#include "shell/time_bar.h"
#include "users/list_grid.h"

#include <QStringList>
#include <array>

namespace strovel {

using namespace vb;

namespace {

// One row of kColumns. SetUpGrid adds the column with its caption first and later swaps in the
// header, but just for the columns named in kHeaderOrder, so a header text on another row has no
// effect until its number is added there.
struct EventColumn {
    const char* caption;
    const char* field;  // empty: composed by the window
    const char* header; // the two-line header set at load, empty to keep the caption
};

// The position in this table is the column number used throughout: ComposedParts, kHeaderOrder,
// SetEventColumnColors, the Yes/No formats in SetUpGrid and the sort keys in event_sort.cpp all
// refer to it. Inserting or moving a row means renumbering all of them. The array's size is fixed
// by kEventColumns, and a list that is too short still compiles, leaving null texts at the end.
const std::array<EventColumn, kEventColumns> kColumns = {{
    {"Event #", "Event Number", ""},
    {"VT Roll", "", ""},
    {"Scene", "", "Scene\nTake"},
    {"Production Date", "Production Date", ""},
    {"Video", "", "Video In\nVideo Out"},
    {"Lab Roll", "Lab Roll", ""},
    {"Camera Roll", "Camera Roll", ""},
    {"KeyKode", "", "KeyKode In\nKeyKode Out"},
    {"KK Perf", "", "KK Perf In\nKK Perf Out"},
    {"Sound Roll", "Sound Roll", ""},
    {"Audio", "", "Audio In\nAudio Out"},
    {"Daily Roll", "Daily Roll", ""},
    {"Ink", "", "Ink In\nInk Out"},
    {"Ink Perf", "", "Ink Perf In\nInk Perf Out"},
    {"Film Rate/Gauge", "", "Film Rate\nFilm Gauge"},
    {"Slate", "Slate", ""},
    {"Scene Description", "Scene Description", ""},
    {"Video Duration", "Video Duration", ""},
    {"Footage", "Footage", ""},
    {"Comments", "Comments", ""},
    {"Print Date", "Print Date", ""},
    {"Load", "Load", ""},
    {"Loaded", "Loaded", ""},
    {"ABS Frames", "", "ABS Frames In\nABS Frames Out"},
    {"Video Frames", "Video Frames", ""},
    {"Pulldown", "", "Pulldown In\nPulldown Out"},
    {"Audio TC Drop", "Audio TC Drop", ""},
    {"Video TC Drop", "Video TC Drop", ""},
    {"ID ", "Event ID", ""},
    {"Tag", "Tag", ""},
    {"Video UB", "Video UB In", ""},
    {"Audio UB", "Audio UB In", ""},
    {"Audio Tracks", "Audio Tracks", ""},
    {"CDL Slope - Red", "Red Slope", ""},
    {"CDL Slope - Green", "Green Slope", ""},
    {"CDL Slope - Blue", "Blue Slope", ""},
    {"CDL Offset - Red", "Red Offset", ""},
    {"CDL Offset - Green", "Green Offset", ""},
    {"CDL Offset - Blue", "Blue Offset", ""},
    {"CDL Power - Red", "Red Power", ""},
    {"CDL Power - Green", "Green Power", ""},
    {"CDL Power - Blue", "Blue Power", ""},
    {"CDL Saturation", "Saturation", ""},
}};

// The parts of a composed cell, in order: field names, and the separators " " and "\n" as they stand.
const QStringList& ComposedParts(int col) {
    static const QStringList none;
    // Built once, on the first call. Columns without an entry keep an empty list, which
    // ComposedCell takes to mean that the cell is not composed. Column 1 has no entry either,
    // because ComposedCell handles it on its own.
    static const std::array<QStringList, kEventColumns> parts = [] {
        std::array<QStringList, kEventColumns> p;
        p[2] = {"Scene", "\n", "Take"};
        p[4] = {"Video TC In", "\n", "Video TC Out"};
        p[7] = {"KeyKode In Prefix", " ", "KeyKode In", "\n", "KeyKode Out Prefix", " ", "KeyKode out"};
        p[8] = {"Perf In", "\n", "Perf Out"};
        p[10] = {"audio tc In", "\n", "audio tc out"};
        p[12] = {"Ink Prefix In", " ", "Ink In", "\n", "Ink Prefix Out", " ", "Ink out"};
        p[13] = {"Ink Perf In", "\n", "Ink Perf Out"};
        p[14] = {"Film Rate", "\n", "Film Gauge"};
        p[23] = {"ABS Frames In", "\n", "ABS Frames Out"};
        p[25] = {"Pulldown In", "\n", "Pulldown Out"};
        return p;
    }();
    return col >= 0 && col < kEventColumns ? parts[col] : none;
}

// The order in which the headers are set at load.
constexpr std::array<int, 10> kHeaderOrder = {4, 7, 10, 12, 2, 25, 8, 13, 23, 14};

} // namespace

void frmEvents::SetUpGrid() {
    tdgEvents.SetDataSource(&dbEvents);
    // VT Roll is named by hand because column 1 has neither a field in kColumns nor parts in
    // ComposedParts. The loop adds the remaining composed names and leaves out the separators,
    // which are not fields. ComposedCell later looks these names up with FieldIndex, and a name it
    // can't find blanks the cell.
    QStringList composed = {QStringLiteral("VT Roll")};
    for (int col = 0; col < kEventColumns; ++col)
        for (const QString& part : ComposedParts(col))
            if (part != QLatin1String(" ") && part != QLatin1String("\n")) composed << part;
    dbEvents.ShowFields(this, composed);
    for (const EventColumn& c : kColumns)
        tdgEvents.AddColumn(QString::fromLatin1(c.caption), QString::fromLatin1(c.field));
    // Columns 26 and 27 are the two TC Drop flags. They are addressed by number, so this has to
    // follow the loop that adds the columns.
    tdgEvents.Columns(26).SetNumberFormat(QStringLiteral("Yes/No"));
    tdgEvents.Columns(27).SetNumberFormat(QStringLiteral("Yes/No"));
    tdgEvents.SetAllowUpdate(false);
    ApplyColumnSizingRule(tdgEvents);
    // The two-line headers replace the captions given to AddColumn. This comes before
    // FitColumnsToCaptions, so that the fitting sees the final captions.
    for (int col : kHeaderOrder)
        tdgEvents.Columns(col).SetCaption(QString::fromLatin1(kColumns[col].header));
    FitColumnsToCaptions(tdgEvents);
}

void frmEvents::SetEventColumnColors() {
    const std::array<std::pair<int, int32_t>, 4> colours = {
        {{4, glColorVideoTC}, {10, glColorAudioTC}, {7, glColorKeyKode}, {12, glColorInk}}};
    // Each column has its own try, so a colour that can't be set leaves that column as it was and
    // the others still get theirs.
    for (const auto& [col, colour] : colours) {
        try {
            tdgEvents.Columns(col).SetForeColor(controls::OleColor(colour));
        } catch (const std::exception&) {
        }
    }
}

// Supplies the text of a cell that has no single field behind it. For a column that is not
// composed, value is left untouched; a missing row or field, or an exception while reading, gives
// an empty QVariant.
void frmEvents::ComposedCell(dao::Bookmark bookmark, int col, QVariant& value) {
    try {
        rsEventList.SetBookmark(bookmark);
    } catch (const std::exception&) {
    }
    try {
        // rsEventList's current row, read with the rows around it as the grid reads them: the composed fields
        // are among the fields the grid's data control reads.
        // A row that is gone shows nothing.
        const QVariantList row = dbEvents.ShownValues(dbEvents.RowOf(rsEventList.GetBookmark()));
        bool gone = row.isEmpty();
        // Once a field is missing, gone stays true and later lookups return nothing, so the whole
        // cell is blanked at the end instead of showing half its text.
        auto field = [&](const QString& name) {
            const int at = dbEvents.FieldIndex(name);
            gone = gone || at < 0 || at >= row.size();
            return gone ? QVariant() : row[at];
        };
        // This must come before the parts lookup: ComposedParts(1) is empty, and the early return
        // below would leave the VT Roll cell unset.
        if (col == 1) {
            const QString roll = field(QStringLiteral("VT Roll")).toString().trimmed();
            value = gone ? QVariant() : QVariant(roll);
            return;
        }
        const QStringList& parts = ComposedParts(col);
        if (parts.isEmpty()) return;
        QString text;
        for (const QString& part : parts) {
            if (part == QLatin1String(" ") || part == QLatin1String("\n")) {
                text += part;
                continue;
            }
            const QVariant v = field(part);
            // A null field adds nothing, but the separators stay, so each half keeps its line.
            // Scene "12" with a null Take gives "12\n", and a null Scene with Take "3" gives
            // "\n3".
            if (!v.isNull()) text += v.toString();
        }
        value = gone ? QVariant() : QVariant(text);
    } catch (const std::exception&) {
        value = QVariant();
    }
}

} // namespace strovel

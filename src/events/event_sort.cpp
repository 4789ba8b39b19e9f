/*
 * Turns a grid column and a direction into ORDER BY text, and reads a stored column and direction
 * back from INI text. The sort text is put together from a fixed table of one or two field names
 * per column, with a fallback for numbers outside it. The two INI readers turn a failed conversion
 * into an empty optional, so a bad setting reaches the caller as "no value" and not as an
 * exception. Nothing here keeps state beyond the constant table.
 */
#include "events/event_sort.h"

#include "platform/vb.h"

#include <QStringList>
#include <exception>

namespace strovel {

using namespace vb;

namespace {
// The sort keys of columns 0 to 29.
const QStringList& SortKeys(int column) {
    // An entry's position is its column number in kColumns, and the number of entries must equal
    // kSortableEventColumns, because the range check below relies on that constant and not on the
    // list's size.
    static const QList<QStringList> keys = {{"Event Number"},
                                            {"VT Roll", "Event Number"},
                                            {"Scene", "Take"},
                                            {"Production Date"},
                                            {"Video TC In"},
                                            {"Lab Roll"},
                                            {"Camera Roll"},
                                            {"KeyKode In Prefix", "KeyKode In"},
                                            {"Perf In"},
                                            {"Sound Roll"},
                                            {"Audio TC In"},
                                            {"Daily Roll"},
                                            {"Ink Prefix In", "Ink In"},
                                            {"Ink Perf In"},
                                            {"Film Rate"},
                                            {"Slate"},
                                            {"Scene Description"},
                                            {"Video Duration"},
                                            {"Footage"},
                                            {"Comments"},
                                            {"Print Date"},
                                            {"Load"},
                                            {"Loaded"},
                                            {"ABS Frames In"},
                                            {"Video Frames"},
                                            {"Pulldown In"},
                                            {"Audio TC Drop"},
                                            {"Video TC Drop"},
                                            {"Event ID"},
                                            {"Tag"}};
    // Numbers such as -1 or 35 fall back to entry 1, VT Roll and then Event Number.
    return keys[column >= 0 && column < kSortableEventColumns ? column : 1];
}
} // namespace

QString EventSortText(int column, bool ascending) {
    const QString suffix = ascending ? QString() : QStringLiteral(" DESC");
    const QStringList& keys = SortKeys(column);
    // Column 3 descending, for example, gives "[Production Date] DESC".
    if (keys.size() == 1) return '[' + keys[0] + ']' + suffix;
    // Two keys: a blank after the first name, except for the roll sort, whose text reports already use.
    const bool rollSort = keys[0] == QLatin1String("VT Roll");
    // The suffix is repeated because DESC applies to one key only. Column 1 descending gives "[VT
    // Roll] DESC,[Event Number] DESC", and column 7 ascending gives "[KeyKode In Prefix] ,[KeyKode
    // In]".
    return '[' + keys[0] + ']' + (rollSort ? QString() : QStringLiteral(" ")) + suffix + ",[" + keys[1] + ']' + suffix;
}

// "7abc" gives 7 and "2.5" gives 2, while "40000" overflows CInt and gives nothing. The grid's
// range is not checked: "40" passes, and EventSortText then sorts it as column 1.
std::optional<int16_t> SortColumnFromIni(const QString& text) {
    try {
        return CInt(Val(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<bool> TruthFromIni(const QString& text) {
    try {
        return CBool(QVariant(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace strovel

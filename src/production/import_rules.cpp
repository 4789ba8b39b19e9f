/*
 * Turns one row of file columns into the fixed-order texts of a daily row. BuildRollRecord drives
 * the rest: it fetches each mapped column, cuts it by its entry in kCuts, rewrites the date as ISO
 * text, splits a joined scene and take, then trims. The steps depend on that order, since date and
 * scene must reach their own rules uncut. The tables share one index, so they have to be changed
 * together.
 */
#include "production/import_rules.h"

#include <QRegularExpression>

namespace strovel {

const std::array<const char*, kImportFieldCount> kImportFields{
    "Event Number", "Daily Roll", "Lab Roll",          "Camera Roll", "Sound Roll",     "Production Date",
    "Scene",        "Take",       "Slate",             "Scene Description", "Comment", "Capture In Ink",
    "Capture Out Ink", "Audio Tracks"};

// Only the position in this list reaches ImportDate, which takes any separator and either year
// length whichever layout is chosen. New entries must keep the alternating pairs that DayFirst
// counts on.
const std::array<const char*, 12> kImportDateLayouts{"mm/dd/yy", "mm/dd/ccyy", "dd/mm/yy", "dd/mm/ccyy",
                                                      "mm-dd-yy", "mm-dd-ccyy", "dd-mm-yy", "dd-mm-ccyy",
                                                      "mm*dd*yy", "mm*dd*ccyy", "dd*mm*yy", "dd*mm*ccyy"};

namespace {

// How a value is cut before the date and scene rules: keep its last or first n characters, or all.
struct Cut {
    enum Side { Whole, First, Last } side;
    int length;
};
// In the order of kImportFields. Scene stays whole because it may still hold the take, and the
// take is shortened only after the split.
const std::array<Cut, kImportFieldCount> kCuts{{{Cut::Last, 8},
                                                {Cut::Last, 8},
                                                {Cut::Last, 8},
                                                {Cut::Last, 8},
                                                {Cut::Last, 8},
                                                {Cut::Whole, 0},
                                                {Cut::Whole, 0},
                                                {Cut::Whole, 0},
                                                {Cut::Last, 8},
                                                {Cut::First, 50},
                                                {Cut::First, 255},
                                                {Cut::Last, 7},
                                                {Cut::Last, 7},
                                                {Cut::Last, 4}}};

QString Cutting(const QString& value, Cut cut) {
    switch (cut.side) {
    case Cut::First:
        return value.left(cut.length);
    case Cut::Last:
        return value.right(cut.length);
    case Cut::Whole:
        break;
    }
    return value;
}

// The day-first layouts of the date list.
bool DayFirst(int layout) {
    // Layouts come in pairs, month first then day first: positions 2 and 3 give 1, 6 and 7 give 3,
    // both odd; 4 and 5 give 2, even.
    return (layout / 2) % 2 == 1;
}

} // namespace

bool ImportKeepsEnd(int k) {
    return k >= 0 && k < kImportFieldCount && kCuts[size_t(k)].side == Cut::Last;
}

QStringList SceneTakeJoinEntries(ImportKind kind) {
    if (kind == ImportKind::Deva)
        return {QStringLiteral("None"), QStringLiteral("6 / 2"), QStringLiteral("5 / 3"), QStringLiteral("4 / 4")};
    return {QStringLiteral("None"), QStringLiteral("Space(_)"), QStringLiteral("Slash(/)"), QStringLiteral("Hyphen(-)")};
}

QString StripLeadingZeros(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype zeros = 0;
    // Stopping one short of the end turns "000" into "0" and leaves an empty text empty.
    while (zeros + 1 < trimmed.size() && trimmed[zeros] == u'0')
        ++zeros;
    return trimmed.mid(zeros);
}

void SplitSceneTake(ImportKind kind, int joinIndex, QString& scene, QString& take) {
    // Beyond skipping "None", this keeps the index inside the four entries for at().
    if (joinIndex <= 0 || joinIndex > 3) return;
    const QString entry = SceneTakeJoinEntries(kind).at(joinIndex);
    const QString whole = scene;
    if (kind == ImportKind::Deva) {
        // The scene is the first n characters, the take whatever follows; both lose leading zeros.
        const int n = entry.left(1).toInt();
        // With "6 / 2", "00012A03" gives scene "12A" and take "3".
        take = StripLeadingZeros(whole.mid(n));
        scene = StripLeadingZeros(whole.left(n));
        return;
    }
    // The separator is the character between the entry's parentheses.
    const QChar separator = entry.at(entry.indexOf(u'(') + 1);
    const qsizetype at = whole.indexOf(separator);
    // Without a separator both texts stay as they were, so a take mapped from its own column
    // survives.
    if (at < 0) return;
    take = whole.mid(at + 1);
    scene = whole.left(at);
}

QVariant ImportDate(const QString& value, int layout) {
    static const QRegularExpression separated(QStringLiteral(R"(^(\d{1,2})[^\d](\d{1,2})[^\d](\d{4}|\d{2})$)"));
    static const QRegularExpression packed(QStringLiteral(R"(^(\d{2})(\d{2})(\d{4}|\d{2})$)"));
    const QString w = value.trimmed();
    QRegularExpressionMatch m = separated.match(w);
    if (!m.hasMatch()) m = packed.match(w);
    if (!m.hasMatch()) return QVariant();
    int first = m.captured(1).toInt();
    int second = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // Only a two-digit year is widened: 29 becomes 2029 and 30 becomes 1930.
    if (m.capturedLength(3) == 2) year += year < 30 ? 2000 : 1900;
    // From here first is the month: "15/03/24" in layout 2 becomes month 3, day 15. An impossible
    // date such as month 13 then ends as Null.
    if (DayFirst(layout)) std::swap(first, second);
    const QDate date(year, first, second);
    return date.isValid() ? QVariant(date) : QVariant();
}

RollRecord BuildRollRecord(const QStringList& fields, const ImportMapping& m) {
    RollRecord record;
    // Columns count from 1; entry 0 or a column the row lacks yields an empty text.
    const auto column = [&fields](int n) { return n >= 1 && n <= fields.size() ? fields.at(n - 1) : QString(); };
    for (int k = 0; k < kImportFieldCount; ++k) {
        const bool audio = k == kImportAudioTracks;
        // The entries array has no slot for Audio Tracks, so that index must not reach it.
        const int entry = audio ? m.audioEntry : m.entries[size_t(k)];
        QString value = audio ? (m.audioColumn > 0 ? column(m.audioColumn) : m.audioText) : column(entry);
        // A Deva log's third column, the user bits, is written with colons between its pairs.
        if (m.kind == ImportKind::Deva && entry == 3) value.remove(u':');
        // The colons have to be gone by now: "01:02:03:04" keeps all eight digits as "01020304",
        // where cutting first would lose the first pair.
        record[size_t(k)] = Cutting(value, kCuts[size_t(k)]);
    }
    if (!record[kImportDate].isEmpty()) {
        const QVariant date = ImportDate(record[kImportDate], m.dateLayout);
        record[kImportDate] = date.isNull() ? QString() : date.toDate().toString(Qt::ISODate);
    }
    if (m.joinIndex >= 0) SplitSceneTake(m.kind, m.joinIndex, record[kImportScene], record[kImportTake]);
    // Blanks go when the value is written; the take keeps four characters.
    for (int k = 0; k < kImportFieldCount; ++k)
        if (k != kImportDate) record[size_t(k)] = record[size_t(k)].trimmed();
    // Cutting after the trim keeps leading blanks from using up the four places.
    record[kImportTake] = record[kImportTake].left(4);
    return record;
}

} // namespace strovel

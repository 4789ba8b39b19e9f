/*
 * Holds the rules for the head offset tables: which video standards and film gauges a table lists,
 * when it is read only, how rows for a new setup come about and which results may be stored. The
 * hardware ID and table select the standards, and these feed the two queries on [Head Offsets],
 * with setup and standard bound as parameters. CreateSetupRows uses such a query to see whether
 * copying from the current setup was enough. Results pass through two separate tests:
 * OffsetToStore decides whether there is a value at all, OffsetRefusal whether it lies in range.
 */
#include "headoffset/offset_table_rules.h"

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devices/frmtelecine.h"
#include "devices/telecine_rows.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"

#include <cmath>
#include <utility>
#include <vector>

namespace strovel::headoffset {

namespace {

// These texts are compared with the [Video Standard] column, so they must equal the stored values
// exactly; UnitStandard repeats them as literals.
const QStringList kSDStandards{QStringLiteral("525i/60"), QStringLiteral("625i/50")};
const QStringList kHDStandards{QStringLiteral("1080p/24"), QStringLiteral("1080i/60"), QStringLiteral("1080i/50"),
                               QStringLiteral("720p/60")};

// Hardware IDs of the two HD-capable families.
constexpr int kHD256 = 256;
constexpr int kHD16640 = 16640;
constexpr int kSD1024 = 1024;
// The two kBoth IDs work with SD and HD: FamilyStandards picks one list by resolution, while
// UnitStandard looks through the flags of both.
constexpr int kBoth1280 = 1280;
constexpr int kBoth17664 = 17664;

} // namespace

OffsetTable FilmTCTable(FilmTCKind kind) {
    return kind == FilmTCKind::ARRI ? OffsetTable::ARRI : OffsetTable::Matrix;
}

// Reverses FilmTCTable for the two film tables. KeyKode has no kind and comes out as ARRI, so
// callers deal with KeyKode first.
FilmTCKind TableKind(OffsetTable table) {
    return table == OffsetTable::Matrix ? FilmTCKind::Matrix : FilmTCKind::ARRI;
}

OffsetTableTexts TableTexts(OffsetTable table) {
    switch (table) {
    case OffsetTable::KeyKode:
        return {QStringLiteral("KeyKode Head Offsets"), QStringLiteral("KeyKode Offset"),
                QStringLiteral("KeyKode Offset")};
    case OffsetTable::ARRI:
        return {QStringLiteral("ARRI TC Head Offsets"), QStringLiteral("ARRI TC Offset"),
                QStringLiteral("ARRI Offset")};
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case OffsetTable::Matrix:
        break;
    }
    // The Matrix offsets keep the column name they were first stored under.
    return {QStringLiteral("Matrix TC Head Offsets"), QStringLiteral("Matrix TC Offset"),
            QStringLiteral("AATON Offset")};
}

// Lists every standard the hardware can have rows for, whereas UnitStandard names the one in use.
// `hdResolution` matters only for the kBoth IDs.
QStringList FamilyStandards(OffsetTable table, int hardwareID, bool hdResolution) {
    if (hardwareID == kHardwareID4096) return {QStringLiteral("NTSC"), QStringLiteral("PAL")};
    if (hardwareID == kSD1024) return kSDStandards;
    if (hardwareID == kBoth1280 || hardwareID == kBoth17664) return hdResolution ? kHDStandards : kSDStandards;
    if (hardwareID == kHD256) return kHDStandards;
    // The film time-code table does not know the second HD model.
    if (hardwareID == kHD16640 && table == OffsetTable::KeyKode) return kHDStandards;
    // FirstSelection answers an empty list by dropping its whole filter, the telecine setup
    // included.
    return {};
}

VideoFlags VideoFlags::Current() {
    // Filled by position, so the order here must follow the member declarations: 1080p24 stands
    // before the two interlaced standards, unlike in UnitStandard.
    return {gbVideo525, gbVideo625, gbVideo1080p24, gbVideo1080i60, gbVideo1080i50, gbVideo720p60};
}

// The first flag set in the list wins, so the order is a priority. On a kBoth unit with both 625
// and 1080p24 set, the answer is "625i/50". An unknown ID or no flag set gives an empty string,
// which FinalSelection takes as no filter on the standard.
QString UnitStandard(OffsetTable table, int hardwareID, const VideoFlags& f) {
    std::vector<std::pair<bool, const char*>> order;
    if (hardwareID == kHardwareID4096)
        order = {{f.v525, "NTSC"}, {f.v625, "PAL"}};
    else if (hardwareID == kHD256 || (hardwareID == kHD16640 && table == OffsetTable::KeyKode))
        order = {{f.v1080i60, "1080i/60"}, {f.v1080i50, "1080i/50"}, {f.v1080p24, "1080p/24"}, {f.v720p60, "720p/60"}};
    else if (hardwareID == kSD1024)
        order = {{f.v525, "525i/60"}, {f.v625, "625i/50"}};
    else if (hardwareID == kBoth1280 || hardwareID == kBoth17664)
        order = {{f.v525, "525i/60"},       {f.v625, "625i/50"},       {f.v1080i60, "1080i/60"},
                 {f.v1080i50, "1080i/50"}, {f.v1080p24, "1080p/24"}, {f.v720p60, "720p/60"}};
    for (const auto& [set, standard] : order)
        if (set) return QString::fromLatin1(standard);
    return QString();
}

GaugeOptions GaugeOptions::Encoder() {
    // Positional as well, with the 2-perf option last.
    return {ga3PerfOption[0], ga8PerfOption[0], ga65mmOption[0], ga2PerfOption[0]};
}

// Placeholders and parameters must stay in step: the setup comes first, then one value for each
// standard. Two standards give "([Video Standard] = ? OR [Video Standard] = ?)" and three
// parameters. The brackets keep the OR terms from escaping the telecine condition.
BoundSql FirstSelection(const QString& setup, const QStringList& standards) {
    if (standards.isEmpty()) return {QStringLiteral("SELECT * FROM [Head Offsets]"), {}};
    BoundSql s{QStringLiteral("SELECT * FROM [Head Offsets] WHERE [Telecine] = ? AND ("), {setup}};
    for (int i = 0; i < standards.size(); ++i) {
        s.sql += (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("[Video Standard] = ?");
        s.params << standards[i];
    }
    s.sql += QStringLiteral(") ORDER BY [Film Gauge]");
    return s;
}

BoundSql FinalSelection(OffsetTable table, const QString& setup, const QString& standard, const GaugeOptions& o) {
    BoundSql s{QStringLiteral("SELECT * FROM [Head Offsets] WHERE (([Telecine] = ?)"), {setup}};
    if (!standard.isEmpty()) {
        s.sql += QStringLiteral(" AND ([Video Standard] = ?)");
        s.params << standard;
    }
    // The gauges each table leaves out; the KeyKode table lists a gauge whose option the Encoder has.
    std::vector<std::pair<bool, const char*>> excluded;
    // True means the gauge is left out, hence the negated options. The film time-code tables
    // exclude most of these gauges whatever the Encoder offers; only Matrix lets the 3-perf option
    // decide.
    if (table == OffsetTable::KeyKode)
        excluded = {{!o.threePerf, "FG353P"}, {!o.eightPerf, "FG358P"}, {!o.mm65, "FG6*"}, {!o.twoPerf, "FG352P"}};
    else if (table == OffsetTable::ARRI)
        excluded = {{true, "FG353P"}, {true, "FG358P"}, {true, "FG6*"}, {true, "FG352P"}};
    else
        excluded = {{!o.threePerf, "FG353P"}, {true, "FG354R"}, {true, "FG358P"}, {true, "FG6*"}, {true, "FG352P"}};
    // The patterns are literals from this function, so they go into the text directly. "FG6*"
    // covers each gauge that begins with FG6; a pattern without a star matches just that one
    // gauge.
    for (const auto& [out, pattern] : excluded)
        if (out) s.sql += QStringLiteral(" AND NOT ([Film Gauge] LIKE '%1')").arg(QLatin1String(pattern));
    // Rows at this film rate are hidden in all three tables.
    s.sql += QStringLiteral(" AND ([Film Rate] <> 'FR24P')) ORDER BY [Film Gauge], [Film Rate]");
    return s;
}

// The most basic obstacle is reported first: without communication the remaining facts say little.
// The configuration panel counts for KeyKode only. No value means that none of these reasons makes
// the table read only.
std::optional<QString> ReadOnlyWarning(OffsetTable table, const LinkFacts& facts) {
    const QString tail = QStringLiteral("Head Offsets will be Read Only.");
    const bool keyKode = table == OffsetTable::KeyKode;
    if (facts.noComm)
        return keyKode ? QStringLiteral("Strovel is not communicatign with the hardware\nand cannot determine Video "
                                        "Standard.\n") + tail
                       : QStringLiteral("Strovel is not communication with the Encoder\nand cannot determine Video "
                                        "Standard.\n") + tail;
    if (keyKode && facts.configPanelRed) return QStringLiteral("Device configuration has not be initialized.\n") + tail;
    if (!facts.anyStandard)
        return (keyKode ? QStringLiteral("Video Input Missing.\n") : QStringLiteral("Video Reference to Encoder Missing.\n")) +
               tail;
    return std::nullopt;
}

bool SelectionEmpty(const BoundSql& selection) {
    dao::Recordset rows = gdbUser.OpenRecordset(selection.sql, dao::dbOpenSnapshot, dao::dbReadOnly, selection.params);
    // A freshly opened recordset stands at its end only when it has no rows. The answer is kept
    // before Close, after which the recordset can no longer be asked.
    const bool empty = rows.Eof();
    rows.Close();
    return empty;
}

// `firstSelection` has to be the query for this same setup, since it decides whether the first
// copy sufficed. The copy from a null source follows when there is no current setup, or when its
// rows left the selection empty.
void CreateSetupRows(const QString& setup, const BoundSql& firstSelection) {
    DeleteUnnamedHeadOffsets();
    const QVariant current = ListCurrentTelecineSetup();
    if (!current.isNull()) {
        CopyHeadOffsets(current, setup, HeadOffsetFilter::MissingRows);
        if (!SelectionEmpty(firstSelection)) return;
    }
    CopyHeadOffsets(QVariant(), setup, HeadOffsetFilter::MissingRows);
}

std::optional<double> OffsetToStore(OffsetTable table, CalibrationUse use, const QString& result) {
    bool number = false;
    const double value = result.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value)) return std::nullopt;
    if (table != OffsetTable::KeyKode) {
        // For the film tables -255 means that there is nothing to store; it lies outside -127..127
        // and cannot collide with a real offset.
        if (value == -255) return std::nullopt;
        return value;
    }
    // A learned KeyKode offset of 0 is not stored, while the other uses may store 0. Negative
    // values are dropped in both cases.
    if (use == CalibrationUse::Learn ? value > 0 : value >= 0) return value;
    return std::nullopt;
}

namespace {
// The test is on the rounded value: 127.4 passes a limit of 127 and 127.6 does not. Null, empty or
// other non-numeric values fail, and so does NaN, because its comparisons are false.
bool WholeNumberWithin(const QVariant& value, int minimum, int maximum) {
    bool number = false;
    const double n = value.toString().trimmed().toDouble(&number);
    return number && std::nearbyint(n) >= minimum && std::nearbyint(n) <= maximum;
}
constexpr int kKeyKodeMinimum = 0, kKeyKodeMaximum = 7000;
} // namespace

bool FilmTCOffsetFits(const QVariant& value) {
    return WholeNumberWithin(value, -127, 127);
}

bool KeyKodeOffsetFits(const QVariant& value) {
    return WholeNumberWithin(value, kKeyKodeMinimum, kKeyKodeMaximum);
}

// No value means the offset is accepted; otherwise the text is the message for the user. The
// KeyKode message takes its limits from the constants used in the check, while the film message
// spells them out and must be changed together with FilmTCOffsetFits.
std::optional<QString> OffsetRefusal(OffsetTable table, const QVariant& value) {
    if (table == OffsetTable::KeyKode) {
        if (KeyKodeOffsetFits(value)) return std::nullopt;
        return QStringLiteral("The KeyKode head offset must be a whole number from %1 to %2.")
            .arg(kKeyKodeMinimum)
            .arg(kKeyKodeMaximum);
    }
    if (FilmTCOffsetFits(value)) return std::nullopt;
    return QStringLiteral("The ") + FilmTCKindName(TableKind(table)) +
           QStringLiteral(" TC head offset must be a whole number from -127 to 127.");
}

// `verb` must be a bare infinitive, as it follows "before you can": "learn" gives "before you can
// learn the ... TC head offset".
QString KeyKodeFirstMessage(const QString& verb, const QString& gauge, const QString& rate, FilmTCKind kind) {
    return QStringLiteral("You must learn the KeyKode Head Offset for ") + gauge + QStringLiteral(" at ") + rate +
           QStringLiteral(" before you can ") + verb + QStringLiteral(" the ") + FilmTCKindName(kind) +
           QStringLiteral(" TC head offset");
}

} // namespace strovel::headoffset

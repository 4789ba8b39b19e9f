/*
 * Holds the Daily Roll rules that can be worked out without a window, as plain functions of their
 * arguments and, for the sort order, the user INI. A remembered column and direction go from
 * ReadDailySortOrder to DailySortClause, which relies on the position of each entry in
 * kDailyColumns. The other functions turn a record's fields, a typed answer or a set of ticks into
 * the values that the daily windows send or store.
 */
#include "production/daily_rules.h"

#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/vb.h"

namespace strovel {

// The case numbers in DailySortClause are positions in this table, so inserting or moving an entry
// means changing them too.
const std::array<DailyColumn, 18> kDailyColumns{{{"ID", "ID"},
                                                 {"Seq. #", "Event Number"},
                                                 {"Action", "Action"},
                                                 {"Done", "Done"},
                                                 {"Daily Roll", "Daily Roll"},
                                                 {"Lab Roll", "Lab Roll"},
                                                 {"Camera Roll", "Camera Roll"},
                                                 {"Sound Roll", "Sound Roll"},
                                                 {"Scene", "Scene"},
                                                 {"Take", "Take"},
                                                 {"Camera", "Camera"},
                                                 {"Slate", "Slate"},
                                                 {"Scene Description", "Scene Description"},
                                                 {"Production Date", "Production Date"},
                                                 {"Capture Ink In", "Capture In Ink"},
                                                 {"Capture Ink Out", "Capture Out Ink"},
                                                 {"Comment", "Comment"},
                                                 {"Audio Tracks", "Audio Tracks"}}};

const std::array<const char*, 3> kDailyActions{"Use", "Skip", "Circle"};

// Builds the clause from bracketed field names, repeating DESC on each term because SQL applies a
// direction to one term only. Column 2 descending gives "[Action] DESC,[Event Number] DESC";
// column 8 ascending gives "[Scene] ,[Take],[Camera]".
QString DailySortClause(int column, bool ascending) {
    const QString suffix = ascending ? QString() : QStringLiteral(" DESC");
    // The Scene term carries a blank before its suffix.
    auto terms = [&](std::initializer_list<const char*> names) {
        QString clause;
        for (const char* name : names) {
            if (!clause.isEmpty()) clause += ',';
            clause += '[' + QLatin1String(name) + ']';
            if (QLatin1String(name) == QLatin1String("Scene")) clause += ' ';
            clause += suffix;
        }
        return clause;
    };
    // Columns whose values repeat across many records get further terms to settle ties; Scene and
    // Take share one order.
    switch (column) {
    case 2:
        return terms({"Action", "Event Number"});
    case 3:
        return terms({"Done", "Event Number"});
    case 8:
    case 9:
        return terms({"Scene", "Take", "Camera"});
    case 10:
        return terms({"Camera", "Scene", "Take"});
    default:
        if (column < 0 || column >= int(kDailyColumns.size())) return QString();
        return terms({kDailyColumns[size_t(column)].field});
    }
}

// The two settings are read in separate try blocks, so a bad column does not stop the direction
// from being read. The column's range is not checked here; DailySortClause answers an unknown one
// with an empty clause.
void ReadDailySortOrder(const QString& userIni, int& column, bool& ascending) {
    const QString section = QStringLiteral("Desktop");
    try {
        column =
            vb::CInt(QVariant(ReadIni(section, QStringLiteral("DailySortOrderColumn"), QStringLiteral("0"), userIni)));
    } catch (const std::exception&) {
    }
    try {
        ascending = vb::CBool(
            QVariant(ReadIni(section, QStringLiteral("DailySortOrderAscending"), QStringLiteral("True"), userIni)));
    } catch (const std::exception&) {
    }
}

std::vector<std::pair<int16_t, QString>> DailyWindowTexts(const std::function<QVariant(const QString&)>& field,
                                                          const DailyUnitView& unit) {
    auto text = [&](const char* name) { return NzString(field(QLatin1String(name))); };
    const uint16_t id = uint16_t(unit.hardwareId);
    // Each pair of hardware bits has its own camera box, and a box counts only for its own kind of
    // unit. With it ticked, take "3" and camera "A" go to window 10 as "3A".
    const bool withCamera = ((id & 0x500) && unit.encoderCamera) || ((id & 0xA00) && unit.glimmercastCamera);
    std::vector<std::pair<int16_t, QString>> texts{
        {9, text("Scene")},       {10, withCamera ? text("Take") + text("Camera") : text("Take")},
        {6, text("Camera Roll")}, {7, text("Sound Roll")},
        {11, text("Slate")},      {8, text("Lab Roll")},
        {17, text("Daily Roll")}, {13, text("Production Date")},
    };
    // Hardware 4096 gets no text for window 23. For other units the text is cut to 40 characters
    // first and then put in capitals.
    if (unit.hardwareId != 4096)
        texts.emplace_back(23, text(unit.fieldOn ? "Comment" : "Scene Description").left(40).toUpper());
    return texts;
}

// Val gives 0 both for a real zero and for text without a number, so only a plain "0" is accepted
// as zero. "12abc" starts at 12, while "abc" and "0.0" are refused.
std::optional<double> RenumberStartValue(const QString& answer) {
    const QString trimmed = answer.trimmed();
    const double value = vb::Val(trimmed);
    if (value != 0 || trimmed == QLatin1String("0")) return value;
    return std::nullopt;
}

// No ticks give an empty string, which a group update takes as nothing entered.
QString AudioTrackDigits(const std::array<bool, 4>& ticked) {
    QString digits;
    for (int track = 1; track <= 4; ++track)
        if (ticked[size_t(track - 1)]) digits += QChar('0' + track);
    return digits;
}

} // namespace strovel

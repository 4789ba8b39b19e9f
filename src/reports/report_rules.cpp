/*
 * Works out the dialog's target names, video-mode text, event query and copies number from plain
 * arguments, with no state kept between calls. The format's list index picks an extension, which
 * the target rules join to a folder and either a roll id or "*". A "*" stands for the roll id when
 * several rolls go out. ReportEventsSql orders its rows so that FillTempReport meets each roll's
 * events together.
 */
#include "reports/report_rules.h"

#include "foundation/textutil.h"
#include "reports/export_format.h"
#include "platform/vb.h"

#include <cmath>
#include <limits>

namespace strovel {

// The position in this list is the format number that FormatExtension tests, so both must change
// together, along with kExportFormatCount.
QStringList ExportFormatNames() {
    return {QStringLiteral("Tessan FTL Version 1.0"),
            QStringLiteral("Tessan FTL Version 1.1"),
            QStringLiteral("Tessan FTL Version 1.1 with INK numbers"),
            QStringLiteral("Tessan FTL Version 2.0"),
            QStringLiteral("Avid ALE"),
            QStringLiteral("Lightworks ODB"),
            QStringLiteral("TLC FLEx Version 1005"),
            QStringLiteral("TLC FLEx Version 1007")};
}

QString FormatExtension(int format) {
    if (format >= 0 && format <= 3) return QStringLiteral("FTL");
    if (format == 4) return QStringLiteral("ALE");
    if (format == 5) return QStringLiteral("ODB");
    if (format == 6 || format == 7) return QStringLiteral("FLX");
    return QString();
}

namespace {

// "_HD" with the HD box, then "." and the extension (nothing without a format).
QString Suffix(bool hd, const QString& extension) {
    return (hd ? QStringLiteral("_HD") : QString()) + (extension.isEmpty() ? QString() : "." + extension);
}

} // namespace

QString DefaultExportTarget(const QString& storedTarget, const QString& programFolder, int selectedRows,
                            const QString& eventLogRoll, bool hd, int format) {
    // A blank folder falls back to "Projects". The slash before the name is added below, while the
    // other rules join the name directly to what FolderOfPath(target) returns.
    QString folder = FolderOfPath(storedTarget, true);
    if (folder.trimmed().isEmpty()) folder = programFolder + QStringLiteral("/Projects");
    const QString roll = eventLogRoll.trimmed();
    // A roll id that cannot name a file stands as "*", as for several rolls.
    const bool pattern = selectedRows > 1 || roll == QLatin1String("ALL") || !RollIdFitsFileName(roll);
    return folder + "/" + (pattern ? QStringLiteral("*") : roll) + Suffix(hd, FormatExtension(format).toLower());
}

// Keeps only the folder of `target`, so a typed name is replaced. Three rows with the HD box and
// format 5 give the name "*_HD.ODB"; one row with roll 12 gives "12_HD.ODB".
QString RollRuleTarget(const QString& target, int selectedRows, const QString& firstRollId, bool hd, int format) {
    const QString suffix = Suffix(hd, FormatExtension(format));
    if (selectedRows >= 2) return FolderOfPath(target) + QStringLiteral("*") + suffix;
    if (selectedRows == 1) return FolderOfPath(target) + firstRollId.trimmed() + suffix;
    return target;
}

// `warn` is cleared first so that a value from an earlier call cannot linger. With one row and
// roll 12, "*_HD.ALE" becomes "12_HD.ALE". With two rows, "reel.ALE" is replaced by "*.ALE", while
// "reel*.ALE" passes and is left to ExportPattern.
QString TypedTarget(const QString& text, int selectedRows, const QString& firstRollId, int format, bool& warn) {
    warn = false;
    const bool star = text.contains(QLatin1Char('*'));
    if (selectedRows == 1 && star) return QString(text).replace("*", firstRollId.trimmed());
    if (selectedRows >= 2 && !star) {
        warn = true;
        return FolderOfPath(text) + QStringLiteral("*.") + FormatExtension(format);
    }
    return text;
}

// Catches names whose "*" stands elsewhere: "reel*.ALE" for two rolls becomes "*.ALE", or
// "*_HD.ALE" with the HD box. For one roll or none the target is returned unchanged.
QString ExportPattern(const QString& target, int selectedRows, bool hd, int format) {
    const QString name = FileNameOfPath(target);
    if (selectedRows <= 1 || name.startsWith(QLatin1String("*.")) || name.startsWith(QLatin1String("*_HD.")))
        return target;
    return FolderOfPath(target) + (hd ? QStringLiteral("*_HD.") : QStringLiteral("*.")) + FormatExtension(format);
}

bool RollIdFitsFileName(const QString& rollId) { return !rollId.contains(QLatin1Char('/')); }

VideoModeText VideoModeFor(const QString& videoStandard, bool hd, int videoTCRate) {
    const QString standard = ExportVideoStandard(videoStandard); // a fractional rate as its family's whole one
    // Answers for a standard whose text depends on the rate: PAL at 25 gives its text, PAL at 30
    // gives rateOk False and an empty text. The HD results below skip this check, so with the HD
    // box they hold at any time-code rate.
    const auto at = [&](int rate, const char* text) {
        return VideoModeText{true, videoTCRate == rate, videoTCRate == rate ? QString::fromLatin1(text) : QString()};
    };
    if (standard == QLatin1String("NTSC") || standard == QLatin1String("525i/60")) return at(30, "NTSC ");
    if (standard == QLatin1String("PAL") || standard == QLatin1String("625i/50")) return at(25, "PAL  ");
    if (standard == QLatin1String("1080p/24") || standard == QLatin1String("1080i/60"))
        return hd ? VideoModeText{true, true, QStringLiteral("1080 ")} : at(30, "NTSC ");
    if (standard == QLatin1String("1080i/50"))
        return hd ? VideoModeText{true, true, QStringLiteral("1080 ")} : at(25, "PAL  ");
    if (standard == QLatin1String("720p/60"))
        return hd ? VideoModeText{true, true, QStringLiteral("720  ")} : at(30, "NTSC ");
    // An unnamed standard has `known` False but `rateOk` True, so btnOK_Click neither changes its
    // text nor shows the rate message.
    return {};
}

QString ReportEventsSql(const QStringList& rollIds, int listCount, const QString& sortText, QVariantList& params) {
    // The fields the [TEMP_REPORT] passes read (FillTempReport and its tag test), not the whole wide rows.
    const QString select = QStringLiteral("SELECT [Event ID], [VT Roll], [Video TC In], [Video TC Out], "
                                          "[Video Duration], [Video TC Drop], [Comments] FROM Events ");
    QString sql = select;
    // Equal counts stand for "every roll chosen". Otherwise at least one id is needed to follow
    // WHERE; btnOK_Click has turned away an empty selection by then. Two ids out of five give "[VT
    // Roll] = ? OR [VT Roll] = ?", with `params` in the same order.
    if (rollIds.size() != listCount) {
        QStringList conditions;
        for (const QString& id : rollIds) {
            conditions << QStringLiteral("[VT Roll] = ?");
            params << id;
        }
        sql = select + QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" OR "));
    }
    // FillTempReport starts a new total whenever the roll changes, so rows of one roll must stand
    // together. A sort text that names [VT Roll] itself is used alone; any other follows the comma
    // and so must not be empty.
    if (sortText.contains(QLatin1String("[VT Roll]"))) return sql + QStringLiteral(" ORDER BY ") + sortText;
    return sql + QStringLiteral(" ORDER BY [VT Roll],") + sortText;
}

// "2.7" gives 2, and "-1.5" gives -2 because floor rounds downwards. The limits are tested before
// the cast, since converting a double outside int's range is undefined.
int CopiesValue(const QString& text) {
    const double value = std::floor(vb::Val(text));
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace strovel

#pragma once

// The rules of the report and export dialog that need no window: formats and their extensions, the
// target names built from the chosen rolls, the video-mode text of a run and the event query of a
// report run. Paths use "/".

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace strovel {

inline constexpr int kExportFormatCount = 8;
// The export list's texts, by index.
QStringList ExportFormatNames();
// The extension of a format in target names and filters ("FTL", "ALE", "ODB", "FLX"; "" without one).
QString FormatExtension(int format);

// The default export target: the folder of [Export] TargetFilename (else the program folder's
// "Projects"), then "*" for several rolls or the event log on "ALL", else the event log's roll; "_HD"
// with the HD box; the format's extension in lower case.
QString DefaultExportTarget(const QString& storedTarget, const QString& programFolder, int selectedRows,
                            const QString& eventLogRoll, bool hd, int format);

// The roll rule: the target after a change of the rolls, the format or the HD box. With one selected row
// the first selected roll's id names the file, with several "*" does; with none it stays.
QString RollRuleTarget(const QString& target, int selectedRows, const QString& firstRollId, bool hd, int format);

// The typed-target rule: a "*" of a one-roll export becomes the roll's id; several rolls without "*"
// turn the name into the folder's "*." pattern (`warn` is then set for the message).
QString TypedTarget(const QString& text, int selectedRows, const QString& firstRollId, int format, bool& warn);

// The export run's pattern: several rolls need a name that begins with "*." or "*_HD.".
QString ExportPattern(const QString& target, int selectedRows, bool hd, int format);

// Whether a roll id (trimmed) can stand in a file name: it must not hold a folder separator.
bool RollIdFitsFileName(const QString& rollId);

// The five-character video-mode text of a run by the configuration's standard (a fractional rate read as its
// family's whole one, ExportVideoStandard), the HD box and the video time-code rate. `known` is False for a
// standard the table does not name (the text then stays as it was); `rateOk` is False when the standard's rate
// condition fails (the text then stays as well).
struct VideoModeText {
    bool known = false;
    bool rateOk = true;
    QString text;
};
VideoModeText VideoModeFor(const QString& standard, bool hd, int videoTCRate);

// The report run's event query over the chosen rolls, reading the fields the [TEMP_REPORT] passes use: no
// condition when every roll of the list is chosen, else one bound roll id per chosen roll; ordered by
// [VT Roll] first and then by the event log's sort expression. `params` gets the roll ids.
QString ReportEventsSql(const QStringList& rollIds, int listCount, const QString& sortText, QVariantList& params);

// The copies box's number: the leading number of its text rounded down (0 without one).
int CopiesValue(const QString& text);

} // namespace strovel

#pragma once

// Values of the export files, shared by the report and export dialog and by every writer:
//
// - ExportSettings: the dialog's choices a writer reads (video format text, check boxes, sort text, ...).
//   The dialog fills one before its first roll; tests fill it directly.
// - ExportVideoStandard / ExportVideoStdText: the configuration's video standard as the exports name it,
//   and the five-character video format text (`sExportVideoStd`) the dialog sets before writing.
// - ConvertToOutputRate: a 24-frame video time code at the output time-code rate. A code off an A frame is
//   reported to the operator (one message per call) and gives "". FTL files and reports use it too.
// - ExportTexts: the export texts of film gauges and film rates, looked up once per distinct value.
// - The field formatters of the editing-system files (DigitsToTimeCode, OdbValue, FlexRateText, ...).
//
// The formatters are pure: they take the event's values and return text. A FLEx formatter whose source
// value is Null or too short to be read gives "" (the writer then fills the field with blanks).

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace strovel {

// The dialog's choices for one export run.
struct ExportSettings {
    QString videoStd;           // `sExportVideoStd`: "NTSC ", "PAL  ", "1080 ", "720  " or ""
    bool hdVideoTC = false;     // "Output HD VTR Timecodes" ticked: video time codes go out as stored
    bool camRollName = false;   // "Use Camera Roll for Tape Names" ticked (ALE)
    QString sortText;           // the event log's sort expression, as its lblSort caption shows it
    QString videoUBSource;      // the Encoder's video user-bits source of the current configuration
    int edgeStyleDigit = 4;     // the KeyKode edge-style digit (the main window's lblKeyKode(1) Tag)
    QString versionText;        // the program's version "major.minor.revision"; empty: this build's
};

// The standard the exports work with: a fractional-rate standard reads as the whole-rate member of its
// family ("525i/59.94" as "NTSC", "1080i/59.94" as "1080i/60", "1080p/23.98" as "1080p/24",
// "720p/59.94" as "720p/60"); every other name is returned unchanged.
QString ExportVideoStandard(const QString& videoStandard);

// The five-character video format text of an export from the configuration's standard (read through
// ExportVideoStandard), the HD box and the video time-code rate; "" for a standard no format names.
QString ExportVideoStdText(const QString& videoStandard, bool hdVideoTC, int videoTCRate);

// "major.minor.rrr": the revision as three digits with leading zeros (3.2.9 gives 3.2.009). An empty
// text stands for this build's version.
QString ExportVersionText(const QString& versionText);

// A 24-frame time code at the output rate (giVideoFrameRate, giVideoTCRate); unchanged at 25 or 30 frames.
// A code whose frames are no multiple of 4 shows "<code> not an A frame, can not convert to output video
// rate." and gives "".
QString ConvertToOutputRate(const QString& timeCode);

// Eight characters as HH:MM:SS:FF (";" when drop frame): zeros appended to a shorter text, more cut off.
QString DigitsToTimeCode(const QString& digits, bool dropFrame = false);

// The value between double quotes, nothing escaped (Null as empty text); OdbValue appends ",".
QString OdbValue(const QVariant& value);
QString OdbLastValue(const QVariant& value);

// The value's default text form ("" for Null): the text of the exports' value columns.
QString ExportValueText(const QVariant& value);

// The FLEx film rate: "23.98 " or "29.97 " in the 60 Hz standards, "<2 digits>.00 " in the 50 Hz ones,
// "" in any other. `standard` is the export's standard (ExportVideoStandard).
QString FlexRateText(const QVariant& filmRate, const QString& standard);
// "EASTM ", "FUJI  ", "AGFA  " or six blanks by the first letter of the KeyKode prefix.
QString KeyKodeMakerText(const QVariant& prefix);
// Prefix in 8, a blank, feet in 6 digits, the separator, 2 frame characters; "" when the KeyKode is Null
// or too short.
QString FlexKeyKodeText(const QVariant& prefix, const QVariant& keyKode, const QString& separator);
// Feet in 6 digits, the separator, 2 frame characters, of [Ink In] (useInk) or of [ABS Frames In] at 16
// frames to the foot; "" when the source is Null, too short or a negative count.
QString FlexInkText(const QString& separator, bool useInk, const QVariant& inkIn, const QVariant& absFramesIn);
// The same of [Footage]; an empty footage gives zeros.
QString FlexFootageText(const QString& separator, const QVariant& footage);

// The export texts of the system database's film gauges and film rates, by [Description]. Each distinct
// description is looked up once; "" when it has no row.
class ExportTexts {
public:
    QString Gauge(const QString& description, const QString& field);
    QString Rate(const QString& description, const QString& field);

private:
    QString Lookup(const QString& table, const QString& description, const QString& field);
    QHash<QString, QString> cache_;
};

} // namespace strovel

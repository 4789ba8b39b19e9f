// The FLEx file (versions 1005 and 1007): numbered records of fixed columns. Header records 000 to 013, then
// for each event an empty line and its block: edit (100), scene and rolls (110), script (120), one film record
// (200/201), video (300/301), sound (400/401) and colour decision (701/702) records.
//
// Every field keeps its width also when its value is empty or cannot be formed: it is then blanks, so that
// no later column moves.

#include <QStringList>

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/vb.h"
#include "reports/editing_export.h"
#include "reports/export_rows.h"

namespace strovel {

using namespace exportrows;

namespace {

// A text field: the value left-aligned, padded with blanks, cut to the width.
QString Txt(const QString& value, qsizetype width) {
    if (value.size() >= width) return value.left(width);
    return value + QString(width - value.size(), QLatin1Char(' '));
}

// A number field: right-aligned with leading zeros, its last digits kept; blanks when there is no value.
QString Num(const QString& value, qsizetype width) {
    if (value.isEmpty()) return QString(width, QLatin1Char(' '));
    return (QStringLiteral("000000000") + value).right(width);
}

// ",0" after a drop-frame code, ".0" otherwise.
QString Tenth(bool drop) { return drop ? QStringLiteral(",0") : QStringLiteral(".0"); }

// A date as eight characters: two digits each for month, day and year in the order of the system's short
// date form when that form ends with the year, else month-day-year joined by "-"; blanks without a date.
QString FlexDate(const QDate& date, const QString& shortPattern) {
    if (!date.isValid()) return QString(8, QLatin1Char(' '));
    QString pattern = shortPattern;
    if (pattern.endsWith(QLatin1StringView("yyyy")))
        pattern.chop(2);
    else if (!pattern.endsWith(QLatin1StringView("yy")))
        pattern = QStringLiteral("mm-dd-yy");
    return Txt(vb::Format(QDateTime(date, QTime()), pattern), 8);
}

// The film record of a gauge: its label, whether it is form 201, the KeyKode separator and the perf text.
struct FilmRecord {
    bool found = false;
    QString label;
    bool form201 = false;
    QString separator = QStringLiteral("+");
    enum class Perf { Blank, One, PerfIn } perf = Perf::Blank;
};

FilmRecord FilmRecordOf(const QString& gauge, bool withInk) {
    FilmRecord r;
    r.found = true;
    const QString kind = withInk ? QStringLiteral("200 ACMAD ") : QStringLiteral("200 Cine  ");
    if (gauge == QLatin1StringView("16 mm 20 frm/key") || gauge == QLatin1StringView("16 mm 40 frm/foot")) {
        r.label = kind + QStringLiteral("16 ");
        r.perf = FilmRecord::Perf::One;
        if (gauge == QLatin1StringView("16 mm 20 frm/key")) r.separator = QStringLiteral("&");
    } else if (gauge == QLatin1StringView("35 mm 4 perf")) {
        r.label = kind + QStringLiteral("35 ");
    } else {
        r.form201 = true;
        static const QStringList sixtyFive{"65 mm (80) 5 perf",   "65 mm (80) 8 perf",   "65 mm (80) 10 perf",
                                           "65 mm (120) 5 perf",  "65 mm (120) 8 perf",  "65 mm (120) 10 perf",
                                           "65 mm (120) 15 perf", "65 mm (120) Showscan"};
        if (gauge == QLatin1StringView("35 mm 2 perf"))
            r.label = QStringLiteral("201 Cine  2P ");
        else if (gauge == QLatin1StringView("35 mm 3 perf")) {
            r.label = QStringLiteral("201 Cine  3P ");
            r.perf = FilmRecord::Perf::PerfIn;
        } else if (gauge == QLatin1StringView("35 mm 8 perf"))
            r.label = QStringLiteral("201 Cine  8P ");
        else if (sixtyFive.contains(gauge))
            r.label = QStringLiteral("201 Cine  65 ");
        else
            r.found = false;
    }
    return r;
}

struct FlexWriter {
    ExportFile& file;
    dao::Recordset& rs;
    const ExportSettings& settings;
    int version;
    QString standard;     // the export's video standard
    QString standardText; // as the 301 records name it
    QString datePattern;
    bool userBitsTime;

    void Line(const QString& record) { file.WriteLine(OneLine(record)); }
    void WriteHeader();
    void WriteEvent();
    void WriteFilmRecord();
    void WriteVideoRecords();
    void Record300(const QString& label, const QString& roll, const QString& in, const QString& duration,
                   const QString& tenth);
    void Record301(const QString& number, const QString& stdText, const QString& out, const QString& tenth, int rate,
                   bool drop);
    void WriteColourDecision();
    QString Output(const QString& field) { return OutputVideoCode(rs, field, settings.hdVideoTC); }
};

void FlexWriter::WriteHeader() {
    Line(QStringLiteral("000 Manufacturer Olvane     No. 016 Equip Strovel    Version ") +
         Txt(ExportVersionText(settings.versionText), 8) + QStringLiteral(" FLEx ") + QString::number(version));
    Line(QStringLiteral("010 Title ") + Txt(FirstRecordString(gdbProject, "Project", "Project Name"), 70));
    Line(QStringLiteral("011 Client ") + Txt(FirstRecordString(gdbProject, "Project", "Client Name"), 29) +
         QStringLiteral(" Facility ") + Txt(FirstRecordString(gdbUser, "General", "Facility Name"), 29));

    QString gauge;
    if (MoveToHeaderEvent(rs)) {
        const QString transfer = LookupString(gdbProject, QStringLiteral("VT Rolls"), QStringLiteral("PrimaryKey"),
                                              QStringLiteral("Transfer Date"), Text(rs, QStringLiteral("VT Roll")));
        Line(QStringLiteral("012 Shoot Date ") +
             FlexDate(DateValue(Field(rs, QStringLiteral("Production Date"))), datePattern) +
             QStringLiteral(" Transfer Date ") + FlexDate(DateValue(transfer), datePattern) +
             QStringLiteral(" Opr     Asst     Bay             "));
        gauge = Text(rs, QStringLiteral("Film Gauge"));
    }
    QString notes;
    if (gauge.contains(QLatin1StringView("65 mm"))) notes += QStringLiteral("Film: ") + gauge + QStringLiteral("; ");
    if (giAudioTCRate == 24) notes += QStringLiteral("Audio TC at 24 FPS; ");
    notes += FirstRecordString(gdbProject, "Project", "Description");
    Line(QStringLiteral("013 Notes ") + Txt(notes, 70));
}

void FlexWriter::WriteEvent() {
    const bool mos = IsMOS(rs);
    const bool wild = IsWILD(rs);
    const bool drop = Flag(rs, QStringLiteral("Video TC Drop"));
    const bool audioDrop = Flag(rs, QStringLiteral("Audio TC Drop"));
    const QString tracks = Txt(Text(rs, QStringLiteral("Audio Tracks")), 4);

    Line(QString());

    QString toField, splitField;
    if (mos) {
        toField = QStringLiteral(" to V           Field ");
        splitField = QStringLiteral("Split V           Delay ");
    } else {
        const QString picture = wild ? QStringLiteral(" ") : QStringLiteral("V");
        toField = QStringLiteral(" to ") + picture + tracks + QStringLiteral("       Field ");
        splitField = QStringLiteral("Split ") + picture + tracks + QStringLiteral("       Delay ");
    }
    const QString eventNumber = Text(rs, QStringLiteral("Event Number"));
    const QString stdField = settings.hdVideoTC && standard == QLatin1StringView("1080p/24") ? QStringLiteral("HD24 ")
                                                                                             : Txt(settings.videoStd, 5);
    Line(QStringLiteral("100 Edit ") + (QStringLiteral("    ") + eventNumber).right(4) + toField +
         (Text(rs, QStringLiteral("Pulldown In")) == QLatin1StringView("AA") ? QStringLiteral("A1 ")
                                                                             : QStringLiteral("   ")) +
         stdField + splitField + (drop ? QStringLiteral("00;00;00;00,0") : QStringLiteral("00:00:00:00.0")));

    Line(QStringLiteral("110 Scene ") + Txt(Text(rs, QStringLiteral("Scene")), 8) + QStringLiteral(" Take ") +
         Txt(Text(rs, QStringLiteral("Take")), 8) + QStringLiteral(" Cam Roll ") +
         Txt(Text(rs, QStringLiteral("Camera Roll")), 8) + QStringLiteral(" Sound ") +
         Txt(Text(rs, QStringLiteral("Sound Roll")), 8) + QLatin1Char(' ') +
         (mos ? QString(14, QLatin1Char(' '))
              : Txt(Text(rs, QStringLiteral("audio tc In")), 11) + Tenth(audioDrop) + QLatin1Char(' ')));

    Line(QStringLiteral("120 Scrpt ") + Txt(Text(rs, QStringLiteral("Scene Description")), 70));

    if ((HasKeyKode(rs) || HasInkNumbers(rs)) && !wild) WriteFilmRecord();
    WriteVideoRecords();

    if (HasAudioTimeCode(rs) && !mos) {
        const QString in = Text(rs, QStringLiteral("audio tc In"));
        const QString out = Text(rs, QStringLiteral("audio tc out"));
        const QString duration =
            in.isEmpty() || out.isEmpty() ? QString() : TimeCodeDuration(in, out, giAudioTCRate, audioDrop);
        Line(QStringLiteral("400 Sound           ") + Txt(Text(rs, QStringLiteral("Sound Roll")), 8) +
             QStringLiteral(" At ") + Txt(in, 11) + Tenth(audioDrop) + QStringLiteral(" For ") + Txt(duration, 11) +
             Tenth(audioDrop) + QStringLiteral(" Using           "));
    }
    if (version == 1007)
        Record301(QStringLiteral("401"), standardText, Text(rs, QStringLiteral("audio tc out")), Tenth(audioDrop),
                  giAudioTCRate, audioDrop);

    WriteColourDecision();
}

void FlexWriter::WriteFilmRecord() {
    const QString gauge = Text(rs, QStringLiteral("Film Gauge"));
    const bool withInk = HasInkNumbers(rs);
    const FilmRecord record = FilmRecordOf(gauge, withInk);
    if (!record.found) return;

    QString rate;
    if (gauge == QLatin1StringView("65 mm (120) Showscan")) {
        if (standard != QLatin1StringView("NTSC") && standard != QLatin1StringView("525i/60"))
            rate = QStringLiteral("50.00 ");
        else if (Text(rs, QStringLiteral("Film Rate")).left(2) == QLatin1StringView("24"))
            rate = QStringLiteral("47.96 ");
        else
            rate = QStringLiteral("59.94 ");
    } else {
        rate = FlexRateText(Field(rs, QStringLiteral("Film Rate")), standard);
    }

    const bool acmad = !record.form201 && withInk;
    QString roll, count, footage;
    if (record.form201) {
        roll = Text(rs, QStringLiteral("Lab Roll"));
        const QVariant in = Field(rs, QStringLiteral("ABS Frames In"));
        const QVariant out = Field(rs, QStringLiteral("ABS Frames Out"));
        count = Num(ExportValueText(in), 9);
        footage = Num(in.isNull() || out.isNull() ? QString() : vb::NumberText(out.toDouble() - in.toDouble()), 9);
    } else {
        roll = Text(rs, acmad ? QStringLiteral("Ink Prefix In") : QStringLiteral("Lab Roll"));
        count = Txt(FlexInkText(QStringLiteral("+"), acmad, Field(rs, QStringLiteral("Ink In")),
                                Field(rs, QStringLiteral("ABS Frames In"))),
                    9);
        footage = Txt(FlexFootageText(QStringLiteral("+"), Field(rs, QStringLiteral("Footage"))), 9);
    }
    QString perf = QStringLiteral("  ");
    if (record.perf == FilmRecord::Perf::One)
        perf = QStringLiteral("1 ");
    else if (record.perf == FilmRecord::Perf::PerfIn)
        perf = Txt(Text(rs, QStringLiteral("Perf In")), 1) + QLatin1Char(' ');

    const QVariant prefix = Field(rs, QStringLiteral("KeyKode In Prefix"));
    Line(record.label + Txt(rate, 6) + Txt(roll, 8) + QLatin1Char(' ') + count + QLatin1Char(' ') + footage +
         QStringLiteral(" Key ") + KeyKodeMakerText(prefix) +
         Txt(FlexKeyKodeText(prefix, Field(rs, QStringLiteral("KeyKode In")), record.separator), 18) +
         QStringLiteral(" p") + perf);
}

void FlexWriter::Record300(const QString& label, const QString& roll, const QString& in, const QString& duration,
                           const QString& tenth) {
    Line(label + Txt(roll, 8) + QStringLiteral(" At ") + Txt(in, 11) + tenth + QStringLiteral(" For ") +
         Txt(duration, 11) + tenth + QStringLiteral(" Using ") + QString(10, QLatin1Char(' ')));
}

// The 301 layout; the audio out code uses it under its own record number, 401.
void FlexWriter::Record301(const QString& number, const QString& stdText, const QString& out, const QString& tenth,
                           int rate, bool drop) {
    QString rateText = QString::number(rate);
    if (rate == 30) rateText += drop ? QLatin1Char('D') : QLatin1Char('N');
    Line(Txt(number + QStringLiteral(" Vid Std ") + Txt(stdText, 13) + QStringLiteral("Edit Out ") + Txt(out, 11) + tenth +
                 QStringLiteral(" TC Type ") + rateText,
             80));
}

void FlexWriter::WriteVideoRecords() {
    const bool drop = Flag(rs, QStringLiteral("Video TC Drop"));
    const QString vtRoll = Trimmed(rs, QStringLiteral("VT Roll"));
    const QString outputLabel = QStringLiteral("300 ") + Txt(settings.videoStd, 5) + QStringLiteral(" Assemble  ");
    const QString sourceLabel = QStringLiteral("300 HDSRC 23.98 Fps ");
    const auto source300 = [&](QString& sourceIn) {
        sourceIn = DigitsToTimeCode(Text(rs, QStringLiteral("Video UB In")), drop);
        Record300(sourceLabel, Trimmed(rs, QStringLiteral("Camera Roll")), sourceIn,
                  Text(rs, QStringLiteral("Video Duration")), Tenth(false));
    };

    if (version == 1007) {
        if (gbHDResolution) {
            Record300(QStringLiteral("300 1080  Assemble  "), vtRoll, Text(rs, QStringLiteral("Video TC In")),
                      Text(rs, QStringLiteral("Video Duration")), Tenth(false));
            Record301(QStringLiteral("301"), standardText, Text(rs, QStringLiteral("Video TC Out")), Tenth(drop),
                      giVideoFrameRate, drop);
            if (userBitsTime) {
                QString sourceIn;
                source300(sourceIn);
                const QVariant frames = Field(rs, QStringLiteral("Video Frames"));
                const QString sourceOut =
                    frames.isNull() ? QString()
                                    : FramesToTimeCode(TimeCodeToFrames(sourceIn, giVideoFrameRate, drop) +
                                                           FrameCount(frames.toLongLong()),
                                                       giVideoFrameRate, drop);
                Line(Txt(QStringLiteral("301 Vid Std 1080Psf/24   Edit Out ") + Txt(sourceOut, 11) +
                             QStringLiteral(".0 TC Type 24"),
                         80));
            }
        }
        if (!settings.hdVideoTC) {
            Record300(outputLabel, vtRoll, Output(QStringLiteral("Video TC In")), Output(QStringLiteral("Video Duration")),
                      Tenth(drop));
            Record301(QStringLiteral("301"), settings.videoStd, Output(QStringLiteral("Video TC Out")), Tenth(drop),
                      giVideoTCRate, drop);
        }
    } else {
        Record300(outputLabel, vtRoll, Output(QStringLiteral("Video TC In")), Output(QStringLiteral("Video Duration")),
                  Tenth(drop));
        if (userBitsTime && settings.hdVideoTC) {
            QString sourceIn;
            source300(sourceIn);
        }
    }
}

// An offset as the colour records write it: " .0123", "-.05", " 0", in seven characters.
QString OffsetField(const QString& text) { return Txt(vb::Str(vb::Val(text)), 7); }

void FlexWriter::WriteColourDecision() {
    static const QStringList fields{"Red Slope",  "Green Slope", "Blue Slope", "Red Offset", "Green Offset",
                                    "Blue Offset", "Red Power",  "Green Power", "Blue Power", "Saturation"};
    QStringList v;
    for (const QString& f : fields)
        v << Text(rs, f);
    if (vb::Trim(v.join(QString())).isEmpty()) return;
    Line(QStringLiteral("701 ASC_SOP(") + Txt(v[0], 6) + QLatin1Char(' ') + Txt(v[1], 6) + QLatin1Char(' ') +
         Txt(v[2], 6) + QStringLiteral(")(") + OffsetField(v[3]) + QLatin1Char(' ') + OffsetField(v[4]) +
         QLatin1Char(' ') + OffsetField(v[5]) + QStringLiteral(")(") + Txt(v[6], 6) + QLatin1Char(' ') +
         Txt(v[7], 6) + QLatin1Char(' ') + Txt(v[8], 6) + QLatin1Char(')'));
    Line(QStringLiteral("702 ASC_SAT ") + Txt(v[9], 6));
}

} // namespace

void ExportFLEx(ExportFile& file, dao::Recordset& events, const ExportSettings& settings, int version) {
    FlexWriter w{file, events, settings, version == 1007 ? 1007 : 1005, ExportVideoStandard(gsVideoStandard), {}, {},
                 settings.videoUBSource.contains(QLatin1StringView("Time"))};
    w.standardText = w.standard == QLatin1StringView("1080p/24") ? QStringLiteral("1080Psf/24") : w.standard;
    try {
        w.datePattern = ShortDatePattern();
    } catch (const std::exception&) {
        w.datePattern = QStringLiteral("mm-dd-yy");
    }
    w.WriteHeader();
    for (bool more = MoveToHeaderEvent(events); more; more = MoveToNextEvent(events))
        w.WriteEvent();
}

bool WriteEditingExport(int format, ExportFile& file, dao::Recordset& events, const ExportSettings& settings) {
    switch (format) {
    case kExportFormatALE:
        ExportALE(file, events, settings);
        return true;
    case kExportFormatODB:
        ExportODB(file, events, settings);
        return true;
    case kExportFormatFLEx1005:
        ExportFLEx(file, events, settings, 1005);
        return true;
    case kExportFormatFLEx1007:
        ExportFLEx(file, events, settings, 1007);
        return true;
    default:
        return false;
    }
}

} // namespace strovel

// The FLEx file (versions 1005 and 1007): numbered records of fixed columns. Header records 000 to 013, then
// for each event an empty line and its block: edit (100), scene and rolls (110), script (120), one film record
// (200/201), video (300/301), sound (400/401) and colour decision (701/702) records.
//
// Every field keeps its width also when its value is empty or cannot be formed: it is then blanks, so that
// no later column moves.

#include <QStringList>
#include <algorithm>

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
#include "reports/export_text.h"

namespace strovel::flex {
// A time code in its eleven characters followed by its tenth; the whole field is blanks without a code.
struct CodeField {
    // Both members are views, so the texts passed in must outlive the record being built; a
    // temporary lasts just to the end of its statement. An empty code drops the tenth as well, so
    // the field never shows a lone ".0".
    CodeField(QStringView code, QStringView tenth) : code(code), tenth(code.isEmpty() ? QStringView() : tenth) {}
    QStringView code, tenth;
};
} // namespace strovel::flex

template <> struct QConcatenable<strovel::flex::CodeField> {
    using type = strovel::flex::CodeField;
    using ConvertTo = QString;
    enum { ExactSize = true };
    // Eleven for the code and two for the tenth. ExactSize tells QStringBuilder to allocate this
    // many characters and not to trim afterwards, so appendTo must write exactly 13; a change of
    // width has to be made in both places.
    static qsizetype size(const type&) { return 13; }
    static void appendTo(const type& f, QChar*& out) {
        QConcatenable<strovel::Padded>::appendTo(strovel::Padded(f.code, 11), out);
        QConcatenable<strovel::Padded>::appendTo(strovel::Padded(f.tenth, 2), out);
    }
};

namespace strovel {

using namespace exportrows;
using flex::CodeField;

namespace {

// A text field: the value left-aligned, padded with blanks, cut to the width (Padded, export_text.h).
QString Txt(const QString& value, qsizetype width) { return Padded(value, width); }

// ",0" after a drop-frame code, ".0" otherwise.
QStringView Tenth(bool drop) { return drop ? u",0" : u".0"; }

// A date as eight characters: two digits each for month, day and year in the order of the system's short
// date form when that form ends with the year, else month-day-year joined by "-"; blanks without a date.
QString FlexDate(const QDate& date, const QString& shortPattern) {
    if (!date.isValid()) return QString(8, QLatin1Char(' '));
    // The system's form is kept apart from its year: "dd.MM.yyyy" becomes "dd.MM.yy" and so fits
    // eight columns. The test is case-sensitive, and a form such as "yyyy-MM-dd" ends with the day
    // and falls to the fixed pattern.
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

// Matches the gauge text exactly; another spelling reaches the last else, which clears found. Each
// label is 13 characters, so the rate starts in the same column in forms 200 and 201. withInk
// changes only the 200 labels.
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

// An offset as the colour records write it: " .0123", "-.05", " 0", in seven characters. The offsets of a
// roll repeat, so the last text and its field are kept.
struct OffsetField {
    QString text, field;
    const QString& operator()(const QString& value) {
        // The field is null only before the first call, so an empty first value is still
        // converted, to " 0" and five blanks. The returned reference shows the latest value, so
        // each colour needs its own object: one record uses all three at once.
        if (field.isNull() || value != text) {
            text = value;
            field = Txt(vb::Str(vb::Val(value)), 7);
        }
        return field;
    }
};

// The state of one export run. ExportFLEx fills it by position, so the order of the members
// matters. The file, recordset and settings are references and must outlive it. The record methods
// read whichever row is current in rs.
struct FlexWriter {
    ExportFile& file;
    dao::Recordset& rs;
    const ExportSettings& settings;
    int version;
    QString standard;     // the export's video standard (a fractional rate as its family's whole one)
    QString standardText; // as the 301 and 401 records name it: the configuration's own standard
    QString datePattern;
    bool userBitsTime;
    OffsetField offsets[3]; // red, green, blue

    void Line(const QString& record) { file.WriteLine(OneLine(record)); }
    void WriteHeader();
    void WriteEvent();
    void WriteFilmRecord(bool withInk);
    void WriteVideoRecords(bool drop);
    void Record300(QStringView label, QStringView roll, QStringView in, QStringView duration, QStringView tenth);
    void Record301(QStringView number, QStringView stdText, QStringView out, QStringView tenth, int rate, bool drop);
    void WriteColourDecision();
    QString Output(const QString& field) { return OutputVideoCode(rs, field, settings.hdVideoTC); }
};

// Records 000, 010, 011 and 013 are written even without events; 012 needs a header event for its
// dates. Moving to that event changes the current row, so the caller has to position the recordset
// again before it writes events.
void FlexWriter::WriteHeader() {
    Line(QStringLiteral("000 Manufacturer Olvane     No. 016 Equip Strovel    Version ") +
         Txt(ExportVersionText(settings.versionText), 8) + QStringLiteral(" FLEx ") + QString::number(version));
    Line(QStringLiteral("010 Title ") + Txt(FirstRecordString(gdbProject, "Project", "Project Name"), 70));
    Line(QStringLiteral("011 Client ") + Txt(FirstRecordString(gdbProject, "Project", "Client Name"), 29) +
         QStringLiteral(" Facility ") + Txt(FirstRecordString(gdbUser, "General", "Facility Name"), 29));

    QString gauge;
    if (MoveToHeaderEvent(rs)) {
        // The transfer date belongs to the tape, not to the event: the event's VT Roll is the key
        // into the VT Rolls table.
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

// Writes the block of the current row. An MOS event gets no tracks, no audio start code in 110 and
// no 400 record; a wild one gets a blank picture column and no film record. When both are set, MOS
// decides the picture column.
void FlexWriter::WriteEvent() {
    const bool mos = IsMOS(rs);
    const bool wild = IsWILD(rs);
    const bool drop = Flag(rs, QStringLiteral("Video TC Drop"));
    const bool audioDrop = Flag(rs, QStringLiteral("Audio TC Drop"));
    const QString tracks = Text(rs, QStringLiteral("Audio Tracks"));
    const QString soundRoll = Text(rs, QStringLiteral("Sound Roll"));
    const QString audioIn = Text(rs, QStringLiteral("audio tc In"));

    Line(QString());

    // The picture letter and the tracks fill five characters: tracks "12" give "V12  ", or " 12  "
    // for a wild event. The same pair goes into the Edit and the Split columns.
    const QStringView picture = mos ? u"V" : wild ? u" " : u"V";
    const QStringView trackField = mos ? QStringView() : QStringView(tracks);
    const QString eventNumber = Text(rs, QStringLiteral("Event Number"));
    const bool hd24 = settings.hdVideoTC && standard == QLatin1StringView("1080p/24");
    const bool pulldownA = Text(rs, QStringLiteral("Pulldown In")) == QLatin1StringView("AA");
    Line(u"100 Edit " % RightAligned(eventNumber, 4) % u" to " % picture % Padded(trackField, 4) % u"       Field " %
         (pulldownA ? u"A1 " : u"   ") % (hd24 ? Padded(u"HD24 ", 5) : Padded(settings.videoStd, 5)) % u"Split " %
         picture % Padded(trackField, 4) % u"       Delay " % (drop ? u"00;00;00;00,0" : u"00:00:00:00.0"));

    const QString audioField =
        mos ? QString(14, QLatin1Char(' ')) : QString(CodeField(audioIn, Tenth(audioDrop)) % QLatin1Char(' '));
    Line(u"110 Scene " % Padded(Text(rs, QStringLiteral("Scene")), 8) % u" Take " %
         Padded(Text(rs, QStringLiteral("Take")), 8) % u" Cam Roll " % Padded(Text(rs, QStringLiteral("Camera Roll")), 8) %
         u" Sound " % Padded(soundRoll, 8) % QLatin1Char(' ') % audioField);

    Line(u"120 Scrpt " % Padded(Text(rs, QStringLiteral("Scene Description")), 70));

    const bool withInk = HasInkNumbers(rs);
    if ((withInk || HasKeyKode(rs)) && !wild) WriteFilmRecord(withInk);
    WriteVideoRecords(drop);

    if (HasAudioTimeCode(rs) && !mos) {
        const QString out = Text(rs, QStringLiteral("audio tc out"));
        const QString duration =
            audioIn.isEmpty() || out.isEmpty() ? QString() : TimeCodeDuration(audioIn, out, giAudioTCRate, audioDrop);
        Line(u"400 Sound           " % Padded(soundRoll, 8) % u" At " % CodeField(audioIn, Tenth(audioDrop)) %
             u" For " % CodeField(duration, Tenth(audioDrop)) % u" Using           ");
    }
    if (version == 1007)
        Record301(u"401", standardText, Text(rs, QStringLiteral("audio tc out")), Tenth(audioDrop), giAudioTCRate,
                  audioDrop);

    WriteColourDecision();
}

void FlexWriter::WriteFilmRecord(bool withInk) {
    const QString gauge = Text(rs, QStringLiteral("Film Gauge"));
    const FilmRecord record = FilmRecordOf(gauge, withInk);
    if (!record.found) return;

    QString rate;
    // The standard already has its whole-rate name here, so a 525i/59.94 project arrives as
    // "NTSC": a film rate starting with 24 then gives 47.96, another one 59.94.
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

    // Ink numbers count only in form 200. They switch both the roll, to Ink Prefix In, and the
    // count, to Ink In; without them Lab Roll and ABS Frames In are used.
    const bool acmad = !record.form201 && withInk;
    QString roll, count, footage;
    if (record.form201) {
        roll = Text(rs, QStringLiteral("Lab Roll"));
        const QVariant in = Field(rs, QStringLiteral("ABS Frames In"));
        const QVariant out = Field(rs, QStringLiteral("ABS Frames Out"));
        // Form 201 carries plain frame counts, not feet. ABS Frames In 1200 and Out 1296 give
        // "000001200" and "000000096": the second is out minus in, with nothing added for the last
        // frame.
        count = ZeroPadded(ExportValueText(in), 9);
        footage = ZeroPadded(in.isNull() || out.isNull() ? QString() : vb::NumberText(out.toDouble() - in.toDouble()), 9);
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
        perf = Padded(Text(rs, QStringLiteral("Perf In")), 1) % QLatin1Char(' ');

    const QVariant prefix = Field(rs, QStringLiteral("KeyKode In Prefix"));
    Line(record.label % Padded(rate, 6) % Padded(roll, 8) % QLatin1Char(' ') % count % QLatin1Char(' ') % footage %
         u" Key " % KeyKodeMakerText(prefix) %
         Padded(FlexKeyKodeText(prefix, Field(rs, QStringLiteral("KeyKode In")), record.separator), 18) % u" p" % perf);
}

// The three kinds of 300 record share this layout. The label is not padded here, so callers must
// pass exactly 20 characters; one tenth serves both the start code and the duration.
void FlexWriter::Record300(QStringView label, QStringView roll, QStringView in, QStringView duration,
                           QStringView tenth) {
    Line(label % Padded(roll, 8) % u" At " % CodeField(in, tenth) % u" For " % CodeField(duration, tenth) % u" Using " %
         Blanks(10));
}

// The 301 layout; the audio out code uses it under its own record number, 401. The record is 80 characters.
void FlexWriter::Record301(QStringView number, QStringView stdText, QStringView out, QStringView tenth, int rate,
                           bool drop) {
    // The letter goes only with a rate of 30, giving "30D" or "30N"; a rate of 24 stays "24". The
    // padding to 80 evens out the difference.
    const QStringView kind = rate != 30 ? QStringView() : drop ? u"D" : u"N";
    // This must be a QString, not auto: the builder expression refers to temporaries that are gone
    // after the statement.
    const QString record = number % u" Vid Std " % Padded(stdText, 13) % u"Edit Out " % CodeField(out, tenth) %
                           u" TC Type " % QString::number(rate) % kind;
    Line(Padded(record, 80));
}

// Version 1005 writes one output 300 record, plus the source record when userBitsTime and
// hdVideoTC are both set. Version 1007 pairs each 300 with a 301: the 1080 and source pairs under
// gbHDResolution, then the output pair unless hdVideoTC is set. So 1007 can write six video
// records for an event, or none.
void FlexWriter::WriteVideoRecords(bool drop) {
    const QString vtRoll = Trimmed(rs, QStringLiteral("VT Roll"));
    const QString outputLabel = u"300 " % Padded(settings.videoStd, 5) % u" Assemble  ";
    // Hands the start code back through sourceIn, because the 301 record that follows in version
    // 1007 computes its out code from it. The roll is the camera roll here, not the VT roll.
    const auto source300 = [&](QString& sourceIn) {
        // User bits are bare digits: without drop frame "01020304" becomes "01:02:03:04". An empty
        // value becomes zeros, so this code is not left blank.
        sourceIn = DigitsToTimeCode(Text(rs, QStringLiteral("Video UB In")), drop);
        Record300(u"300 HDSRC 23.98 Fps ", Trimmed(rs, QStringLiteral("Camera Roll")), sourceIn,
                  Text(rs, QStringLiteral("Video Duration")), Tenth(false));
    };
    const auto output300 = [&] {
        Record300(outputLabel, vtRoll, Output(QStringLiteral("Video TC In")), Output(QStringLiteral("Video Duration")),
                  Tenth(drop));
    };

    if (version == 1007) {
        if (gbHDResolution) {
            // The 1080 pair carries the codes as stored, with the configuration's standard and
            // frame rate. The output pair below passes its codes through Output and names the
            // dialog's format and the time-code rate.
            Record300(u"300 1080  Assemble  ", vtRoll, Text(rs, QStringLiteral("Video TC In")),
                      Text(rs, QStringLiteral("Video Duration")), Tenth(false));
            Record301(u"301", standardText, Text(rs, QStringLiteral("Video TC Out")), Tenth(drop), giVideoFrameRate,
                      drop);
            if (userBitsTime) {
                QString sourceIn;
                source300(sourceIn);
                // The out code is the start plus the frame count: at 24 frames, 01:00:00:00 and 48
                // frames give 01:00:02:00. A Null count gives a blank code, not the start code
                // repeated.
                const QVariant frames = Field(rs, QStringLiteral("Video Frames"));
                const QString sourceOut =
                    frames.isNull() ? QString()
                                    : FramesToTimeCode(TimeCodeToFrames(sourceIn, giVideoFrameRate, drop) +
                                                           FrameCount(frames.toLongLong()),
                                                       giVideoFrameRate, drop);
                Line(Padded(QString(u"301 Vid Std 1080Psf/24   Edit Out " % CodeField(sourceOut, Tenth(false)) %
                                    u" TC Type 24"),
                            80));
            }
        }
        if (!settings.hdVideoTC) {
            output300();
            Record301(u"301", settings.videoStd, Output(QStringLiteral("Video TC Out")), Tenth(drop), giVideoTCRate,
                      drop);
        }
    } else {
        output300();
        if (userBitsTime && settings.hdVideoTC) {
            QString sourceIn;
            source300(sourceIn);
        }
    }
}

// All ten values are read before anything is written, since one of them is enough for both
// records. A row with just a saturation still gets its 701, with blank slopes and powers and
// offsets of " 0".
void FlexWriter::WriteColourDecision() {
    static const QString fields[] = {QStringLiteral("Red Slope"),   QStringLiteral("Green Slope"),
                                     QStringLiteral("Blue Slope"),  QStringLiteral("Red Offset"),
                                     QStringLiteral("Green Offset"), QStringLiteral("Blue Offset"),
                                     QStringLiteral("Red Power"),   QStringLiteral("Green Power"),
                                     QStringLiteral("Blue Power"),  QStringLiteral("Saturation")};
    QString v[10];
    bool any = false; // a value other than blanks
    for (int i = 0; i < 10; ++i) {
        v[i] = Text(rs, fields[i]);
        any = any || std::any_of(v[i].cbegin(), v[i].cend(), [](QChar c) { return c != QLatin1Char(' '); });
    }
    if (!any) return;
    Line(u"701 ASC_SOP(" % Padded(v[0], 6) % QLatin1Char(' ') % Padded(v[1], 6) % QLatin1Char(' ') % Padded(v[2], 6) %
         u")(" % offsets[0](v[3]) % QLatin1Char(' ') % offsets[1](v[4]) % QLatin1Char(' ') % offsets[2](v[5]) % u")(" %
         Padded(v[6], 6) % QLatin1Char(' ') % Padded(v[7], 6) % QLatin1Char(' ') % Padded(v[8], 6) % QLatin1Char(')'));
    Line(u"702 ASC_SAT " % Padded(v[9], 6));
}

} // namespace

// A version other than 1007 is treated as 1005. The date pattern has to be set before WriteHeader,
// which prints the shoot and transfer dates.
void ExportFLEx(ExportFile& file, dao::Recordset& events, const ExportSettings& settings, int version) {
    FlexWriter w{file, events, settings, version == 1007 ? 1007 : 1005, ExportVideoStandard(gsVideoStandard), {}, {},
                 settings.videoUBSource.contains(QLatin1StringView("Time")), {}};
    // The family's whole-rate standard serves the rate and video-mode look-ups only; the "Vid Std" text names
    // the standard itself, so a 525i/59.94 project is not passed off as a whole-rate one.
    w.standardText = gsVideoStandard == QLatin1StringView("1080p/24") ? QStringLiteral("1080Psf/24") : gsVideoStandard;
    // A failing look-up of the system's date form does not stop the export; the fallback ends with
    // "yy" and so passes through FlexDate unchanged.
    try {
        w.datePattern = ShortDatePattern();
    } catch (const std::exception&) {
        w.datePattern = QStringLiteral("mm-dd-yy");
    }
    w.WriteHeader();
    // WriteHeader has moved the recordset, so the loop first goes back to the header event, which
    // is also the first event written.
    for (bool more = MoveToHeaderEvent(events); more; more = MoveToNextEvent(events))
        w.WriteEvent();
}

// Picks the writer by format number. True means that a writer ran, not that the file is whole:
// write errors show in the ExportFile, through Close and ErrorText. An unknown format writes
// nothing and gives false.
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

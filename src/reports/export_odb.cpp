// The ODB file: eight header lines, three lines describing 26 fields (widths, types, names) and one line of
// 26 quoted, comma-separated fields per event.

#include <QStringBuilder>
#include <QStringList>
#include <array>

#include "configuration/config_globals.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/vb.h"
#include "reports/editing_export.h"
#include "reports/export_rows.h"

namespace strovel {

using namespace exportrows;

namespace {

// The width is text that is only announced in the file; QuotedLine neither cuts nor pads a value
// to it.
struct OdbField {
    const char* width;
    const char* type;
    const char* name;
};

// ExportODB appends a row's values in this order and the two are matched by position alone, so a
// column added, moved or dropped here needs the same change there.
constexpr std::array<OdbField, 26> kOdbFields{{
    {"24", "text", "name"},          {"8", "text", "reel"},
    {"12", "timecode", "start time"}, {"12", "timecode", "end time"},
    {"4", "text", "sequence"},       {"9", "text", "chans"},
    {"4", "text", "pic qual"},       {"4", "text", "label_std"},
    {"8", "text", "cam reel"},       {"15", "text", "start keycode"},
    {"4", "text", "start perf"},     {"4", "text", "film label_std"},
    {"12", "timecode", "start camcode"}, {"4", "text", "cam label_std"},
    {"12", "text", "cam date"},      {"15", "text", "start inkcode"},
    {"8", "text", "snd reel"},       {"12", "timecode", "snd start"},
    {"4", "text", "snd label_std"},  {"8", "text", "lab reel"},
    {"8", "text", "comp reel"},      {"24", "text", "scene"},
    {"24", "text", "shot"},          {"24", "text", "who"},
    {"64", "text", "description"},   {"100", "text", "notes"},
}};

// One line of quoted fields joined by commas.
// (OdbValue and OdbLastValue, written into one text.)
QString QuotedLine(const QStringList& values) {
    qsizetype size = 0;
    // Two quotes and a comma per value. The first value has no comma, so "24" and "8" reserve 9
    // characters for a line of 8 and the appends below need no second allocation.
    for (const QString& value : values)
        size += value.size() + 3;
    QString line;
    line.reserve(size);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) line += QLatin1Char(',');
        line += QLatin1Char('"');
        line += values[i];
        line += QLatin1Char('"');
    }
    // Line breaks inside a value, such as a note typed on two lines, become blanks here; otherwise
    // one event would spread over several lines of the file.
    return OneLine(line);
}

// The video standard code of an event by its drop-frame flag.
QString StandardCode(const ExportSettings& settings, bool drop) {
    // The HD box decides which of the two rates counts. The drop flag matters only at 30, a rate
    // of 24 has a code only with the HD box ticked, and other rates leave the text empty.
    const int rate = settings.hdVideoTC ? giVideoFrameRate : giVideoTCRate;
    if (rate == 30) return drop ? QStringLiteral("ND") : QStringLiteral("N");
    if (rate == 25) return QStringLiteral("P");
    if (rate == 24 && settings.hdVideoTC) return QStringLiteral("P24");
    return QString();
}

// A drop-frame code keeps ":" between hours, minutes and seconds and ";" before the frames.
QString DropFrameLayout(const QString& code, bool drop) {
    if (!drop || code.isEmpty()) return code;
    const QStringView c(code);
    // The digits are taken by position (0, 3, 6 and 9), whatever separators the code came with:
    // 01:02:03:04 becomes 01:02:03;04.
    return c.mid(0, 2) % QLatin1Char(':') % c.mid(3, 2) % QLatin1Char(':') % c.mid(6, 2) % QLatin1Char(';') % c.mid(9, 2);
}

// Prefix and footage in 15 characters: underscores between them when shorter, blanks as underscores.
QString KeycodeText(const QString& prefix, const QString& footage, bool wild) {
    // A wild event gets no keycode, even when its fields hold one.
    if (wild) return QString();
    QString text = prefix + footage;
    if (text.isEmpty()) return text;
    // A prefix of 8 and a footage of 5 characters make 13, so two underscores go between them.
    // Text of 15 characters or more is not cut, and below only its first 15 have their blanks
    // replaced.
    if (text.size() < 15) text = prefix + QString(15 - text.size(), QLatin1Char('_')) + footage;
    for (qsizetype i = 0; i < 15 && i < text.size(); ++i)
        if (text[i] == QLatin1Char(' ')) text[i] = QLatin1Char('_');
    return text;
}

} // namespace

// Moves the recordset's current row and leaves it at the end. The header values come from the
// first event that is no tag; without one, the header and the field lines are still written and no
// event line follows.
void ExportODB(ExportFile& file, dao::Recordset& rs, const ExportSettings& settings) {
    ExportTexts texts;
    const bool haveHeader = MoveToHeaderEvent(rs);
    // Only the first two characters of the rate are kept, because the pulldown line and the
    // sequence test below compare them with "24". With no header event the text is empty and
    // pulldown is written as 0.
    const QString rollRate =
        haveHeader ? texts.Rate(Text(rs, QStringLiteral("Film Rate")), QStringLiteral("ALE Export Text")).left(2)
                   : QString();
    const bool headerDrop = haveHeader && Flag(rs, QStringLiteral("Video TC Drop"));
    const QString headerGauge = haveHeader ? Text(rs, QStringLiteral("Film Gauge")) : QString();

    const auto header = [&file](const QString& text) { file.WriteLine(OneLine(OdbLastValue(text))); };
    header(QStringLiteral("OLEDB:REV 1"));
    header(QStringLiteral("FILMDB:REV 9"));
    header(QStringLiteral("STROVEL:VER ") + ExportVersionText(settings.versionText));
    header(QStringLiteral("label_std:") + StandardCode(settings, headerDrop));
    header(QStringLiteral("film label_std:") + texts.Gauge(headerGauge, QStringLiteral("ODB Export Text")));
    header(QStringLiteral("film rate:") + rollRate);
    header(QStringLiteral("pulldown:") + (rollRate == QLatin1StringView("24") ? QLatin1Char('1') : QLatin1Char('0')));
    header(QStringLiteral("OLEDB"));

    QStringList widths, types, names;
    // The table is held by field but written by property, so one pass splits it into three lists
    // of equal length.
    for (const OdbField& f : kOdbFields) {
        widths << QString::fromLatin1(f.width);
        types << QString::fromLatin1(f.type);
        names << QString::fromLatin1(f.name);
    }
    file.WriteLine(QuotedLine(widths));
    file.WriteLine(QuotedLine(types));
    file.WriteLine(QuotedLine(names));

    // The sequence is counted only for a 24-frame roll on 30-frame video codes with the HD box
    // unticked; in other cases each event gets "0".
    const bool sequenced = !settings.hdVideoTC && giVideoTCRate == 30 && rollRate == QLatin1StringView("24");
    QStringList v;
    // Declared outside the loop so that its kept text serves later rows with the same date.
    DateFormat shortDate(QStringLiteral("Short Date"));
    // Goes back to the row the header was read from, so that this event gets its own line too.
    for (bool more = haveHeader && MoveToHeaderEvent(rs); more; more = MoveToNextEvent(rs)) {
        const bool drop = Flag(rs, QStringLiteral("Video TC Drop"));
        const bool audioDrop = Flag(rs, QStringLiteral("Audio TC Drop"));
        const bool mos = IsMOS(rs);
        const bool wild = IsWILD(rs);
        // Each video code is converted once, so an off-A-frame code is reported once.
        const QString in = OutputVideoCode(rs, QStringLiteral("Video TC In"), settings.hdVideoTC);
        const QString out = OutputVideoCode(rs, QStringLiteral("Video TC Out"), settings.hdVideoTC);

        QString sequence = QStringLiteral("0");
        if (sequenced) {
            if (in.isEmpty()) {
                sequence.clear(); // no code to count from
            } else {
                const FrameCount f = TimeCodeToFrames(in, giVideoTCRate, drop);
                // The number of frames up to the next multiple of five; the outer remainder turns
                // 5 into 0. Frame 10 gives 0, frame 11 gives 4 and frame 14 gives 1.
                sequence = QString::number((5 - f % 5) % 5);
            }
        }
        // MOS is tested first, so an event that is both MOS and wild gets "V". An event that is
        // neither leaves the field empty.
        QString chans;
        if (mos)
            chans = QStringLiteral("V");
        else if (wild)
            chans = TracksText(Text(rs, QStringLiteral("Audio Tracks")));

        const QDate date = DateValue(Field(rs, QStringLiteral("Production Date")));
        QString soundStart, soundStd;
        if (!mos) {
            soundStart = DropFrameLayout(Text(rs, QStringLiteral("audio tc In")), audioDrop);
            // The audio drop flag counts only at a rate of 30; other rates are written as "P".
            soundStd = giAudioTCRate == 30 ? (audioDrop ? QStringLiteral("ND") : QStringLiteral("N")) : QStringLiteral("P");
        }

        v.clear();
        // The empty strings hold the places of pic qual, start camcode, cam label_std, comp reel
        // and who. Leaving one out would shift the columns after it. Scene 12 and take 3 give the
        // name 12-3 and appear again on their own as scene and shot.
        v << Text(rs, QStringLiteral("Scene")) % QLatin1Char('-') % Text(rs, QStringLiteral("Take"))
          << Trimmed(rs, QStringLiteral("VT Roll")) << DropFrameLayout(in, drop) << DropFrameLayout(out, drop) << sequence
          << chans << QString() << StandardCode(settings, drop) << Text(rs, QStringLiteral("Camera Roll"))
          << KeycodeText(Text(rs, QStringLiteral("KeyKode In Prefix")), Text(rs, QStringLiteral("KeyKode In")), wild)
          << Text(rs, QStringLiteral("Perf In"))
          << texts.Gauge(Text(rs, QStringLiteral("Film Gauge")), QStringLiteral("ODB Export Text")) << QString()
          << QString()
          << shortDate(date)
          << KeycodeText(Text(rs, QStringLiteral("Ink Prefix In")), Text(rs, QStringLiteral("Ink In")), wild)
          << Text(rs, QStringLiteral("Sound Roll")) << soundStart << soundStd << Text(rs, QStringLiteral("Lab Roll"))
          << QString() << Text(rs, QStringLiteral("Scene")) << Text(rs, QStringLiteral("Take")) << QString()
          << Text(rs, QStringLiteral("Scene Description")) << Text(rs, QStringLiteral("Comments"));
        file.WriteLine(QuotedLine(v));
    }
}

} // namespace strovel

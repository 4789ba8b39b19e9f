// The ALE file: a tab-delimited log with the sections Heading, Column and Data. The columns depend on the
// roll (its first real event's gauge), the configuration and the dialog's boxes; each data line has exactly
// one value for each column the Column line names.

#include <QStringBuilder>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <vector>

#include "configuration/config_globals.h"
#include "foundation/footage.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "reports/editing_export.h"
#include "reports/export_rows.h"

namespace strovel {

using namespace exportrows;

namespace {

// Identifies a column by its value, apart from its heading, because one column can have several
// headings: SoundTC appears as "Sound TC", "Auxiliary TC1" or "Sound TC24".
enum class AleColumn {
    Name, Tracks, Tape, FPS, Start, End, Duration, Labroll, Camroll, Dailyroll, ShootDate, SoundTC, Soundroll,
    Scene, Take, Slate, Descript, Comments, KNStart, KNEnd, Pullin, Perf, InkNumber, AuxiliaryInk, TC24, UserBitsTC,
    AscSop, AscSat
};

// What holds for the whole roll, from its header event and the settings.
struct AleRoll {
    // True for a gauge other than the three ExportALE compares with, and also when the roll has no
    // header event.
    bool otherGauge = true;
    bool threePerf = false;
    // The KeyKode goes into the Auxiliary Ink column, and KN Start and KN End stay empty.
    bool keyKodeInInk = true;
    bool column24p = false;
    bool userBitsTime = false;
};

// Holds the state of one export. ExportALE fills roll first, because WriteHeading and
// ChooseColumns read it, and then sets mos and wild for each event before it asks Value for that
// event's fields. The file, the recordset and the settings are references and must outlive the
// writer.
struct AleWriter {
    ExportFile& file;
    dao::Recordset& rs;
    const ExportSettings& settings;
    ExportTexts texts;
    AleRoll roll;
    DateFormat shootDate;
    bool mos = false, wild = false; // the current event's
    // The single source of the column order: the names line and each data line both walk this
    // list, which keeps values under their headings.
    std::vector<std::pair<AleColumn, QString>> columns;

    void WriteHeading(bool haveHeader);
    void ChooseColumns();
    QString Value(AleColumn column);
    QString FilmRateText(bool trimmed);
    QString ShootDate();
    QString KeyKode(const QString& prefixField, const QString& footageField);
    QString LegacyKeyKode();
};

// "<prefix>-<footage>", or "" when either is empty.
QString Joined(const QString& prefix, const QString& footage) {
    if (prefix.isEmpty() || footage.isEmpty()) return QString();
    return prefix % QLatin1Char('-') % footage;
}

void AleWriter::WriteHeading(bool haveHeader) {
    const QString tab = QStringLiteral("\t");
    file.WriteLine(u"Heading");
    // Brings the version to exactly 8 characters: "1.2" gets five blanks, and "10.20.3000" is cut
    // to "10.20.30".
    const QString version = (ExportVersionText(settings.versionText) + QStringLiteral("        ")).left(8);
    file.WriteLine(QStringLiteral("FIELD_DELIM\tTABS\tSTROVEL_VERSION\t") + version + tab +
                   OneLine(QStringLiteral("Sort Order: ") + settings.sortText, true));
    file.WriteLine(QStringLiteral("VIDEO_FORMAT\t") + vb::Trim(settings.videoStd));

    // Reads the event the recordset stands on, so ExportALE must have moved to the header event
    // before. Without a gauge, or without an export text for it, the FILM_FORMAT line is left out.
    const QString gauge = haveHeader ? Text(rs, QStringLiteral("Film Gauge")) : QString();
    const QString gaugeText = gauge.isEmpty() ? QString() : texts.Gauge(gauge, QStringLiteral("ALE Export Text"));
    if (!gaugeText.isEmpty())
        file.WriteLine(QStringLiteral("FILM_FORMAT\t") +
                       OneLine(roll.otherGauge ? QStringLiteral("35 mm,4 perf (") + gaugeText + QLatin1Char(')')
                                               : gaugeText,
                               true));
    file.WriteLine(u"AUDIO_FORMAT\t48kHz");
    // Unlike FILM_FORMAT, the TAPE and FPS lines are written even for a roll without events, with
    // an empty value.
    file.WriteLine(QStringLiteral("TAPE\t") + (haveHeader ? OneLine(Trimmed(rs, QStringLiteral("VT Roll")), true) : QString()));
    file.WriteLine(QStringLiteral("FPS\t") + (haveHeader ? FilmRateText(true) : QString()));
    file.WriteLine(u"");
}

void AleWriter::ChooseColumns() {
    using C = AleColumn;
    const auto add = [this](C column, const char* name) { columns.emplace_back(column, QString::fromLatin1(name)); };
    add(C::Name, "Name");
    add(C::Tracks, "Tracks");
    add(C::Tape, "Tape");
    add(C::FPS, "FPS");
    add(C::Start, "Start");
    add(C::End, "End");
    add(C::Duration, "Duration");
    add(C::Labroll, "Labroll");
    add(C::Camroll, "Camroll");
    add(C::Dailyroll, "Dailyroll");
    add(C::ShootDate, "Shoot Date");
    // Only the heading varies: an audio rate of 25 gives "Sound TC", while 24 gives "Auxiliary
    // TC1" with hdVideoTC and "Sound TC24" without. The value comes from the same field each time.
    add(C::SoundTC, giAudioTCRate != 24 ? "Sound TC" : settings.hdVideoTC ? "Auxiliary TC1" : "Sound TC24");
    add(C::Soundroll, "Soundroll");
    add(C::Scene, "Scene");
    add(C::Take, "Take");
    add(C::Slate, "Slate");
    add(C::Descript, "Descript");
    add(C::Comments, "Comments");
    add(C::KNStart, "KN Start");
    add(C::KNEnd, "KN End");
    add(C::Pullin, "Pullin");
    // A 3-perf roll under legacy KeyKode names no Perf column, so its lines carry no Perf value either.
    if (roll.threePerf && !roll.keyKodeInInk) add(C::Perf, "Perf");
    add(C::InkNumber, "Ink Number");
    // The KN columns above are named in either case; when the KeyKode moves here, Value leaves
    // them empty.
    if (roll.keyKodeInInk) add(C::AuxiliaryInk, "Auxiliary Ink");
    if (roll.column24p) add(C::TC24, "TC 24");
    if (roll.userBitsTime) add(C::UserBitsTC, settings.hdVideoTC ? "Auxiliary TC2" : "Aux TC 24");
    add(C::AscSop, "ASC_SOP");
    add(C::AscSat, "ASC_SAT");
}

// The film rate's ALE text; the video frame rate when the event's rate is empty text, "" when Null.
QString AleWriter::FilmRateText(bool trimmed) {
    const QVariant rate = Field(rs, QStringLiteral("Film Rate"));
    if (rate.isNull()) return QString();
    const QString description = rate.toString();
    if (description.isEmpty()) return QString::number(giVideoFrameRate);
    const QString text = texts.Rate(description, QStringLiteral("ALE Export Text"));
    // The heading asks for the trimmed text, the FPS column for the text as it stands.
    return trimmed ? vb::Trim(text) : text;
}

QString AleWriter::ShootDate() {
    const QDate date = DateValue(Field(rs, QStringLiteral("Production Date")));
    // ExportALE leaves the pattern empty when ShortDatePattern throws, and the column then stays
    // empty while the rest of the line is still written.
    return shootDate.pattern.isEmpty() ? QString() : shootDate(date);
}

QString AleWriter::KeyKode(const QString& prefixField, const QString& footageField) {
    return Joined(Text(rs, prefixField), Text(rs, footageField));
}

// Under a legacy KeyKode mode the prefix's last (edge-style digit - 4) characters stand after the "-".
QString AleWriter::LegacyKeyKode() {
    const QString prefix = Text(rs, QStringLiteral("KeyKode In Prefix"));
    // The clamp keeps both cuts inside the prefix. Digit 6 gives n = 2, so prefix "KJ123456" with
    // footage "0100" becomes "KJ1234-560100". Digit 4 or less gives n = 0, which puts the "-"
    // after the whole prefix.
    const qsizetype n = std::clamp<qsizetype>(settings.edgeStyleDigit - 4, 0, prefix.size());
    return QStringView(prefix).first(prefix.size() - n) % QLatin1Char('-') % QStringView(prefix).last(n) %
           Text(rs, QStringLiteral("KeyKode In"));
}

QString AleWriter::Value(AleColumn column) {
    using C = AleColumn;
    switch (column) {
    case C::Name: {
        const QString name = Text(rs, QStringLiteral("Scene")) % QLatin1Char('-') % Text(rs, QStringLiteral("Take"));
        // Without scene and take only the "-" is left, and the name is empty. A scene "12" without
        // a take still gives "12-".
        return name == QLatin1StringView("-") ? QString() : name;
    }
    case C::Tracks: {
        const QString tracks = TracksText(Text(rs, QStringLiteral("Audio Tracks")));
        // MOS is tested first, so an event that is both MOS and wild gets "V". A wild event lists
        // its audio tracks alone; for the others the "V" precedes them, as in "VA1" for the tracks
        // "A1".
        if (mos) return QStringLiteral("V");
        if (wild) return tracks;
        return QLatin1Char('V') % tracks;
    }
    case C::Tape:
        // The camRollName choice affects this column but not the heading's TAPE line, which takes
        // the VT Roll in either case.
        return Trimmed(rs, settings.camRollName ? QStringLiteral("Camera Roll") : QStringLiteral("VT Roll"));
    case C::FPS:
        return FilmRateText(false);
    case C::Start:
        return OutputVideoCode(rs, QStringLiteral("Video TC In"), settings.hdVideoTC);
    case C::End:
        return OutputVideoCode(rs, QStringLiteral("Video TC Out"), settings.hdVideoTC);
    case C::Duration:
        return OutputVideoCode(rs, QStringLiteral("Video Duration"), settings.hdVideoTC);
    case C::Labroll:
        return Text(rs, QStringLiteral("Lab Roll"));
    case C::Camroll:
        return Text(rs, QStringLiteral("Camera Roll"));
    case C::Dailyroll:
        return Text(rs, QStringLiteral("Daily Roll"));
    case C::ShootDate:
        return ShootDate();
    case C::SoundTC:
        return mos ? QString() : Text(rs, QStringLiteral("audio tc In"));
    case C::Soundroll:
        return Text(rs, QStringLiteral("Sound Roll"));
    case C::Scene:
        return Text(rs, QStringLiteral("Scene"));
    case C::Take:
        return Text(rs, QStringLiteral("Take"));
    case C::Slate:
        return Text(rs, QStringLiteral("Slate"));
    case C::Descript:
        return Text(rs, QStringLiteral("Scene Description"));
    case C::Comments:
        return Text(rs, QStringLiteral("Comments"));
    case C::KNStart:
        // Empty for the whole roll when the KeyKode is carried by Auxiliary Ink, and for a wild
        // event in any roll; KN End follows the same rule.
        if (roll.keyKodeInInk || wild) return QString();
        return KeyKode(QStringLiteral("KeyKode In Prefix"), QStringLiteral("KeyKode In"));
    case C::KNEnd:
        if (roll.keyKodeInInk || wild) return QString();
        return KeyKode(QStringLiteral("KeyKode Out Prefix"), QStringLiteral("KeyKode out"));
    case C::Pullin:
        return Text(rs, QStringLiteral("Pulldown In"));
    case C::Perf:
        return Text(rs, QStringLiteral("Perf In"));
    case C::InkNumber:
        return wild ? QString() : KeyKode(QStringLiteral("Ink Prefix In"), QStringLiteral("Ink In"));
    case C::AuxiliaryInk: {
        if (wild) return QString();
        const QString keyKode = KeyKode(QStringLiteral("KeyKode In Prefix"), QStringLiteral("KeyKode In"));
        // The empty test must come first: LegacyKeyKode always inserts a "-", so an event without
        // KeyKode would otherwise show a lone dash.
        return keyKode.isEmpty() || !gbLegacyKeyKode ? keyKode : LegacyKeyKode();
    }
    case C::TC24:
        // The column is chosen by the video standard alone, so with hdVideoTC it stays in the file
        // and its values are empty.
        return settings.hdVideoTC ? QString() : Text(rs, QStringLiteral("Video TC In"));
    case C::UserBitsTC:
        return DigitsToTimeCode(Text(rs, QStringLiteral("Video UB In")), Flag(rs, QStringLiteral("Video TC Drop")));
    case C::AscSop: {
        // Three bracketed triples in the order slope, offset, power, each red, green, blue: "(1 1
        // 1)(0 0 0)(1 1 1)". Empty fields still leave the brackets and blanks in place.
        return u'(' % Text(rs, QStringLiteral("Red Slope")) % u' ' % Text(rs, QStringLiteral("Green Slope")) % u' ' %
               Text(rs, QStringLiteral("Blue Slope")) % u")(" % Text(rs, QStringLiteral("Red Offset")) % u' ' %
               Text(rs, QStringLiteral("Green Offset")) % u' ' % Text(rs, QStringLiteral("Blue Offset")) % u")(" %
               Text(rs, QStringLiteral("Red Power")) % u' ' % Text(rs, QStringLiteral("Green Power")) % u' ' %
               Text(rs, QStringLiteral("Blue Power")) % u')';
    }
    case C::AscSat:
        return Text(rs, QStringLiteral("Saturation"));
    }
    return QString();
}

} // namespace

void ExportALE(ExportFile& file, dao::Recordset& events, const ExportSettings& settings) {
    // Aggregate initialization follows the declaration order of AleWriter, so a member added or
    // moved there must be matched here.
    AleWriter w{file, events, settings, {}, {}, {}, false, false, {}};
    try {
        w.shootDate.pattern = ShortDatePattern();
    } catch (const std::exception&) {
        w.shootDate.pattern.clear(); // a short date form without month numbers: no shoot dates
    }

    const bool haveHeader = MoveToHeaderEvent(events);
    if (haveHeader) {
        const QString gauge = Text(events, QStringLiteral("Film Gauge"));
        // The gauge is compared as exact text; a name spelled differently counts as another gauge
        // and sends the KeyKode to Auxiliary Ink.
        w.roll.otherGauge = gauge != QLatin1StringView("35 mm 4 perf") && gauge != QLatin1StringView("35 mm 3 perf") &&
                            gauge != QLatin1StringView("16 mm 20 frm/key");
        w.roll.threePerf = gauge == QLatin1StringView("35 mm 3 perf");
    }
    // Must be settled before WriteHeading and ChooseColumns run. For a 3-perf roll with
    // gbLegacyKeyKode set, this is true although otherGauge is false, so Auxiliary Ink is named
    // and Perf is not.
    w.roll.keyKodeInInk = w.roll.otherGauge || gbLegacyKeyKode;
    w.roll.column24p = ExportVideoStandard(gsVideoStandard) == QLatin1StringView("1080p/24");
    w.roll.userBitsTime = settings.videoUBSource.contains(QLatin1StringView("Time"));

    w.WriteHeading(haveHeader);
    w.ChooseColumns();
    file.WriteLine(u"Column");
    QStringList names;
    for (const auto& column : w.columns)
        names << column.second;
    file.WriteLine(names.join(QLatin1Char('\t')));
    file.WriteLine(u"");

    file.WriteLine(u"Data");
    QString line;
    // Moves to the header event again, so that the first data line is that event. Without one the
    // loop does not run, and the file ends after the "Data" line.
    for (bool more = haveHeader && MoveToHeaderEvent(events); more; more = MoveToNextEvent(events)) {
        line.truncate(0); // keeps its room for the next line
        // Both flags must be set before the columns are walked, since Value reads them for the
        // tracks, the sound time code and the film numbers.
        w.mos = IsMOS(events);
        w.wild = IsWILD(events);
        for (size_t i = 0; i < w.columns.size(); ++i) {
            // The tab depends on the position, not on the value, so an empty value keeps its place
            // and the later ones stay under their headings.
            if (i > 0) line += QLatin1Char('\t');
            line += OneLine(w.Value(w.columns[i].first), true);
        }
        file.WriteLine(line);
    }
}

} // namespace strovel

/*
 * Turns a set of film transfer events into fixed-width text lines: a header line, one record for
 * the roll, then one line per event that is not a tag event. EventColumns sets the layout for a
 * version as an ordered table of widths, rules and field names; WriteFtl finds each field's place
 * once and has AppendColumn add the cells row by row. HeaderLine and RollRecord spell out the same
 * positions by hand, so a changed width has to be changed in all three. Finished lines leave
 * through a sink, which the ExportFTL functions tie to an export file.
 */
#include "reports/ftl_export.h"

#include "capture/capture_engine.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "reports/export_file.h"
#include "reports/export_format.h"

#include <QDate>
#include <QDateTime>
#include <vector>

namespace strovel {

namespace {

// How a column turns its field into text.
enum class Rule {
    Blank,        // blanks
    RecordNumber, // the record number, right-aligned
    Left,         // the field's text, left-aligned
    Right,        // the field's text, right-aligned
    Trimmed,      // the field's text without outer blanks, left-aligned (perfs, ink prefixes)
    Date,         // mm/dd/yy, blanks for anything that is no date
    Drop,         // ".T." or ".F."
    VideoLeft,    // a video time code at the output rate, left-aligned
    VideoRight,   // the same, right-aligned (its last characters)
    KeyNumber,    // feet and frames of a feet+frames text without the "+", right-aligned
};

// One cell of the event line. The field name stays null for Blank and RecordNumber, which take
// nothing from the row.
struct Column {
    Rule rule;
    int width;
    const char* field = nullptr;
};

// Pads first and cuts afterwards, so the result has exactly the given width even for a null text.
QString LeftIn(const QString& text, int width) { return (text + QString(width, u' ')).left(width); }

// Null becomes an empty text, which the column rules then fill with blanks. Doubles get at most 15
// significant digits, so 0.1 + 0.2 prints as 0.3 and 2.0 as 2.
QString FtlText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// Accepts date values and texts in ISO form, with or without a time. Other types and texts, such
// as 09/14/95, give an invalid date, which DateText shows as blanks.
QDate DateOf(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        return at.isValid() ? at.date() : QDate::fromString(text, Qt::ISODate);
    }
    return {};
}

// Dates are month/day/two-digit year whatever the locale.
QString DateText(const QVariant& value) {
    const QDate date = DateOf(value);
    // Both results are eight characters long; the Date rule appends them without looking at the
    // column's width.
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString(8, u' ');
}

// The events of a roll share few dates: the last date's text is kept.
struct DateTexts {
    QDate last;
    QString text;
    const QString& operator()(const QVariant& value) {
        const QDate date = DateOf(value);
        // The null text marks that nothing is kept yet. Comparing dates alone would not do: an
        // invalid first date equals the initial one, and the empty text returned would shift the
        // rest of the line left by eight.
        if (text.isNull() || date != last) {
            last = date;
            text = DateText(value);
        }
        return text;
    }
};

// The event record's columns: the common columns, KEYIN/KEYOUT with KeyKode or ink numbers, PERFIN and
// PERFOUT from version 1.1, the ink numbers, lab roll, daily roll and slate of version 2.0.
std::vector<Column> EventColumns(FtlVersion version) {
    // The blanks put the values under their headings. The seven before Video TC Drop are one
    // separator and six more, so the three-character flag ends under the last letter of the
    // nine-character VTTC_DROP; the eight before the audio flag do the same for NAGRA_DROP.
    std::vector<Column> c = {
        {Rule::RecordNumber, 7},          {Rule::Right, 7, "Event Number"},     {Rule::Blank, 1},
        {Rule::Left, 7, "Camera Roll"},   {Rule::Blank, 1},                     {Rule::Left, 9, "Sound Roll"},
        {Rule::Blank, 1},                 {Rule::Date, 8, "Production Date"},   {Rule::Blank, 1},
        {Rule::Left, 6, "Scene"},         {Rule::Blank, 1},                     {Rule::Left, 4, "Take"},
        {Rule::Blank, 1},                 {Rule::VideoLeft, 11, "Video TC In"}, {Rule::Blank, 1},
        {Rule::VideoLeft, 11, "Video TC Out"}, {Rule::Blank, 1},                {Rule::VideoRight, 8, "Video Duration"},
        {Rule::Blank, 1},                 {Rule::Left, 11, "audio tc In"},      {Rule::Blank, 7},
        {Rule::Drop, 3, "Video TC Drop"}, {Rule::Blank, 8},                     {Rule::Drop, 3, "Audio TC Drop"},
        {Rule::Blank, 1},
    };
    const auto add = [&c](std::initializer_list<Column> more) { c.insert(c.end(), more); };
    // Both branches fill 14 characters for each end, 4 + 4 + 6 for ink and 8 + 6 for KeyKode, so
    // the columns that follow start at the same place in either case.
    if (version == FtlVersion::V11Ink)
        add({{Rule::Blank, 4}, {Rule::Trimmed, 4, "Ink Prefix In"}, {Rule::KeyNumber, 6, "Ink In"}, {Rule::Blank, 1},
             {Rule::Blank, 4}, {Rule::Trimmed, 4, "Ink Prefix Out"}, {Rule::KeyNumber, 6, "Ink out"}});
    else
        add({{Rule::Left, 8, "KeyKode In Prefix"}, {Rule::KeyNumber, 6, "KeyKode In"}, {Rule::Blank, 1},
             {Rule::Left, 8, "KeyKode Out Prefix"}, {Rule::KeyNumber, 6, "KeyKode out"}});
    add({{Rule::Blank, 1},      {Rule::Left, 6, "Pulldown In"}, {Rule::Blank, 1}, {Rule::Left, 7, "Pulldown Out"},
         {Rule::Blank, 1},      {Rule::Right, 8, "Footage"},     {Rule::Blank, 1}, {Rule::Left, 35, "Scene Description"},
         {Rule::Blank, 1},      {Rule::Left, 80, "Comments"},    {Rule::Blank, 1}, {Rule::Date, 8, "Print Date"},
         {Rule::Blank, 1},      {Rule::Right, 4, "Load"},        {Rule::Blank, 1}, {Rule::Date, 8, "Loaded"},
         {Rule::Blank, 1},      {Rule::Left, 10, "Video Frames"}, {Rule::Blank, 1}});
    if (version != FtlVersion::V10)
        add({{Rule::Trimmed, 6, "Perf In"}, {Rule::Blank, 1}, {Rule::Trimmed, 7, "Perf Out"}});
    // Here the ink numbers come in addition to the KeyKode ones. Each takes 12 characters under
    // its heading, two blanks, four for the prefix and six for the number; the third blank is the
    // separator.
    if (version == FtlVersion::V20)
        add({{Rule::Blank, 3}, {Rule::Trimmed, 4, "Ink Prefix In"}, {Rule::KeyNumber, 6, "Ink In"}, {Rule::Blank, 3},
             {Rule::Trimmed, 4, "Ink Prefix Out"}, {Rule::KeyNumber, 6, "Ink out"}, {Rule::Blank, 1},
             {Rule::Left, 7, "Lab Roll"}, {Rule::Blank, 1}, {Rule::Left, 8, "Daily Roll"}, {Rule::Blank, 1},
             {Rule::Left, 6, "Slate"}});
    return c;
}

// The blank runs follow the column widths: DESCRIPT and 28 blanks make 36, the 35 of the
// description and a separator; COMMENTS and 73 make 81, for 80 and a separator.
QString HeaderLine(FtlVersion version) {
    const QString common =
        QStringLiteral("Record#  EVENT CAMROLL SOUNDROLL DOP      SCENE  TAKE ") +
        QStringLiteral("VTTC_IN     VTTC_OUT    DURATION NAGRA_IN    VTTC_DROP NAGRA_DROP KEYIN          KEYOUT         "
                       "PULLIN PULLOUT FOOTAGE  DESCRIPT") +
        QString(28, u' ') + QStringLiteral("COMMENTS") + QString(73, u' ') +
        QStringLiteral("PRINTED  LOAD LOADED   DUR_FRAMES");
    switch (version) {
    case FtlVersion::V10:
        return common;
    case FtlVersion::V11:
    case FtlVersion::V11Ink:
        return common + QStringLiteral(" PERFIN PERFOUT");
    case FtlVersion::V20:
        break;
    }
    return common + QStringLiteral(" PERFIN PERFOUT INK_IN       INK_OUT      LABROLL DLYROLL  SLATE ");
}

// What the roll record shows of the roll's first real event; empty without one.
struct RollFacts {
    // Set before the fields are read, so an error on a later field still leaves the event counted
    // as found, with the values read up to then.
    bool found = false;
    // Keeps a null roll apart from an empty one: the null roll prints as blanks, while an empty
    // one goes through the padding and becomes 00000 before version 2.0.
    bool rollMissing = false;
    QString gauge, rate, roll;
};

// The roll is record 1 with event number 0, laid out on the event columns. Each literal fills the
// first 54 characters, up to Video TC In, with its date under Production Date and the version
// texts under the camera and sound rolls.
QString RollRecord(FtlVersion version, const RollFacts& facts, const QString& videoMode) {
    const QString versionColumns = version == FtlVersion::V10      ? QStringLiteral("      1      0                   04/28/92             ")
                                   : version == FtlVersion::V11    ? QStringLiteral("      1      0 1.10    1.10      07/28/94             ")
                                   : version == FtlVersion::V11Ink ? QStringLiteral("      1      0         1.10      07/28/94             ")
                                                                   : QStringLiteral("      1      0 2.0     2.0       09/14/95             ");
    QString gauge, rate, transferDate(8, u' ');
    if (facts.found) {
        gauge = LookupString(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"),
                             QStringLiteral("Export Text"), facts.gauge);
        rate = LookupString(gdbSystem, QStringLiteral("Film Rate"), QStringLiteral("Description"),
                            QStringLiteral("Export Text"), facts.rate);
        // A failed query leaves the eight blanks set above, so the record keeps its width and the
        // export goes on without a transfer date.
        try {
            dao::Recordset rolls = gdbProject.OpenRecordset(
                QStringLiteral("SELECT [Transfer Date] FROM [VT Rolls] WHERE [VT Roll] = ?"), dao::dbOpenSnapshot,
                dao::dbReadOnly, {facts.roll});
            if (!rolls.Eof()) transferDate = DateText(rolls[0]);
        } catch (const std::exception&) {
        }
    }
    QString trimmed = facts.roll;
    while (trimmed.startsWith(u' '))
        trimmed.remove(0, 1);
    const bool haveRoll = facts.found && !facts.rollMissing;
    // Both forms take 11 characters. Before version 2.0 the roll is padded with zeros to five, so
    // 12 gives VTRoll00012 and 1234567 keeps its last five digits. Version 2.0 puts five blanks in
    // front, keeps the last eight characters and fills up on the right, so 12 becomes five blanks,
    // 12 and one blank.
    const QString roll = version == FtlVersion::V20
                             ? QStringLiteral("VTR") + (haveRoll ? LeftIn((QString(5, u' ') + trimmed).right(8), 8)
                                                                 : QString(8, u' '))
                             : QStringLiteral("VTRoll") +
                                   (haveRoll ? (QStringLiteral("00000") + trimmed).right(5) : QString(5, u' '));
    // Stands in for the columns that version 1.0 lacks: 15 blanks for the perfs (1 + 6 + 1 + 7),
    // and 50 more in version 2.0 for ink numbers, lab roll, daily roll and slate.
    const QString tail = version == FtlVersion::V10 ? QString() : QString(version == FtlVersion::V20 ? 65 : 15, u' ');
    // Gauge, rate and video mode with their blanks fill the description and its separator, 10 + 1
    // + 5 + 1 + 5 + 14 = 36. Roll, transfer date, operator and assistant share the 80 characters
    // of the comments, 11 + 14 + 27 + 28, so lengthening one means shortening another.
    return versionColumns + QString(51, u' ') + QStringLiteral(".F.") + QString(8, u' ') + QStringLiteral(".F.") +
           QString(50, u' ') + QStringLiteral("0+00 ") + LeftIn(gauge, 10) + u' ' + LeftIn(rate, 5) + u' ' +
           LeftIn(videoMode, 5) + QString(14, u' ') + roll + QStringLiteral(" TDate") + transferDate +
           QStringLiteral(" XferOp") +
           LeftIn(FirstRecordString(gdbProject, QStringLiteral("Project"), QStringLiteral("Telecine Operator")), 20) +
           QStringLiteral(" AsstEd") +
           LeftIn(FirstRecordString(gdbProject, QStringLiteral("Project"), QStringLiteral("Assistant Editor")), 21) +
           QStringLiteral(" ") + QStringLiteral("  /  /  ") + QString(6, u' ') + QStringLiteral("  /  /  ") +
           QStringLiteral(" 0") + QString(9, u' ') + tail;
}

// Appends a text left-aligned (cut to the width, then blanks) or right-aligned (blanks, then its last
// characters) without making pieces of its own.
void AppendLeft(QString& line, QStringView text, int width) {
    // The limit keeps first() within the text, and makes the resize below add nothing when the
    // text is as long as the column or longer.
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    line.append(text.first(n));
    line.resize(line.size() + (width - n), u' ');
}
void AppendRight(QString& line, QStringView text, int width) {
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    line.resize(line.size() + (width - n), u' ');
    // An overlong text loses its beginning: the time code 00:01:02:03 in the eight characters of
    // the duration becomes 01:02:03, without the hours.
    line.append(text.last(n));
}

// Adds one cell to the end of the line. Nothing here checks the position, so each rule has to add
// exactly the column's width or the later cells move. A null value, also used for a field the set
// lacks, gives blanks, or .F. for a flag.
void AppendColumn(QString& line, const Column& column, const QVariant& value, int record, DateTexts& dates) {
    const int w = column.width;
    switch (column.rule) {
    case Rule::Blank:
        line.resize(line.size() + w, u' ');
        return;
    case Rule::RecordNumber:
        AppendRight(line, QString::number(record), w);
        return;
    case Rule::Left:
        AppendLeft(line, FtlText(value), w);
        return;
    case Rule::Right:
        AppendRight(line, FtlText(value), w);
        return;
    case Rule::Trimmed:
        // The view points into a temporary text that lives until the end of this statement;
        // keeping the view in a variable of its own would leave it dangling.
        AppendLeft(line, QStringView(FtlText(value)).trimmed(), w);
        return;
    case Rule::Date:
        line.append(dates(value));
        return;
    case Rule::Drop:
        line.append(!value.isNull() && value.toBool() ? u".T." : u".F.");
        return;
    case Rule::VideoLeft:
    case Rule::VideoRight: {
        const QString code = FtlText(value);
        // An empty code is not handed to the conversion, so an event without a time code gets a
        // blank column.
        const QString converted = code.isEmpty() ? QString() : ConvertToOutputRate(code);
        if (column.rule == Rule::VideoLeft)
            AppendLeft(line, converted, w);
        else
            AppendRight(line, converted, w);
        return;
    }
    case Rule::KeyNumber: {
        // The first four and the last two characters: feet and frames without the "+".
        const QString text = FtlText(value);
        const QStringView feet = QStringView(text).first(std::min<qsizetype>(4, text.size()));
        const QStringView frames = QStringView(text).last(std::min<qsizetype>(2, text.size()));
        // 1234+05 becomes 123405 and fills the six characters exactly; an empty text gives six
        // blanks. The width must be at least six, since a smaller one would make the difference
        // negative and cut into the line already built.
        line.resize(line.size() + (w - feet.size() - frames.size()), u' ');
        line.append(feet);
        line.append(frames);
        return;
    }
    }
}

} // namespace

// The search for the roll facts begins at the set's current row, while the event lines begin at
// the first one. Header and roll record are sent even when the set holds no events.
void WriteFtl(FtlVersion version, dao::Recordset& events, const QString& videoMode, const FtlLineSink& sink) {
    const std::vector<Column> columns = EventColumns(version);
    // The place of each column's field in the rows; -1 when the set has no such field.
    std::vector<int> fieldOf(columns.size(), -1);
    // Names are matched once here, without regard to case, so the row loop can fetch by index. The
    // first match wins.
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field)
            for (int f = 0; f < events.FieldCount(); ++f)
                if (events.FieldName(f).compare(QLatin1String(columns[c].field), Qt::CaseInsensitive) == 0) {
                    fieldOf[c] = f;
                    break;
                }

    RollFacts facts;
    try {
        // Tag events are skipped here as in the loop below, so the roll's facts come from the
        // first event that gets a line.
        while (!events.Eof() && IsTagEvent(events))
            events.MoveNext();
        if (!events.Eof()) {
            facts.found = true;
            facts.gauge = FtlText(events[QStringLiteral("Film Gauge")]);
            facts.rate = FtlText(events[QStringLiteral("Film Rate")]);
            const QVariant roll = events[QStringLiteral("VT Roll")];
            facts.rollMissing = roll.isNull();
            facts.roll = FtlText(roll);
        }
    } catch (const std::exception&) {
    }
    sink(HeaderLine(version));
    sink(RollRecord(version, facts, videoMode));

    int record = 1;
    try {
        // The search above has moved the cursor, so the set is rewound to write the skipped and
        // inspected rows' successors and the first event alike. The count is tested first because
        // moving to the first row of an empty set is an error.
        if (events.RecordCount() > 0) events.MoveFirst();
    } catch (const std::exception&) {
        return;
    }
    QString line;
    // Production, print and load dates usually differ within a row; a single shared memory would
    // be overwritten at each date cell and save nothing.
    std::vector<DateTexts> dates(columns.size()); // one for each column
    // The move to the next row stands outside the try, so its failure ends the export and reaches
    // the caller instead of repeating the same row.
    for (; !events.Eof(); events.MoveNext()) {
        try {
            if (IsTagEvent(events)) continue;
            // The roll record holds number 1, so the first event gets 2. Tag events take no
            // number; a record that fails later in this block has already used its own.
            ++record;
            line.truncate(0);
            for (size_t c = 0; c < columns.size(); ++c)
                AppendColumn(line, columns[c], fieldOf[c] >= 0 ? events[fieldOf[c]] : QVariant(), record, dates[c]);
            // Sent once the columns are complete, so a record that fails halfway leaves no partial
            // line.
            sink(line);
        } catch (const std::exception&) {
            // A record that cannot be read is passed over; the next one follows.
        }
    }
}

namespace {

void WriteTo(FtlVersion version, ExportFile& file, dao::Recordset& events, const QString& videoMode) {
    // The lambda refers to the caller's file, which is enough because WriteFtl calls the sink only
    // while it runs and does not keep it.
    WriteFtl(version, events, videoMode, [&file](const QString& line) { file.WriteLine(line); });
}

} // namespace

void ExportFTL10(ExportFile& file, dao::Recordset& events, const QString& videoMode) {
    WriteTo(FtlVersion::V10, file, events, videoMode);
}
void ExportFTL11(ExportFile& file, dao::Recordset& events, const QString& videoMode) {
    WriteTo(FtlVersion::V11, file, events, videoMode);
}
// Shares the header line of version 1.1 though KEYIN and KEYOUT hold ink numbers; the roll record
// differs, with 1.10 under the sound roll alone.
void ExportFTL11Ink(ExportFile& file, dao::Recordset& events, const QString& videoMode) {
    WriteTo(FtlVersion::V11Ink, file, events, videoMode);
}
void ExportFTL20(ExportFile& file, dao::Recordset& events, const QString& videoMode) {
    WriteTo(FtlVersion::V20, file, events, videoMode);
}

} // namespace strovel

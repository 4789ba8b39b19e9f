/*
 * Fills the shared table gaKKID and answers look-ups in it, and turns jam reason numbers into
 * label text and colours. Both fill routines hand their records one by one to StoreKKIDRecord,
 * which picks the column from the record's position. The look-ups read whatever the table holds at
 * that moment, so a fill has to come before them. A look-up by format code finds its column
 * through ColumnOfFormat, the search by letters through the manufacturer letter. The jam reason
 * functions do not touch the table.
 */
#include "devicelink/keykode_table.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "platform/controls/control.h"
#include "platform/dao/dao.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/vb.h"

namespace strovel {

namespace {

using controls::vbBlack;
using controls::vbButtonFace;
using controls::vbRed;
using controls::vbYellow;

// Codes 10 apart share a column, so 3 and 13 both give 3; 22 joins 2 and 12, and 99 has column 4
// to itself. The -1 for other codes must be tested before gaKKID is indexed.
int ColumnOfFormat(int16_t formatCode) {
    switch (formatCode) {
    case 0:
    case 10:
        return 0;
    case 1:
    case 11:
        return 1;
    case 2:
    case 12:
    case 22:
        return 2;
    case 3:
    case 13:
        return 3;
    case 99:
        return 4;
    default:
        return -1;
    }
}

JamReasonStyle Plain(const QString& text) {
    return {text, vbBlack, vbButtonFace, false};
}
JamReasonStyle Warning(const QString& text) {
    return {text, vbYellow, vbBlack, false};
}
JamReasonStyle Alarm(const QString& text) {
    return {text, vbRed, vbBlack, true};
}

// The comparison is strict: with the lock panel off, 30 is not above the threshold but 31 is; with
// it on, 0 is not but 1 is. The sign counts, so a negative difference is never above.
bool AboveThreshold(const QString& difference, bool lockPanelEnabled) {
    return vb::CDbl(QVariant(difference)) > (lockPanelEnabled ? 0 : 30);
}

} // namespace

namespace {

// Record r (from 0) of [KeyKode IDs]: records 1 to 4 fill columns 1 to 4, the fifth overlays
// column 2 where its letter is not "?", the sixth fills column 0.
void StoreKKIDRecord(size_t r, const KeyKodeIdRecord& record) {
    const QString letter = record.manufacturer.left(1);
    for (int id = 0; id < 100; ++id) {
        const QString& code = record.codes[id];
        // Column 2 is written at r = 1 and partly overwritten at r = 4, so the records must arrive
        // in order. The overlay replaces the manufacturer letter too, which lets column 2 hold
        // entries of two manufacturers.
        if (r < 4)
            gaKKID[r + 1][id] = letter + code;
        else if (r == 4 && code != QLatin1String("?"))
            gaKKID[2][id] = letter + code;
        else if (r == 5)
            gaKKID[0][id] = letter + code;
    }
}

// Without a sixth record nothing else fills column 0; with this placeholder KeyKodeIdLetter gives
// "?" for its ids.
void MarkColumnZeroUnknown() {
    for (QString& entry : gaKKID[0])
        entry = QStringLiteral("O?");
}

} // namespace

// The table is not cleared first: with fewer than six records, the columns without a record keep
// their earlier entries, except column 0.
void FillKKIDArray(const std::vector<KeyKodeIdRecord>& records) {
    if (records.size() < 6) MarkColumnZeroUnknown();
    for (size_t r = 0; r < records.size() && r < 6; ++r)
        StoreKKIDRecord(r, records[r]);
    // Comes after the loop because the fourth record also writes id 32 of column 4 and would
    // replace this fixed entry.
    gaKKID[4][32] = QStringLiteral("I ");
}

void InitKKIDArray() {
    dao::Database db;
    dao::Recordset rs;
    try {
        db = gwsMain.OpenDatabase(ProgramFolder() + QStringLiteral("/KKID.MDB"));
        rs = db.OpenRecordset(QStringLiteral("KeyKode IDs"), dao::dbOpenTable);
        // Rows are read one by one so that the entries of the rows before a failure stay.
        if (rs.RecordCount() < 6) MarkColumnZeroUnknown();
        for (size_t r = 0; r < 6 && !rs.Eof(); ++r, rs.MoveNext()) {
            KeyKodeIdRecord record;
            const QVariant manufacturer = rs[QStringLiteral("MANUF")];
            if (manufacturer.isNull())
                throw StrovelError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("InitKKIDArray"));
            record.manufacturer = manufacturer.toString();
            for (int id = 0; id < 100; ++id) {
                const QVariant value = rs[QStringLiteral("C%1").arg(id)];
                // A null film letter leaves the entry with the manufacturer letter alone. This
                // holds for the fifth record as well, since only "?" is skipped there.
                record.codes[id] = value.isNull() ? QString() : value.toString();
            }
            StoreKKIDRecord(r, record);
        }
        gaKKID[4][32] = QStringLiteral("I ");
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error initializing KeyKode ID array."), QString(), QStringLiteral("Main"),
                    QStringLiteral("InitKKIDArray"), e);
    }
    // The closing has its own try block so that it also runs after a failed fill; the recordset
    // may not have been opened by then.
    try {
        if (rs.IsOpen()) rs.Close();
        db.Close();
    } catch (const std::exception&) {
        // Failures of the closing are ignored.
    }
}

QString KeyKodeIdPrefix(int16_t formatCode, int16_t id) {
    const int column = ColumnOfFormat(formatCode);
    if (column < 0) return QStringLiteral("??");
    if (id < 0 || id > 99)
        throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("KeyKodeIdPrefix"));
    return gaKKID[column][id];
}

QString KeyKodeIdLetter(int16_t formatCode, int16_t id) {
    const int column = ColumnOfFormat(formatCode);
    if (column < 0 || id < 0 || id > 99) return QStringLiteral("?");
    return gaKKID[column][id].right(1);
}

int KeyKodeColumnOfManufacturer(const QString& letter) {
    const QString upper = letter.toUpper();
    if (upper == QLatin1String("A")) return 1;
    if (upper == QLatin1String("K") || upper == QLatin1String("E")) return 2;
    if (upper == QLatin1String("F")) return 3;
    if (upper == QLatin1String("O")) return 0;
    return 4;
}

// The column is found in any case, but the comparison with the entries is case-sensitive, so the
// letters must be passed as they are stored. An empty film letter matches the manufacturer's first
// entry.
int16_t KeyKodeIdOfPrefix(const QString& manufacturer, const QString& film) {
    const auto& column = gaKKID[KeyKodeColumnOfManufacturer(manufacturer)];
    for (int16_t id = 0; id < 100; ++id)
        if (column[id].startsWith(manufacturer) && column[id].endsWith(film)) return id;
    // Id 0 is also a valid match, so the result alone does not tell a miss from a hit at 0.
    return 0;
}

JamReasonStyle KeyKodeJamReasonText(int16_t reason, bool kkJamManual, const QString& difference,
                                    bool lockPanelEnabled) {
    // Manual jamming hides the reason, and the difference text is then not converted at all.
    if (kkJamManual) return Warning(QStringLiteral("KeyKode Manual"));
    switch (reason) {
    case 0:
        return Plain(QString());
    case 1:
        return Warning(QStringLiteral("Feet Different"));
    case 2:
        return Warning(QStringLiteral("Frames Different"));
    case 3:
        return Warning(QStringLiteral("Key Info Different"));
    case 4:
        return Warning(QStringLiteral("Prefix Different"));
    case 5:
        return Warning(QStringLiteral("KeyKode Manual"));
    case 6:
        return Warning(QStringLiteral("KeyKode Missing"));
    case 8:
        return Warning(QStringLiteral("Perf Different"));
    case 9:
        // With the lock panel off, a difference of "45" gives the alarm and "12" the warning; with
        // it on, both give the alarm.
        return AboveThreshold(difference, lockPanelEnabled) ? Alarm(QStringLiteral("Splice - Rejam KK?"))
                                                            : Warning(QStringLiteral("No KeyKode Jam - Before Ref"));
    case 10:
    case 11:
        return Warning(QStringLiteral("KeyKode within Play Window"));
    default:
        return Plain(QStringLiteral("KeyKode Jam Reason %1").arg(reason));
    }
}

// Works like the KeyKode version but has no manual flag; reasons without a text here, such as 1, 4
// and 8, show their number.
JamReasonStyle FilmTCJamReasonText(int16_t reason, const QString& difference, bool lockPanelEnabled) {
    switch (reason) {
    case 0:
        return Plain(QString());
    case 2:
        return Warning(QStringLiteral("Time Different"));
    case 3:
        return Warning(QStringLiteral("User Bits Different"));
    case 5:
        return Warning(QStringLiteral("Film TC Jam Off"));
    case 6:
        return Warning(QStringLiteral("Film TC Missing"));
    case 9:
        return AboveThreshold(difference, lockPanelEnabled) ? Alarm(QStringLiteral("Camera Stop - Rejam TC?"))
                                                            : Warning(QStringLiteral("No Film TC Jam - Before Ref"));
    case 10:
    case 11:
        return Warning(QStringLiteral("Film TC within Play Window"));
    default:
        return Plain(QStringLiteral("Film TC Jam Reason %1").arg(reason));
    }
}

} // namespace strovel

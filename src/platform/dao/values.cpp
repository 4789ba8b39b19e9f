/*
 * Converts values between QVariant and the forms kept in SQLite, and field types between their
 * codes and declared SQL text. On the way in, ToStored checks a value against its column and
 * yields what BindValue then hands to a statement; on the way out, ReadValue uses the declared
 * type to rebuild a Boolean, number, date or text. Dates share the text form of kIsoFormat, with
 * ParseDate accepting other spellings. ToStored raises errors for unfit values, whereas ReadValue
 * returns a date text it cannot interpret as plain text.
 */
#include "platform/dao/values.h"

#include <algorithm>

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <limits>
#include <sqlite3.h>

#include "platform/dao/errors.h"
#include "platform/vb_date.h"

namespace strovel::dao {
namespace {

const char* const kIsoFormat = "yyyy-MM-ddTHH:mm:ss";

// True counts as -1, whether it comes as a Boolean or as the word in any case, so a Long column
// receives -1 while the Boolean case of ToStored reduces it to 1. Text that is no number raises
// errConversion.
double ToNumber(const QVariant& value) {
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare("true", Qt::CaseInsensitive) == 0) return -1;
        if (text.compare("false", Qt::CaseInsensitive) == 0) return 0;
        number = text.toDouble(&ok);
        break;
    }
    default:
        number = value.toDouble(&ok);
        break;
    }
    if (!ok) Raise(errConversion);
    return number;
}

QVariant WholeNumber(const QVariant& value, double low, double high) {
    // Fractions are rounded half to even, as the engine rounds them.
    const double number = std::nearbyint(ToNumber(value));
    // The range is tested after rounding: for a Byte, 255.4 becomes 255 and passes, while 255.5
    // becomes 256 and overflows.
    if (number < low || number > high) Raise(errOverflow);
    return QVariant(static_cast<qlonglong>(number));
}

// The date of a stored form, "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss" (blanks around it allowed); invalid for any
// other text and for a form whose date or time does not exist, which the general reading then decides.
template <typename Char> QDateTime StoredFormDate(const Char* text, qsizetype size) {
    auto blank = [](Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (size > 0 && blank(text[0])) {
        ++text;
        --size;
    }
    while (size > 0 && blank(text[size - 1]))
        --size;
    // Ten characters are matched against the pattern only up to the day, which leaves the time
    // fields at zero: 2024-03-05 means midnight.
    if (size != 10 && size != 19) return {};
    static constexpr char kPattern[] = "0000-00-00T00:00:00";
    int fields[6] = {};
    int field = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char want = kPattern[i];
        const auto c = static_cast<char16_t>(text[i]);
        if (want != '0') {
            if (c != static_cast<char16_t>(want)) return {};
            ++field;
        } else if (c >= '0' && c <= '9') {
            fields[field] = fields[field] * 10 + (c - '0');
        } else {
            return {};
        }
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !time.isValid()) return {};
    // Making a local date and time looks at the time zone each time; rows share few dates, so each is made once.
    thread_local QHash<qint64, QDateTime> made;
    // Each factor exceeds the largest value of the part added after it, so two different moments
    // never share a key; 2024-03-05T10:20:30 gives 72756181230, which needs 64 bits. The validity
    // test above must come first, as a month of 13 would run into the next year.
    const qint64 key = ((((qint64(fields[0]) * 13 + fields[1]) * 32 + fields[2]) * 24 + fields[3]) * 60 + fields[4]) * 60 +
                       fields[5];
    const auto found = made.constFind(key);
    if (found != made.constEnd()) return found.value();
    // Emptying the whole map at 4096 entries bounds its memory; results are handed out as copies,
    // so earlier ones stay good.
    if (made.size() >= 4096) made.clear();
    return made.insert(key, QDateTime(date, time)).value();
}

QDateTime ParseDate(const QString& text) {
    const QDateTime storedForm = StoredFormDate(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    if (storedForm.isValid()) return storedForm;
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 19 && trimmed[10] == 'T') { // the stored form with an hour of 24
        // ISO allows 24:00:00 for the end of a day, which QTime rejects: 2024-03-05T24:00:00
        // becomes midnight of 2024-03-06.
        const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
        if (iso.isValid()) return iso;
    }
    const QDateTime stored = QDateTime::fromString(trimmed, kIsoFormat);
    if (stored.isValid()) return stored;
    // A date typed or formatted as text, read the way the platform reads dates (the short date form's
    // order first), as the original engine converts a text put into a date field.
    const QDateTime typed = vb::RecogniseDate(trimmed);
    if (typed.isValid()) return typed;
    const QTime time = QTime::fromString(trimmed, "H:mm:ss");
    // A bare time that gets this far is placed on 30 December 1899, day zero of Automation dates:
    // 8:15:00 becomes 1899-12-30T08:15:00.
    if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
    return QDateTime();
}

} // namespace

int TableInfo::FindColumn(const QString& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// The pointer leads into indexes, so it holds only until that vector is changed; nullptr means no
// such index.
const IndexInfo* TableInfo::FindIndex(const QString& name) const {
    for (const IndexInfo& index : indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) return &index;
    return nullptr;
}

// Only the Text form carries a size and the zero-length rule: size 50 without empty strings gives
// TEXTNZ(50) COLLATE NOCASE, which ParseDeclaredType reads back. A Text size of zero or less
// becomes 255.
QString DeclaredType(FieldType type, int size, bool allowZeroLength) {
    switch (type) {
    case dbBoolean:
        return "BIT";
    case dbByte:
        return "BYTE";
    case dbInteger:
        return "SHORT";
    case dbLong:
        return "LONG";
    case dbCurrency:
        return "CURRENCY";
    case dbSingle:
        return "SINGLE";
    case dbDouble:
        return "DOUBLE";
    case dbDate:
        return "DATETIME";
    case dbText:
        return QString("%1(%2) COLLATE NOCASE").arg(allowZeroLength ? "TEXT" : "TEXTNZ").arg(size > 0 ? size : 255);
    case dbMemo:
        return "LONGTEXT COLLATE NOCASE";
    case dbLongBinary:
        return "BLOB";
    }
    return "BLOB";
}

FieldType TypeOfDeclared(const char* declared, bool* known) {
    *known = true;
    const QByteArray text = QByteArray(declared ? declared : "").trimmed().toUpper();
    // Text types are matched by prefix because a size or collation may follow, and TEXTNZ falls
    // under TEXT; the others must match whole.
    if (text.startsWith("TEXT")) return dbText;
    if (text.startsWith("LONGTEXT")) return dbMemo;
    if (text == "BIT") return dbBoolean;
    if (text == "BYTE") return dbByte;
    if (text == "SHORT") return dbInteger;
    if (text == "LONG" || text == "INTEGER" || text == "COUNTER") return dbLong;
    if (text == "SINGLE") return dbSingle;
    if (text == "DOUBLE") return dbDouble;
    if (text == "CURRENCY") return dbCurrency;
    if (text == "DATETIME") return dbDate;
    if (text == "BLOB") return dbLongBinary;
    *known = false;
    // An unrecognised or null declaration counts as Text, and known is how the caller tells it
    // from real Text.
    return dbText;
}

void ParseDeclaredType(const QString& declared, ColumnInfo& column) {
    bool known = false;
    column.type = TypeOfDeclared(declared.toUtf8().constData(), &known);
    const QString upper = declared.trimmed().toUpper();
    column.size = 0;
    column.allowZeroLength = true;
    if (column.type == dbText) {
        column.allowZeroLength = !upper.startsWith("TEXTNZ");
        const int open = upper.indexOf('(');
        const int close = upper.indexOf(')');
        // TEXT(50) has its brackets at 4 and 7, so the two characters between them give 50.
        // Without brackets the size is 255; brackets without a number give 0, which ToStored takes
        // as no limit. An unknown type follows the same path: VARCHAR(30) becomes Text of size 30.
        column.size = open >= 0 && close > open ? upper.mid(open + 1, close - open - 1).toInt() : 255;
    }
    if (upper == "COUNTER") column.autoIncrement = true;
}

QVariant ToStored(const ColumnInfo& column, const QVariant& value) {
    // A null becomes 0 for a Boolean column and stays null for the others; column.required is not
    // consulted.
    if (value.isNull()) return column.type == dbBoolean ? QVariant(qlonglong(0)) : QVariant();
    switch (column.type) {
    case dbText:
    case dbMemo: {
        const QString text = value.typeId() == QMetaType::Bool ? (value.toBool() ? "True" : "False")
                             : (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
                                 ? IsoDate(value)
                                 : value.toString();
        // The limit counts UTF-16 units, as QString does, and applies to Text alone; the
        // empty-string rule below covers Memo too.
        if (column.type == dbText && column.size > 0 && text.size() > column.size) Raise(errFieldTooSmall);
        if (text.isEmpty() && !column.allowZeroLength) Raise(errZeroLength, column.name);
        return text;
    }
    case dbBoolean:
        return QVariant(qlonglong(ToNumber(value) != 0 ? 1 : 0));
    case dbByte:
        return WholeNumber(value, 0, 255);
    case dbInteger:
        return WholeNumber(value, -32768, 32767);
    case dbLong:
        return WholeNumber(value, -2147483648.0, 2147483647.0);
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        return QVariant(ToNumber(value));
    case dbDate: {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) return IsoDate(value);
        const QDateTime parsed = ParseDate(value.toString());
        if (!parsed.isValid()) Raise(errConversion);
        // Rewriting in the stored form gives one spelling, which lets the texts sort in date
        // order: 2024-03-05 is kept as 2024-03-05T00:00:00.
        return parsed.toString(kIsoFormat);
    }
    case dbLongBinary:
        return value.toByteArray();
    }
    return value;
}

QString IsoDate(const QVariant& value) {
    // startOfDay gives midnight, or the first moment of that date where a clock change skips
    // midnight.
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay().toString(kIsoFormat);
    return value.toDateTime().toString(kIsoFormat);
}

// The storage class follows the type of the QVariant, not of a column, and index counts from 1, as
// SQLite counts parameters.
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray text = IsoDate(value).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is gone by
        // the time the statement runs.
        sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant ReadValue(sqlite3_stmt* stmt, int column, FieldType type, bool typed, const QVariant& previous) {
    // The type of previous is tested first because the cast below depends on it. Typed columns
    // other than Text and Memo take the full path, since their text may have to become a date.
    if (previous.typeId() == QMetaType::QString && sqlite3_column_type(stmt, column) == SQLITE_TEXT &&
        (!typed || type == dbText || type == dbMemo)) {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        // Asked for after sqlite3_column_text, so that the length is that of the UTF-8 text.
        const int size = sqlite3_column_bytes(stmt, column);
        const QString& text = *static_cast<const QString*>(previous.constData());
        // Equal only when every byte is ASCII and matches its character (UTF-8 and UTF-16 agree there).
        if (text.size() == size && std::equal(bytes, bytes + size, text.cbegin(), [](char b, QChar c) {
                return static_cast<unsigned char>(b) < 0x80 && c.unicode() == static_cast<unsigned char>(b);
            }))
            return previous;
    }
    return ReadValue(stmt, column, type, typed);
}

QVariant ReadValue(sqlite3_stmt* stmt, int column, FieldType type, bool typed) {
    // The storage class must be read first: once another sqlite3_column call has converted the
    // cell, SQLite no longer defines what sqlite3_column_type returns.
    const int stored = sqlite3_column_type(stmt, column);
    if (stored == SQLITE_NULL) return QVariant();
    auto text = [&] {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        // Most stored texts are plain ASCII, which reads as Latin-1 at less cost than UTF-8.
        const bool ascii = std::all_of(bytes, bytes + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return ascii ? QString::fromLatin1(bytes, size) : QString::fromUtf8(bytes, size);
    };
    auto natural = [&]() -> QVariant {
        switch (stored) {
        case SQLITE_INTEGER: {
            const qlonglong number = sqlite3_column_int64(stmt, column);
            // The type of the result depends on the number: 5 comes back as int, 3000000000 as
            // qlonglong.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return QVariant(static_cast<int>(number));
            return QVariant(number);
        }
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        default:
            return text();
        }
    };
    if (!typed) return natural();
    switch (type) {
    case dbBoolean:
        return stored == SQLITE_TEXT ? natural() : QVariant(sqlite3_column_double(stmt, column) != 0);
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        // SQLite may keep 12.0 in a CURRENCY column as the integer 12, so numbers are read as
        // double whatever their storage class.
        return stored == SQLITE_TEXT ? natural() : QVariant(sqlite3_column_double(stmt, column));
    case dbDate: {
        if (stored != SQLITE_TEXT) return natural();
        const QDateTime storedForm = StoredFormDate(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                                    sqlite3_column_bytes(stmt, column));
        if (storedForm.isValid()) return storedForm;
        const QString value = text();
        const QDateTime parsed = ParseDate(value);
        // Text that is no date is returned unchanged instead of raising, so a row holding such a
        // value can still be read.
        return parsed.isValid() ? QVariant(parsed) : QVariant(value);
    }
    case dbText:
    case dbMemo:
        return stored == SQLITE_BLOB ? natural() : QVariant(text());
    default:
        return natural();
    }
}

} // namespace strovel::dao

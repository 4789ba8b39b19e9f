/*
 * Reads single values and combo box lists from the caller's database and converts them by Visual
 * Basic's rules. The index lookups share one template that seeks the record, converts its field
 * and turns a missing match or an exception into a fallback value, so a caller cannot tell that
 * fallback from an equal stored value. The criteria and first-record readers catch errors in the
 * same way, whereas filling a combo box reports them. The remaining helpers work on controls
 * alone.
 */
#include "foundation/dblookup.h"

#include <QDateTime>
#include <algorithm>

#include "foundation/errors.h"
#include "platform/controls/controls.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// The field of the record an index seek finds; nullopt when none matches. Errors pass to the caller.
std::optional<QVariant> SeekField(dao::Database& db, const QString& table, const QString& index, const QString& field,
                                  const QString& key) {
    // Seek works only on a table-type recordset, and the index must be chosen before it, because
    // the key is compared with the current index.
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex(index);
    rs.Seek("=", {key});
    if (rs.NoMatch()) return std::nullopt;
    QVariant value = rs[field];
    rs.Close();
    return value;
}

// The field of the table's first stored record; an empty table raises "No current record".
QVariant FirstField(dao::Database& db, const QString& table, const QString& field) {
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.MoveFirst();
    QVariant value = rs[field];
    rs.Close();
    return value;
}

// Runs a lookup and gives `failure` for no match and for every error.
template <class T, class Convert>
T Lookup(dao::Database& db, const QString& table, const QString& index, const QString& field, const QString& key,
         T failure, Convert convert) {
    try {
        const auto value = SeekField(db, table, index, field, key);
        // The conversion runs inside the try as well, so a value that does not fit the target type
        // ends in the fallback just like a failed open.
        return value ? convert(*value) : failure;
    } catch (const std::exception&) {
        return failure;
    }
}

uint8_t CByte(double value) {
    const double rounded = vb::RoundHalfEven(value);
    // The range is tested after rounding: 255.4 becomes 255 and passes, while 255.5 becomes 256
    // and overflows. The negated form also refuses NaN, for which both comparisons are false.
    if (!(rounded >= 0 && rounded <= 255)) throw StrovelError(vb::kErrOverflow, QStringLiteral("Overflow"));
    return uint8_t(rounded);
}

} // namespace

QString FieldText(const QVariant& value) {
    // The stored type picks the branch, not the content: Booleans must be caught before the
    // default, which would print them as numbers.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return vb::Format(value);
    default:
        if (value.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"));
        return vb::NumberText(vb::CDbl(value));
    }
}

void LoadCombo(dao::Database& db, controls::ComboBox& combo, const QString& table, const QString& valueField,
               const QString& sortField, const QString& condition, const QVariantList& params) {
    try {
        // DISTINCT applies to the pair, so a value stored with two different sort values is added
        // twice: (A, 1) and (A, 2) give two items "A". The sort field is selected too because a
        // DISTINCT query can order only by selected columns. Names and condition go into the SQL
        // as they are, so outside values belong in the parameters.
        QString sql = QStringLiteral("SELECT DISTINCT [%1] AS fFIELD,[%2] AS fSORT ").arg(valueField, sortField);
        if (condition.isEmpty())
            sql += QStringLiteral(" FROM [%1]ORDER BY [%2]").arg(table, sortField);
        else
            sql += QStringLiteral("FROM [%1] WHERE %2 ORDER BY [%3]").arg(table, condition, sortField);
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly, params);
        while (!rs.Eof()) {
            // Relies on field names matching in any case, as the alias is written fFIELD in the
            // query. A Null value raises here and ends the filling.
            combo.AddItem(FieldText(rs[QStringLiteral("fField")]));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error loading combo ") + combo.Name(), QString(), QString(), QString(),
                    e);
    }
}

uint8_t LookupByte(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key, bool wrapNegative) {
    return Lookup<uint8_t>(db, table, index, field, key, 0, [wrapNegative](const QVariant& value) {
        const double number = vb::CDbl(value);
        // With wrapping, -1 becomes 255 and -128 becomes 128, but -300 becomes -44, overflows in
        // CByte and gives 0. Without it, -1 overflows and also gives 0.
        return CByte(wrapNegative && number < 0 ? number + 256 : number);
    });
}

bool LookupBoolean(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key) {
    return Lookup<bool>(db, table, index, field, key, false, [](const QVariant& value) { return vb::CBool(value); });
}

int16_t LookupInteger(dao::Database& db, const QString& table, const QString& index, const QString& field,
                      const QString& key) {
    return Lookup<int16_t>(db, table, index, field, key, 0, [](const QVariant& value) { return vb::CInt(value); });
}

int32_t LookupLong(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key) {
    return Lookup<int32_t>(db, table, index, field, key, 0, [](const QVariant& value) { return vb::CLng(value); });
}

QString LookupString(dao::Database& db, const QString& table, const QString& index, const QString& field,
                     const QString& key) {
    return Lookup<QString>(db, table, index, field, key, QString(), FieldText);
}

QString FindString(dao::Database& db, const QString& table, const QString& keyField, const QString& field,
                   int16_t key) {
    try {
        // FindFirst needs a dynaset or snapshot, not a table-type recordset; in return the key
        // field needs no index.
        dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenDynaset, dao::dbReadOnly);
        rs.FindFirst(QStringLiteral("[%1] = ?").arg(keyField), {int(key)});
        if (rs.NoMatch()) return QString();
        const QString text = FieldText(rs[field]);
        rs.Close();
        return text;
    } catch (const std::exception&) {
        return QString();
    }
}

QString FirstRecordString(dao::Database& db, const QString& table, const QString& field) {
    try {
        return FieldText(FirstField(db, table, field));
    } catch (const std::exception&) {
        return QString();
    }
}

int16_t FirstRecordInteger(dao::Database& db, const QString& table, const QString& field) {
    try {
        return vb::CInt(FirstField(db, table, field));
    } catch (const std::exception&) {
        // Unlike LookupInteger, failure gives -1, so a stored 0 can be told from an error, though
        // a stored -1 cannot.
        return -1;
    }
}

void SelectListIndex(controls::ComboBox& combo, int index) {
    try {
        // With three items, index 2 passes (3 >= 3) and index 3 does not (3 >= 4). Index -1 passes
        // even for an empty list, which is how the selection is cleared.
        if (combo.ListCount() >= index + 1) combo.SetListIndex(index);
    } catch (const std::exception&) {
    }
}

int16_t FindListIndex(const controls::ListControl& list, const QString& text, int defaultIndex) {
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == text) return int16_t(i);
    }
    // The default is a zero-based index, so a default of 2 needs at least three items; with two
    // the result is -1.
    return defaultIndex >= 0 && list.ListCount() >= defaultIndex + 1 ? int16_t(defaultIndex) : int16_t(-1);
}

void SelectAllText(controls::TextBox& box) {
    try {
        // The start is set before the length because in Visual Basic moving the start resets the
        // selection length to 0.
        box.SetSelStart(0);
        // As long as the box's maximum length, so that a box without one gets the caret at its start (empty or not);
        // the whole text, also one longer than the maximum that another part of the program wrote.
        box.SetSelLength(box.MaxLength() > 0 ? std::max(box.MaxLength(), int(box.Text().size())) : 0);
    } catch (const std::exception&) {
    }
}

void SetLabelCaption(controls::Label& label, const QString& text) {
    if (label.Caption() != text) label.SetCaption(text);
}

} // namespace strovel

#pragma once

// Small database helpers that every window uses: filling a combo box with the distinct values of a
// table column, one-value lookups (by index, by a criteria, or from the first record) and helpers for
// lists, edit boxes and labels. They work on whatever open database the caller passes and keep nothing
// between calls. Module name in log and error lines: "modCommon".

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

#include "platform/dao/dao.h"

namespace strovel {

namespace controls {
class ComboBox;
class ListControl;
class TextBox;
class Label;
} // namespace controls

// The value as the original runtime's CStr gave it: Booleans "True"/"False", numbers without a leading
// blank, dates in the general date form. Raises "Invalid use of Null" (94) for Null.
QString FieldText(const QVariant& value);

// Appends to the combo box the distinct pairs of value field and sort field of the table, ordered by the
// sort field, and adds each pair's value as text. `condition` is an SQL condition whose ? marks take
// `params` in order (values always go in as parameters). The box is not cleared first. Any error ends the
// filling (items added so far stay) and is reported as "Unexpected error loading combo " and the box's name.
void LoadCombo(dao::Database& db, controls::ComboBox& combo, const QString& table, const QString& valueField,
               const QString& sortField, const QString& condition = QString(), const QVariantList& params = {});

// Looks up a field of the first record whose index key equals `key` (the engine converts the text to the
// index field's type). No match and every error give the failure value: 0, False or "".
// With `wrapNegative` True a negative value gives that value + 256 (-1 gives 255).
uint8_t LookupByte(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key, bool wrapNegative = false);
bool LookupBoolean(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key);
int16_t LookupInteger(dao::Database& db, const QString& table, const QString& index, const QString& field,
                      const QString& key);
int32_t LookupLong(dao::Database& db, const QString& table, const QString& index, const QString& field,
                   const QString& key);
QString LookupString(dao::Database& db, const QString& table, const QString& index, const QString& field,
                     const QString& key);

// The field of the first record whose key field equals the number; "" when none matches or on any error.
QString FindString(dao::Database& db, const QString& table, const QString& keyField, const QString& field, int16_t key);

// The field of the table's first record in stored order. An empty table, a Null value or any other error
// gives "" and -1.
QString FirstRecordString(dao::Database& db, const QString& table, const QString& field);
int16_t FirstRecordInteger(dao::Database& db, const QString& table, const QString& field);

// Selects the item when the box has it (-1 clears the selection); otherwise nothing changes. Errors are
// ignored.
void SelectListIndex(controls::ComboBox& combo, int index);

// The index of the first item equal to the text (case counts); when none is, the default when the list has
// that many items, else -1.
int16_t FindListIndex(const controls::ListControl& list, const QString& text, int defaultIndex = -1);

// On focus: a box with a maximum length selects its whole text (a box without one gets the caret at 0).
void SelectAllText(controls::TextBox& box);

// Sets the caption only when it differs, so a label refreshed on every broadcast does not redraw.
void SetLabelCaption(controls::Label& label, const QString& text);

} // namespace strovel

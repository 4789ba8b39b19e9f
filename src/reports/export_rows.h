#pragma once

// What the editing-system writers read of the roll's events, the same way in every format: fields of the
// current row (a field that cannot be read is Null), the MOS and WILD tests, the tracks text and the first
// event that is no tag placeholder.

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/dao/recordset.h"

namespace strovel::exportrows {

// The field of the current row; Null when it cannot be read.
QVariant Field(const dao::Recordset& rs, const QString& name);
// The field in its default text form, Null as "".
QString Text(const dao::Recordset& rs, const QString& name);
// The field trimmed of blanks.
QString Trimmed(const dao::Recordset& rs, const QString& name);
// A Yes/No field; Null counts as No.
bool Flag(const dao::Recordset& rs, const QString& name);

// The date a field holds (a date value or a text that reads as one); an invalid date for Null or anything else.
QDate DateValue(const QVariant& value);

// A date in a pattern of vb::Format (empty without a date). The last date's text is kept: the rows of a roll
// share few dates, and each formatting of a date looks at the time zone.
struct DateFormat {
    DateFormat(QString pattern = QString()) : pattern(std::move(pattern)) {}
    QString pattern;
    QString operator()(const QDate& date);

private:
    QDate last_;
    QString lastPattern_, text_;
};

// A video time code of the row as the exports write it: as stored with the HD box ticked, else at the output
// rate (ConvertToOutputRate, which reports a code off an A frame and gives ""). An empty code stays empty.
QString OutputVideoCode(const dao::Recordset& rs, const QString& field, bool hdVideoTC);

// [Sound Roll] trimmed is exactly "MOS"; [Camera Roll] trimmed is exactly "WILD".
bool IsMOS(const dao::Recordset& rs);
bool IsWILD(const dao::Recordset& rs);

// "A1" ... "A4" for each digit 1 to 4 found anywhere in the tracks text, in ascending order.
QString TracksText(const QString& audioTracks);

// Moves to the first row that is no tag placeholder; false (at the end) when there is none.
bool MoveToHeaderEvent(dao::Recordset& rs);
// Moves on to the next row that is no tag placeholder; false at the end.
bool MoveToNextEvent(dao::Recordset& rs);

// A carriage return or line feed (and, with `tabs`, a tab) would end or split a record: each becomes a blank.
QString OneLine(QString text, bool tabs = false);

} // namespace strovel::exportrows

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace strovel::vb {

// The platform's recognition of a date typed as text: three numbers separated by "/", "-" or "."
// in the order of the short date form (or, when that gives no date, month-day-year, day-month-year
// and year-month-day; a leading four-digit number is a year; a two-digit year falls in 1930 to
// 2029), with an optional time of day. An invalid QDateTime when the text is no date. The
// database layer reads a text stored into a date column the same way.
QDateTime RecogniseDate(const QString& text);

// Six digits typed without separators, read as two-digit day, month and year in the order of the
// short date form only (the year in 1930 to 2029); an invalid QDate when that is no date, nothing
// when the text is not six digits.
std::optional<QDate> SixDigitDate(const QString& digits);

} // namespace strovel::vb

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace strovel::vb {

// The platform's recognition of a date typed as text: three numbers separated by "/", "-" or "." with an optional
// time of day. A leading number of four digits is the year (year, month, day); so is a trailing one of four (month and
// day in the short date form's order, else the other way round); three numbers of at most two digits are read in the
// short date form's order only, a two-digit year falling in 1930 to 2029. A year of three digits is no date. A text
// that is not so is read as the locale's short date form, the form the program shows dates in ("2026. 12. 16.",
// "16.12.2026 г."): its numbers in its order, its blanks and direction marks free, its text before and after the
// numbers optional. An invalid QDateTime when the text is no date. The database layer reads a text stored into a date
// column the same way.
QDateTime RecogniseDate(const QString& text);

// Six digits typed without separators, read as two-digit day, month and year in the order of the
// short date form only (the year in 1930 to 2029); an invalid QDate when that is no date, nothing
// when the text is not six digits.
std::optional<QDate> SixDigitDate(const QString& digits);

// Whether the text is digits alone (at least one).
bool DigitsOnly(const QString& text);

// Whether a date being typed is whole, so that reading it now cannot cut it short: eight digits, or three numbers
// whose year (the number in the year's place of the short date form) has as many digits as the form writes and
// whose end is the form's closing text where it has one ("2026. 12. 16."), else a last number that takes no more
// digits (the year, or a day or month of two). A shorter text may still grow into another date.
bool DateTypedWhole(const QString& text);

} // namespace strovel::vb

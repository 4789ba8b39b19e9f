#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// Value helpers with the original runtime's rules: numbers read from the leading characters
// of a text, rounding to even halves, overflow and type errors raised as StrovelError, the
// blank that Str puts before a non-negative number, and True = -1 as a number.
namespace strovel::vb {

// Error numbers of the original runtime that these helpers raise.
inline constexpr long kErrInvalidCall = 5; // "Invalid procedure call or argument"
inline constexpr long kErrOverflow = 6;    // "Overflow"
inline constexpr long kErrTypeMismatch = 13; // "Type mismatch"
inline constexpr long kErrInvalidNull = 94;  // "Invalid use of Null"

// True as a number.
inline constexpr int kTrue = -1;

// The number at the start of the text: blanks, tabs and line feeds are skipped anywhere, then
// an optional sign, digits with at most one ".", and an exponent ("E" or "D"); "&H" and "&O"
// read hexadecimal and octal (up to 16 bits as a signed Integer, else as a signed Long).
// A text that does not begin with a number gives 0.
double Val(const QString& text);

// The text converted to a number as the conversion functions read it (blanks round it,
// thousands commas, "&H"/"&O", True/False not accepted); raises "Type mismatch" otherwise.
double CDbl(const QVariant& value);
inline double CDbl(double value) { return value; }

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// Round to even and check the range: "Overflow" outside 16 / 32 bits, "Type mismatch" for a
// text that is no number, "Invalid use of Null" for a null value. A Boolean gives -1 or 0.
int16_t CInt(double value);
int16_t CInt(bool value);
int16_t CInt(const QVariant& value);
int32_t CLng(double value);
int32_t CLng(bool value);
int32_t CLng(const QVariant& value);

// "True" and "False" in any case, or a number (non-zero is True); else "Type mismatch".
bool CBool(const QVariant& value);
inline bool CBool(double value) { return value != 0; }

// The number as text with a leading blank when it is not negative (" 5", "-5", " .5").
QString Str(double value);
// The same text without the blank (the original's CStr of a number).
QString NumberText(double value);

// Formats a number, date or time with a pattern:
//  numbers: "0" digit, "#" optional digit, "." decimals, "," thousands, "%" percent, other
//   characters literal, sections "positive;negative;zero"; named "General Number",
//   "Standard", "Fixed", "Percent", "Yes/No", "True/False", "On/Off";
//  dates and times: "yyyy" "yy" "mmmm" "mmm" "mm" "m" "dddd" "ddd" "dd" "d" "hh" "h" "nn" "n"
//   "ss" "s" "AM/PM" "am/pm" (an "m" after an hour means minutes); named "Short Date",
//   "Long Date", "Short Time", "Long Time", "General Date".
// A text that reads as a number is formatted as one; any other text stands as it is.
QString Format(const QVariant& value, const QString& pattern = QString());

// The Qt date pattern the program uses for the system's short date: the locale's, or
// year-month-day when the locale's form shows the month by name.
QString ShortDateQtPattern();

// Text helpers where QString differs from the original: Trim removes blanks only (not tabs or
// line breaks); positions are 1-based; a negative length raises "Invalid procedure call".
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
QString Mid(const QString& text, int start, int length = -1);
// Position (from 1) of `find` in `text` starting at `start`, 0 when absent; an empty `find`
// gives `start` (when it lies within the text).
int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    return InStr(1, text, find, cs);
}

} // namespace strovel::vb

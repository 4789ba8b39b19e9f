#pragma once

#include <QByteArray>
#include <QString>

namespace strovel {

// The time of day in seconds in the "Standard" number format ("45,296.12").
QString TraceTime();
// Two upper-case hexadecimal digits.
QString HexByte(uint8_t byte);
// The bytes as two-digit hexadecimal separated by single blanks.
QString HexSpaced(const QByteArray& bytes);
// A trace line: the mark and time stamp followed by the bytes, byte j (from 1) over the
// characters 3j + 10 and 3j + 11, so that bytes stand in one column; trailing blanks removed.
QString HexTraceLine(const QString& markAndTime, const QByteArray& bytes);

} // namespace strovel

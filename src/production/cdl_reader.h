#pragma once

// The colour-decision server's XML reply: a small reader of its own that picks out the elements
// Slope, Offset, Power and Saturation and checks every value, and the range check that the
// colour-decision windows share.

#include <QString>
#include <array>
#include <exception>
#include <vector>

#include "platform/error.h"

namespace strovel {

inline const QString kCDLModule = QStringLiteral("modCDL");

// Error numbers of the colour-decision windows and reader.
inline constexpr long kErrCDLRange = 525;         // source "CDL Form"
inline constexpr long kErrCDLEndTag = 526;        // source "CDL UDP Parser"
inline constexpr long kErrCDLMismatched = 527;    // source "CDL UDP Parser"
// Replies this long or longer are refused (the reader's positions are 16-bit).
inline constexpr int kCDLReplyLimit = 32767;

// One value as a 32-bit float: 0 to 9999.9, or -9999.9 to 9999.9 with negatives allowed, both
// bounds the floats nearest to them and included.
bool CheckCDLRange(float value, bool negatives);

// The fields that take negative values: the offsets, indexes 4 to 6 (1 to 10 as in a reply).
inline bool CDLNegatives(int index) {
    return index >= 4 && index <= 6;
}
// The key filter of a colour-decision field: digits, the point, backspace and, where negatives
// are allowed, "-".
bool CDLKeyTaken(int keyAscii, bool negatives);

// A colour-decision field's text as its number: empty, "." and "-" are 0; a text that is no
// number raises "Type mismatch" (13); a number out of range raises 525 ("CDL Form").
float CheckedCDLValue(const QString& text, bool negatives);
// The message of a field's failed check: "Value not a number", "Out of range value" followed by
// `rangeSuffix`, or "Error entering Colour Decision information".
QString CDLFieldFaultMessage(const std::exception& error, const QString& rangeSuffix);

// The ten values of a reply: entry 1 to 10 (0 unused) Red, Green, Blue Slope; Red, Green, Blue
// Offset; Red, Green, Blue Power; Saturation.
struct CDLEntry {
    float value = 0;
    bool present = false;
};
struct CDLReply {
    std::array<CDLEntry, 11> entries{};
    bool valid = false;
};

// A failure the reader reports and goes past: the message and the error it shows.
struct CDLReaderFault {
    QString message;
    StrovelError error;
};

// What reading a reply gives: the values, whether a value was out of range or elements were left
// open, and the faults to report in their order.
struct CDLReading {
    CDLReply reply;
    bool error = false;
    std::vector<CDLReaderFault> faults;
};

// Reads a reply's text; pure (no box, no log line).
CDLReading ReadCDLReply(const QString& text);

// Takes the next number's text off the front of the content: digits, one point, a sign only as
// the first character, and an exponent ("e" or "E", an optional sign and digits) after digits.
// The character that ends the number is dropped with it.
QString NextCDLNumber(QString& content);

// The eight characters of one value in the validation report ("invalid " when not present).
QString CDLValueText(float value, bool present);
// The validation report of a reply.
QString CDLValidationReport(const CDLReply& reply);

// A value as a colour-decision field holds it: rounded once to the most significant digits, at most
// seven, that fit the width in plain or exponent form, the plain form first ("1", "0.95", "-0.0125",
// "0.00001", "-1.23e-05").
QString CDLFieldText(float value, int width);

// Reads a reply: writes the log lines, reports each fault and, when the reply is not valid, shows
// the validation report. A reply of kCDLReplyLimit characters or more is refused with a message.
CDLReply parseCDLXML(const QString& text);

} // namespace strovel

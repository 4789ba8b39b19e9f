/*
 * Turns a colour decision reply in XML into ten range-checked numbers, and converts the same
 * numbers to and from the text of entry fields. parseCDLXML passes the text to ReadCDLReply, which
 * walks it character by character with a stack of open tags; a matching end tag sends the last
 * content to DecodeCDLElement, which cuts numbers off its front. Faults are collected during the
 * walk and reported only once it has ended. Typed fields take another path, through CDLKeyTaken
 * and CheckedCDLValue, but share CheckCDLRange with the reply.
 */
#include "production/cdl_reader.h"

#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "platform/vb.h"

#include <cmath>
#include <limits>

namespace strovel {

namespace {

const QString kProcedure = QStringLiteral("parseCDLXML");
const QString kParserSource = QStringLiteral("CDL UDP Parser");
// Highest index of the tag stack. Depth is raised before a tag is stored, so slot 0 stays empty
// and ten nested levels fit.
constexpr int kStackTop = 10;
constexpr long kErrSubscript = 9;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The elements that carry values: the first entry each fills, how many, and whether negatives pass.
struct CDLElement {
    const char* startTag;
    int first;
    int count;
    bool negatives;
};
// Together the rows cover entries 1 to 10 without gap or overlap, the numbering
// CDLValidationReport prints by. Only Offset admits values below zero.
constexpr CDLElement kElements[] = {
    {"<Slope>", 1, 3, false}, {"<Offset>", 4, 3, true}, {"<Power>", 7, 3, false}, {"<Saturation>", 10, 1, false}};

// Fills the entries of one element from its content; an out-of-range value sets the error flag.
void DecodeCDLElement(const QString& startTag, QString content, CDLReply& reply, bool& error) {
    for (const CDLElement& element : kElements) {
        if (startTag != QLatin1String(element.startTag)) continue;
        for (int entry = element.first; entry < element.first + element.count; ++entry) {
            const double number = vb::Val(NextCDLNumber(content));
            // Converting a double beyond the range of float is undefined in C++, so such a number
            // is made infinite first, and CheckCDLRange then refuses it.
            const float value = std::fabs(number) > std::numeric_limits<float>::max()
                                    ? std::numeric_limits<float>::infinity()
                                    : float(number);
            // An entry out of range is left as it was and the rest are still read, so the report
            // can show which ones failed.
            if (CheckCDLRange(value, element.negatives)) {
                reply.entries[size_t(entry)] = {value, true};
            } else {
                error = true;
            }
        }
        return;
    }
}

StrovelError OtherFault() {
    return StrovelError(kErrSubscript, QStringLiteral("Subscript out of range"), kCDLModule);
}

} // namespace

bool CheckCDLRange(float value, bool negatives) {
    constexpr float upper = 9999.9f;
    // Both ends belong to the range. A NaN fails the comparisons and is refused, as infinity is.
    return value >= (negatives ? -upper : 0.0f) && value <= upper;
}

bool CDLKeyTaken(int keyAscii, bool negatives) {
    // Code 8 is the ASCII backspace. Keys are judged singly, so "1-2" or "1.2.3" can still be
    // typed, and CheckedCDLValue has to deal with the whole text.
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == 8 || (keyAscii == '-' && negatives);
}

float CheckedCDLValue(const QString& text, bool negatives) {
    // A field still empty, or holding only a point or a minus sign, counts as 0. For other text an
    // exception from CDbl passes to the caller, and CDLFieldFaultMessage can word it.
    const bool zero = text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("-");
    const double number = zero ? 0.0 : vb::CDbl(QVariant(text));
    const float value =
        std::fabs(number) > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : float(number);
    if (!CheckCDLRange(value, negatives))
        throw StrovelError(kErrCDLRange, QStringLiteral("Out of range error"), QStringLiteral("CDL Form"));
    return value;
}

QString CDLFieldFaultMessage(const std::exception& error, const QString& rangeSuffix) {
    const auto* own = dynamic_cast<const StrovelError*>(&error);
    const long number = own ? own->number() : 0;
    if (number == vb::kErrTypeMismatch) return QStringLiteral("Value not a number");
    if (number == kErrCDLRange) return QStringLiteral("Out of range value") + rangeSuffix;
    return QStringLiteral("Error entering Colour Decision information");
}

// Cuts the first number off the front and drops the one character that ended it: "0.5 1.2" returns
// "0.5" and leaves "1.2"; the next call returns "1.2" and leaves nothing.
QString NextCDLNumber(QString& content) {
    bool point = false;
    bool digits = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        if (IsDigit(c)) {
            digits = true;
            continue;
        }
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if ((c == u'+' || c == u'-') && i == 0) continue;
        if ((c == u'e' || c == u'E') && digits) {
            // Colour tools write small values as "1e-05": the exponent belongs to the number.
            qsizetype j = i + 1;
            // In "1e-05 2" j steps over the sign to 3, end stops at 5, and "2" is left. With no
            // digit after the "e" the letter itself ends the number, so "1ex" returns "1".
            if (j < content.size() && (content.at(j) == u'+' || content.at(j) == u'-')) ++j;
            qsizetype end = j;
            while (end < content.size() && IsDigit(content.at(end)))
                ++end;
            if (end > j) {
                const QString number = content.left(end);
                if (end < content.size()) {
                    content = content.mid(end + 1);
                } else {
                    content.clear();
                }
                return number;
            }
        }
        const QString number = content.left(i);
        content = content.mid(i + 1);
        return number;
    }
    const QString number = content;
    content.clear();
    return number;
}

CDLReading ReadCDLReply(const QString& text) {
    enum class State { Outside, InTag, InContent };
    CDLReading reading;
    std::array<QString, kStackTop + 1> stack{};
    int depth = 0;
    State state = State::Outside;
    qsizetype tagStart = 0;
    qsizetype contentStart = 0;
    QString lastContent;
    // Faults recorded here leave reading.error alone, so by themselves they do not make the reply
    // invalid.
    auto other = [&reading](const StrovelError& error) {
        reading.faults.push_back({QStringLiteral("Error parsing Colour Decision information on UDP"), error});
    };
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        switch (state) {
        case State::Outside:
            if (c == u'<') {
                tagStart = pos;
                state = State::InTag;
            }
            break;
        case State::InContent:
            if (c == u'<') {
                // Only text between a start tag and the next tag counts as content. After an end
                // tag the state is Outside, so line breaks between elements cannot replace it.
                lastContent = text.mid(contentStart, pos - contentStart);
                tagStart = pos;
                state = State::InTag;
            }
            break;
        case State::InTag: {
            if (c != u'>') break;
            const QString tag = text.mid(tagStart, pos - tagStart + 1);
            state = State::Outside;
            if (tag.startsWith(QLatin1String("<?")) || tag.startsWith(QLatin1String("<!"))) break;
            if (tag.startsWith(QLatin1String("</"))) {
                if (depth > kStackTop) {
                    // Too deep to have been stored: the match and the decoding both fail.
                    other(OtherFault());
                    other(OtherFault());
                    --depth;
                } else if (!stack[size_t(depth)].isEmpty() && stack[size_t(depth)].contains(tag.mid(2))) {
                    try {
                        DecodeCDLElement(stack[size_t(depth)], lastContent, reading.reply, reading.error);
                    } catch (const StrovelError& error) {
                        other(error);
                    }
                    if (depth > 0) --depth;
                } else {
                    // The open element stays on the stack: "<Slope>1 1 1</Power>" ends with depth
                    // 1, and the check after the loop then sets the error flag.
                    reading.faults.push_back({QStringLiteral("XML Formatting Error"),
                                              StrovelError(kErrCDLEndTag,
                                                           QLatin1Char('"') + tag +
                                                               QStringLiteral("\" - end tag without beginning tag"),
                                                           kParserSource)});
                }
                break;
            }
            ++depth;
            if (depth > kStackTop) {
                other(OtherFault());
            } else {
                const qsizetype blank = tag.indexOf(u' ');
                // Attributes are cut off so that the stored tag fits both its end tag and the
                // table: "<Slope a="1">" is kept as "<Slope>".
                stack[size_t(depth)] = blank < 0 ? tag : tag.left(blank) + u'>';
            }
            state = State::InContent;
            contentStart = pos + 1;
            break;
        }
        }
    }
    if (depth != 0) {
        reading.faults.push_back({QStringLiteral("Mismatched XML tags"),
                                  StrovelError(kErrCDLMismatched, QStringLiteral("Mismatched XML tags"), kParserSource)});
        reading.error = true;
    }
    reading.reply.valid = !reading.error;
    return reading;
}

QString CDLValueText(float value, bool present) {
    if (!present) return QStringLiteral("invalid ");
    const QString number = QString::number(double(value), 'g', 7);
    // The result has eight characters, like "invalid ", to keep the report's columns aligned: 1.5
    // gives " 1.5" and four blanks, while -0.1234567 is cut to "-0.12345".
    return ((value >= 0 ? QStringLiteral(" ") : QString()) + number + QString(7, u' ')).left(8);
}

QString CDLValidationReport(const CDLReply& reply) {
    auto t = [&reply](int n) { return CDLValueText(reply.entries[size_t(n)].value, reply.entries[size_t(n)].present); };
    const QString crlf = QStringLiteral("\r\n\t");
    return QStringLiteral("CDL Data Validation Error:") + crlf + QStringLiteral("Slope:   (R): ") + t(1) +
           QStringLiteral("(G): ") + t(2) + QStringLiteral("(B): ") + t(3) + crlf + QStringLiteral("Offset:  (R): ") +
           t(4) + QStringLiteral("(G): ") + t(5) + QStringLiteral("(B): ") + t(6) + crlf +
           QStringLiteral("Power:  (R): ") + t(7) + QStringLiteral("(G): ") + t(8) + QStringLiteral("(B): ") + t(9) +
           crlf + QStringLiteral("Saturation  : ") + t(10);
}

QString CDLFieldText(float value, int width) {
    const double v = double(value);
    // Negative zero compares equal to 0 as well, so it too gives "0" without a sign.
    if (v == 0) return QStringLiteral("0");
    // The value is rounded once, to the most significant digits (at most seven) for which its plain
    // or its exponent form fits; the plain form is taken when both fit.
    for (int digits = 7; digits >= 1; --digits) {
        // 2.5e-06 with a width of 9 fits plainly as "0.0000025"; with 8 it becomes "2.5e-06".
        // -0.1234567 with 9 fits in neither form at seven digits, and at six gives "-0.123457".
        const QString rounded = QString::number(v, 'e', digits - 1); // "-1.234567e-05"
        const bool negative = rounded.startsWith(u'-');
        const qsizetype e = rounded.indexOf(u'e');
        QString mantissa = rounded.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(u'.');
        while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
            mantissa.chop(1);
        const int exponent = rounded.mid(e + 1).toInt();
        QString plain;
        if (exponent >= 0) {
            // Missing integer places are filled with zeros: mantissa "12" with exponent 3 gives
            // "1200", and "125" with exponent 1 gives "12.5".
            plain = mantissa.left(exponent + 1).leftJustified(exponent + 1, u'0');
            if (mantissa.size() > exponent + 1) plain += u'.' + mantissa.mid(exponent + 1);
        } else {
            plain = QStringLiteral("0.") + QString(-exponent - 1, u'0') + mantissa;
        }
        QString scientific = mantissa.left(1);
        if (mantissa.size() > 1) scientific += u'.' + mantissa.mid(1);
        scientific += rounded.mid(e);
        const QString sign = negative ? QStringLiteral("-") : QString();
        if (sign.size() + plain.size() <= width) return sign + plain;
        if (sign.size() + scientific.size() <= width) return sign + scientific;
    }
    // Reached only when not even one digit fits in either form, so this result may be wider than
    // the width asked for.
    return QString::number(v, 'g', 1);
}

CDLReply parseCDLXML(const QString& text) {
    LogInfo(kCDLModule, kProcedure, QString());
    if (text.size() >= kCDLReplyLimit) {
        MsgDialog(QStringLiteral("The colour decision reply of %1 characters is too long to read; it was ignored.")
                      .arg(text.size()),
                  vbExclamation, QStringLiteral("CDL Data Validation Error"));
        LogDebug(kCDLModule, kProcedure, QStringLiteral("CDL reply too long"));
        return CDLReply{};
    }
    CDLReading reading = ReadCDLReply(text);
    for (const CDLReaderFault& fault : reading.faults) {
        ReportError(fault.message, QString(), QString(), QString(), fault.error);
        LogError(kCDLModule, kProcedure, fault.message);
    }
    if (!reading.error) return reading.reply;
    MsgDialog(CDLValidationReport(reading.reply));
    LogDebug(kCDLModule, kProcedure, QStringLiteral("CDL Data Validation Error"));
    reading.reply.valid = false;
    return reading.reply;
}

} // namespace strovel

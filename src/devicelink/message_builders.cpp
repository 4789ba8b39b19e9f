/*
 * Turns window, time code, film code, colour and video settings into the data bytes of device
 * commands and sends them. The functions ending in Data only compute bytes; their sending
 * counterparts hand the result to Send, which frames it and picks the acknowledged or
 * unacknowledged route. A few fixed layouts go straight to SendMessageBytes, and
 * SenseEnvironmentVariable alone waits for data to come back. The window senders take raster
 * limits or hardware id from the entry of giCurrentDevice, so that must be set first. Values pass
 * through Byte or Int16 while the data is built, so an overflow raises before that message is
 * sent.
 */
#include "devicelink/message_builders.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/query_sender.h"
#include "devicelink/send_engine.h"
#include "foundation/encodings.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/vb.h"

#include <QDate>

namespace strovel {

namespace {

// A value that must fit a data byte; anything else is the runtime's overflow.
char Byte(int value) {
    if (value < 0 || value > 255)
        throw StrovelError(vb::kErrOverflow, QStringLiteral("Overflow"), QStringLiteral("modMessages"));
    // Values from 128 keep their bit pattern whatever the sign of char: 200 goes out as 0xC8.
    return static_cast<char>(value);
}

// Signed 16-bit arithmetic as the builders do it.
int16_t Int16(int value) {
    // Callers compute in int, so the true result is checked: 32000 + 1000 arrives as 33000 and
    // raises instead of wrapping to a negative number.
    if (value < INT16_MIN || value > INT16_MAX)
        throw StrovelError(vb::kErrOverflow, QStringLiteral("Overflow"), QStringLiteral("modMessages"));
    return static_cast<int16_t>(value);
}

// A text piece read as a number and rounded (an empty or non-numeric piece gives 0).
int16_t Number(const QString& text) {
    return vb::CInt(vb::Val(text));
}
// Yields exactly one byte whatever the text, since a missing piece counts as 0; the layouts below
// rely on this to keep their positions.
char Bcd(const QString& text) {
    return static_cast<char>(IntToBCD(Number(text)));
}

// NoAckWhileBroadcasting skips the acknowledgement only while giCommState is giCOMM_BROADCAST and
// waits for it in other states. AckForced also waits, and passes its forcing flag on to the send
// engine.
void Send(const DeviceCommand& command, const QByteArray& data, const QString& name) {
    const QByteArray message = BuildMessage(command, data);
    const bool withoutAck = command.way == SendWay::NoAck ||
                            (command.way == SendWay::NoAckWhileBroadcasting && giCommState == giCOMM_BROADCAST);
    if (withoutAck)
        SendMessageNoACK(message, name);
    else
        SendMessageWaitforACK(message, name, command.way == SendWay::AckForced);
}

// Selects the hardware ids for which SetVideoStandard sends a 0xC0 parameter message and a
// one-byte standard code instead of the four-byte form. Id 4096 is not among them and is handled
// there separately.
bool IsSixtyCodeModel(int32_t hardwareId) {
    switch (hardwareId) {
    case 256:
    case 512:
    case 517:
    case 1024:
    case 1280:
    case 2048:
    case 8192:
    case 8197:
    case 0x4100:
        return true;
    default:
        return false;
    }
}

// A lookup result of 0 counts as not found, and the text itself is then read as the code: "12"
// without a table entry gives 12, an unknown name gives 0.
int StandardCode(const QString& standard) {
    const int code = Host().LookupSystemByte(QStringLiteral("Video Standards"), QStringLiteral("Description"),
                                             QStringLiteral("Code"), standard);
    return code != 0 ? code : Number(standard);
}

// 0x40 for a named standard that is not fractional. [Is Fractional] is a Yes/No field: read as a
// byte its True would overflow to 0 and mark every standard as whole-rate.
int FractionalBit(const QString& standard) {
    // An unnamed standard sets no bit; otherwise a false answer from the lookup would set 0x40.
    if (standard.isEmpty()) return 0;
    const bool fractional = Host().LookupSystemBoolean(QStringLiteral("Video Standards"), QStringLiteral("Description"),
                                                       QStringLiteral("Is Fractional"), standard);
    return fractional ? 0 : 0x40;
}

} // namespace

void DefineBroadcastBlock(uint8_t block) {
    // The count 3 covers 0xFF, the block and 0x00; the zeros after them only fill the fixed
    // parameter list.
    SendMessageBytes(15, 0, 0x20, kDefineBroadcastBlock.name(), 3, 0xFF, block, 0x00, 0, 0, 0, 0, 0);
}

// Returns window, flags, vertical, horizontal and length, one byte each. With maxHorizontal 24,
// horizontal 20, length 8, and only window and field on with fieldLength 2, the flags are 0x40 +
// 0x02 = 0x42, the length becomes 10, and since 20 + 10 exceeds 24 the window moves left to 14.
QByteArray CharWindowPositionData(int16_t window, int16_t vertical, int16_t horizontal, int16_t length, bool windowOn,
                                  bool fieldOn, bool symbolOn, bool slateOn, bool bit7, int16_t symbolLength,
                                  int16_t fieldLength, int16_t verticalScale, bool doubleHeight,
                                  const RasterLimits& limits) {
    int flags = windowOn ? 0x40 : 0;
    if (fieldOn) {
        flags += 0x02;
        // The extra columns must be added before the raster checks below, or a widened window
        // could run past the right edge.
        length = Int16(length + fieldLength);
    }
    if (symbolOn) {
        flags += 0x04;
        length = Int16(length + symbolLength);
    }
    if (doubleHeight) flags += 0x10;
    if (slateOn) flags += 0x20;
    if (bit7) flags += 0x80;
    // Integer division by zero throws nothing in C++, it is undefined, so the error has to be
    // raised by hand before the division.
    if (verticalScale == 0) throw StrovelError(11, QStringLiteral("Division by zero"), QStringLiteral("modMessages"));
    // The division drops the remainder: 95 with a scale of 10 gives row 9.
    vertical = Int16(vertical / verticalScale);
    // The length is cut first, so that maxHorizontal - length in the next step cannot go below 0.
    if (length > limits.maxHorizontal) length = limits.maxHorizontal;
    if (Int16(horizontal + length) > limits.maxHorizontal) horizontal = Int16(limits.maxHorizontal - length);
    // Just the upper limits are applied here; a negative position reaches Byte and raises the
    // overflow error.
    if (vertical > limits.maxVertical) vertical = limits.maxVertical;
    QByteArray data;
    data += Byte(window);
    data += Byte(flags);
    data += Byte(vertical);
    data += Byte(horizontal);
    data += Byte(length);
    return data;
}

// The current device's raster limits must be filled beforehand: while they are still 0, positive
// lengths and positions are all cut to 0.
void SetCharWindowPosition(int16_t window, int16_t vertical, int16_t horizontal, int16_t length, bool windowOn,
                           bool fieldOn, bool symbolOn, bool slateOn, bool bit7, int16_t symbolLength,
                           int16_t fieldLength, int16_t verticalScale, bool doubleHeight) {
    const QByteArray data =
        CharWindowPositionData(window, vertical, horizontal, length, windowOn, fieldOn, symbolOn, slateOn, bit7,
                               symbolLength, fieldLength, verticalScale, doubleHeight, gaRasterLimits[giCurrentDevice]);
    Send(kSetWindowPosition, data, kSetWindowPosition.name() + QString::number(window));
}

// The window number comes first, then any fill, then the text in the code page. Fill is put only
// on the left. With maxHorizontal 24, ten characters get (24 - 10) / 2 = 7 fill bytes; nine give
// 7.5, which rounds half to even to 8, and eleven give 6.5, which rounds to 6.
QByteArray CharWindowTextData(int16_t window, const QString& text, bool centre, bool underscoreFill,
                              int16_t maxHorizontal) {
    QByteArray data;
    data += Byte(window);
    const bool centred = window == 14 || window == 23 || window == 34 || window == 35;
    if (centred && centre) {
        const char fill = underscoreFill ? '_' : '\x1F';
        const int length = static_cast<int>(text.size());
        // With at most one column free nothing is added, and a text longer than the raster never
        // produces a negative fill count.
        if (length < maxHorizontal - 1)
            data += QByteArray(static_cast<int>(vb::RoundHalfEven((maxHorizontal - length) / 2.0)), fill);
    }
    data += ToCodePage(text);
    return data;
}

void SetCharWindowText(int16_t window, QString& text, bool centre, bool underscoreFill) {
    // This return comes before the date step, so the caller's text stays unchanged too.
    if (gaHardwareID[giCurrentDevice] == 4096 && window > 15) return;
    if (window == 13) {
        try {
            QString pattern = ShortDatePattern();
            // Patterns that already have a short year need no change, and a text that does not
            // parse as a date is sent as it is. With the pattern yyyy-MM-dd, 2024-03-05 becomes
            // 24-03-05.
            if (pattern.contains(QLatin1String("yyyy"))) {
                const QDate date = QDate::fromString(text.trimmed(), vb::ShortDateQtPattern());
                if (date.isValid())
                    text = vb::Format(QVariant(date), pattern.replace(QLatin1String("yyyy"), QLatin1String("yy")));
            }
        } catch (const std::exception&) {
            // A locale without a numeric short date leaves the text as it is.
        }
    }
    const QByteArray data =
        CharWindowTextData(window, text, centre, underscoreFill, gaRasterLimits[giCurrentDevice].maxHorizontal);
    Send(kSetWindowText, data, QStringLiteral("Set Window %1 Text [%2]").arg(window).arg(text));
}

// The data is 0x60, the group and two bytes per value: group 2 takes fields 4 to 6 and gives 8
// bytes, group 0 takes all ten and gives 22. Exceptions are reported through the host instead of
// reaching the caller, and the "CDL in VANC" option can suppress the message altogether.
void SendCDLValues(int16_t group, const std::array<QString, 10>& fields) {
    try {
        if (Host().LookupSystemBoolean(QStringLiteral("Misc Options"), QStringLiteral("Description"),
                                       QStringLiteral("Ignore"), QStringLiteral("CDL in VANC")))
            return;
        int first = 1, last = 10;
        switch (group) {
        case 1:
            first = 1, last = 3;
            break;
        case 2:
            first = 4, last = 6;
            break;
        case 3:
            first = 7, last = 9;
            break;
        case 4:
            first = 10, last = 10;
            break;
        // Any group other than 1 to 4 keeps the full range 1 to 10, not just group 0.
        default:
            break;
        }
        QByteArray data;
        data += '\x60';
        data += Byte(group);
        for (int i = first; i <= last; ++i) {
            // The point is the decimal separator whatever the locale.
            const auto half = SingleToHalfBytes(static_cast<float>(vb::Val(fields[i - 1])));
            data += static_cast<char>(half[0]);
            data += static_cast<char>(half[1]);
        }
        Send(kPresetCDLANCData, data, kPresetCDLANCData.name() + QString::number(group, 16).toUpper());
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error sending CDL Values"), QStringLiteral("CDL TX Error"), QString(),
                           QString(), e);
    }
}

// Takes one of three routes by the slot's hardware id: the parameter message with an optional
// one-byte standard, nothing at all for 4096, or four bytes holding standard and type for input
// and output.
void SetVideoStandard(int slot, bool off, const QString& inputStandard, const QString& inputType,
                      const QString& outputStandard, const QString& outputType) {
    const int inputCode = StandardCode(inputStandard);
    const int outputCode = StandardCode(outputStandard);
    const int32_t hardwareId = gaHardwareID.at(slot);
    if (IsSixtyCodeModel(hardwareId)) {
        const uint8_t low = off ? 0 : 1;
        const QString sampling = inputType.isEmpty() ? gaVideoSampling.at(slot) : inputType;
        // Only model 0x4100 can get the high bit, and only when the sampling lacks 4:4:4: "4:2:2"
        // gives 0x80. An empty input type falls back to the sampling configured for the slot.
        const uint8_t high = hardwareId == 0x4100 && !sampling.contains(QLatin1String("4:4:4")) ? 0x80 : 0;
        SendMessageBytes(15, 0, 0xC0, QStringLiteral("Preset System Parameter 0- 0"), 6, 0, 0, low, 0, 0, high, 0, 0);
        // Code 0 means the standard could not be resolved; the parameter message above has gone
        // out by then, but no standard is sent.
        if (inputCode > 0)
            SendMessageBytes(15, 0, 0x24, kSetVideoStandard.name(), 1, static_cast<uint8_t>(Byte(inputCode)), 0, 0, 0,
                             0, 0, 0, 0);
        return;
    }
    if (hardwareId == 4096) return;
    // Bit 0x80 goes into all four bytes unless off is set. It is combined with OR, so a code that
    // already carries it stays within a byte.
    const int on = off ? 0 : 0x80;
    const int inputTypeCode = Host().LookupSystemByte(QStringLiteral("Video Types"), QStringLiteral("Description"),
                                                      QStringLiteral("Code"), inputType);
    const int outputTypeCode = Host().LookupSystemByte(
        QStringLiteral("Output Video Types"), QStringLiteral("Description"), QStringLiteral("Code"), outputType);
    const auto b1 = static_cast<uint8_t>(Byte(inputCode | on));
    // Type code 3 with a named whole-rate standard and on gives 3 | 0x40 | 0x80 = 0xC3; with a
    // fractional or empty standard it gives 0x83.
    const auto b2 = static_cast<uint8_t>(Byte(inputTypeCode | FractionalBit(inputStandard) | on));
    const auto b3 = static_cast<uint8_t>(Byte(outputCode | on));
    const auto b4 = static_cast<uint8_t>(Byte(outputTypeCode | FractionalBit(outputStandard) | on));
    SendMessageBytes(15, 0, 0x24, kSetVideoStandard.name(), 4, b1, b2, b3, b4, 0, 0, 0, 0);
}

void PresetVITCLines(const VitcLineSettings& lines) {
    QByteArray data;
    for (int i = 0; i < 3; ++i) {
        const QString& first = lines.duplicateLines ? lines.secondLine[i] : lines.firstLine[i];
        data += Byte(Number(first));
        data += Byte(Number(lines.firstLine[i]));
    }
    Send(kPresetVITCLines, data, kPresetVITCLines.name());
}

// The register comes first, then the pieces in reverse: 01, 02, 03, 04 go out as 04, 03, 02, 01.
// Only 0xA7 packs them as decimal digits; for other commands they are read as hexadecimal, and a
// piece above FF raises the overflow error.
QByteArray TimeCodeData(uint8_t command, uint8_t reg, const QString& a1, const QString& a2, const QString& a3,
                        const QString& a4) {
    QByteArray data(1, static_cast<char>(reg));
    for (const QString* part : {&a4, &a3, &a2, &a1})
        data += command == 0xA7 ? Bcd(*part) : Byte(HexToInt(*part));
    return data;
}

void PresetTimeCode(uint8_t command, uint8_t reg, const QString& a1, const QString& a2, const QString& a3,
                    const QString& a4) {
    const QByteArray data = TimeCodeData(command, reg, a1, a2, a3, a4);
    if (command == 0xA7) {
        Send(kPresetTimeCodeNumber, data, kPresetTimeCodeNumber.name());
        return;
    }
    // The register decides only which name the message is sent under, not the command byte.
    const DeviceCommand& named = reg == 19   ? kPresetTimeCodeUserBitsNextTag
                                 : reg == 41 ? kPresetTimeCodeUserBitsCurrentTag
                                             : kPresetTimeCodeUserBits;
    // The entry is built on the spot so that the caller's command byte is used with the chosen
    // name.
    const DeviceCommand sent{1, 5, command, named.sMsgName, SendWay::NoAckWhileBroadcasting};
    Send(sent, data, named.name());
}

// Eight bytes, lowest part first. Prefix "KJ123456", feet "1234" and frames "05" give 05, 34, 12,
// 56, 34, 12, then type and manufacturer. Feet must have four digits, because its two bytes are
// cut from either end of the text.
QByteArray KeyKodeNumberData(const QString& prefix, const QString& feet, const QString& frames) {
    const int manufacturer = KeyKodeColumnOfManufacturer(prefix.left(1));
    int type = KeyKodeIdOfPrefix(prefix.left(1), prefix.mid(1, 1));
    // For manufacturer 3 the type comes from the prefix digits instead of the table; the same two
    // digits are also sent in their usual place.
    if (manufacturer == 3) type = Number(prefix.mid(2, 2));
    QByteArray data;
    data += Bcd(frames);
    data += Bcd(feet.right(2));
    data += Bcd(feet.left(2));
    data += Bcd(prefix.mid(6, 2));
    data += Bcd(prefix.mid(4, 2));
    data += Bcd(prefix.mid(2, 2));
    data += static_cast<char>(IntToBCD(Int16(type)));
    data += static_cast<char>(IntToBCD(Int16(manufacturer)));
    return data;
}

void PresetKeyKodeNumber(const QString& prefix, const QString& feet, const QString& frames) {
    Send(kPresetKeyKodeNumber, KeyKodeNumberData(prefix, feet, frames), kPresetKeyKodeNumber.name());
}

// Six bytes, lowest part first. Prefix "123A", feet "0045" and frames "07" give 07, 45, 00, the id
// looked up for A, 30 and 12.
QByteArray InkKodeNumberData(const QString& prefix, const QString& feet, const QString& frames) {
    QByteArray data;
    data += Bcd(frames);
    data += Bcd(feet.right(2));
    data += Bcd(feet.left(2));
    data += Byte(KeyKodeIdOfPrefix(QStringLiteral("I"), prefix.right(1)));
    // The appended 0 moves the single third digit into the tens place, so 3 is packed as 30.
    data += Bcd(prefix.mid(2, 1) + QLatin1Char('0'));
    data += Bcd(prefix.left(2));
    return data;
}

void PresetInkKodeNumber(const QString& prefix, const QString& feet, const QString& frames) {
    Send(kPresetInkKodeNumber, InkKodeNumberData(prefix, feet, frames), kPresetInkKodeNumber.name());
}

QByteArray FootFramesData(const QString& feetFrames) {
    // This must be caught before the digits are read, since FF is not a decimal number and would
    // be sent as 0.
    if (feetFrames == QLatin1String("FFFF+FF")) return QByteArray(3, '\xFF');
    QByteArray data;
    // The pieces are cut at fixed positions, so feet need leading zeros: "1234+05" gives 05, 34,
    // 12.
    data += Bcd(feetFrames.right(2));
    data += Bcd(feetFrames.mid(2, 2));
    data += Bcd(feetFrames.left(2));
    return data;
}

void PresetEventFootFrames(const QString& event1, const QString& event2) {
    if (!event1.isEmpty()) Send(kPresetEvent1FootAndFrames, FootFramesData(event1), kPresetEvent1FootAndFrames.name());
    if (!event2.isEmpty()) Send(kPresetEvent2FootAndFrames, FootFramesData(event2), kPresetEvent2FootAndFrames.name());
}

QString SenseEnvironmentVariable(const QString& name, const QString& defaultValue) {
    const bool reporting = gbReportCommErrors;
    // With reporting off, the query's failure paths show no box and leave the link state alone.
    // The earlier value is put back afterwards rather than true, so reporting that was already off
    // stays off.
    gbReportCommErrors = false;
    const QByteArray data = ToCodePage(name) + QByteArray(1, '\0');
    const QByteArray reply = SendMessageWaitForReply(BuildMessage(15, 0, 0xD1, data), kSenseEnvironmentVariable.name());
    gbReportCommErrors = reporting;
    // An empty value from the unit cannot be told from a failed query, so both give the default.
    return reply.isEmpty() ? defaultValue : FromCodePage(reply);
}

} // namespace strovel

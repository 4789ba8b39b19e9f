/*
 * Turns status bytes of a broadcast into reader flags, a video standard and display texts, with
 * rules that depend on the unit's hardware ID. The functions touch no window and no global state:
 * all they use comes in as arguments. DecodeModelStatus starts from the current standard and
 * returns an updated one, which VideoFormatPanel can turn into the panel's caption.
 * CheckResolution and ResolutionConflictText work as a pair, the first finding the conflict and
 * the second wording it.
 */
#include "livestatus/status_rules.h"

namespace strovel {

namespace {

using P = BroadcastPacket;

bool Bit(const BroadcastPacket& packet, int offset, int bit) {
    return (packet.at(offset) >> bit) & 1;
}

// The same bits mean different standards by model: Dual units tell standard from high definition
// by a bit of their own, while the others have one fixed meaning.
enum class Decoding { None, StandardDefinition, Dual, HighDefinitionOnly };

// Gathers bit 1 of the first status byte and bits 4 and 6 of the second into one number. The bits
// do not collide, so 2, 16 and 64 are single bits and 18 is 2 + 16.
int HdCode(const BroadcastPacket& packet) {
    return (packet.at(P::kStatus) & 0x02) | (packet.at(P::kStatus + 1) & 0x50);
}

} // namespace

// Works in two steps: the model picks which bits are its readers and how its standard is coded,
// then the standard is decoded. A field that a branch does not assign keeps its value from
// `current`, such as hz50 for model 1024.
ModelStatus DecodeModelStatus(int16_t hardwareId, const BroadcastPacket& packet, const VideoStandard& current) {
    const int s48 = P::kStatus, s49 = P::kStatus + 1, s50 = P::kStatus + 2;
    ModelStatus out;
    out.standard = current;
    Decoding decoding = Decoding::None;
    const bool b49_5 = Bit(packet, s49, 5), b49_7 = Bit(packet, s49, 7), b48_0 = Bit(packet, s48, 0);
    switch (hardwareId) {
    case 4096:
        out.vrdr = b48_0;
        out.lrdr = b49_7;
        decoding = Decoding::StandardDefinition;
        break;
    case 1024:
    case 2048:
        out.vrdr = b49_7;
        out.lrdr = b49_5;
        decoding = Decoding::StandardDefinition;
        break;
    case 1280:
        out.vrdr = b49_7;
        out.lrdr = b49_5;
        decoding = Decoding::Dual;
        break;
    case 0x4500:
        out.vrdr = b49_7;
        out.lrdr = b49_5;
        out.ancr = b48_0;
        decoding = Decoding::Dual;
        break;
    case 0x6800:
        out.vrdr = b49_7;
        // These models have no such flag to report, and bit 5 feeds ancr instead.
        out.lrdr = false;
        out.ancr = b49_5;
        decoding = Decoding::Dual;
        break;
    case 256:
    case 0x4100:
        out.vrdr = b49_7;
        out.lrdr = b49_5;
        out.ancr = b48_0;
        decoding = Decoding::HighDefinitionOnly;
        break;
    case 512:
    case 517:
    case 8192:
    case 8197:
        out.vrdr = b49_7;
        out.lrdr = false;
        out.ancr = b49_5;
        decoding = Decoding::HighDefinitionOnly;
        break;
    default:
        // An unknown model leaves before vgen and the standard are decoded, so the current
        // standard comes back unchanged.
        return out;
    }
    out.vgen = Bit(packet, s49, 1);

    VideoStandard& v = out.standard;
    const int code = HdCode(packet);
    const bool b49_4 = Bit(packet, s49, 4), b49_6 = Bit(packet, s49, 6);
    switch (decoding) {
    case Decoding::StandardDefinition:
        v.v525 = b49_4;
        v.v625 = b49_6;
        v.p24 = v.i60 = v.i50 = v.hd = false;
        if (hardwareId == 4096 || hardwareId == 2048) v.hz50 = v.v625;
        break;
    case Decoding::Dual:
        // Bits 4 and 6 are read twice here: with bit 3 clear they mean 525 and 625, with it set
        // they are part of the code. Bit 4 alone is thus 525 in standard definition and 60 i in
        // high definition.
        v.hd = Bit(packet, s49, 3);
        v.v525 = b49_4 && !v.hd;
        v.v625 = b49_6 && !v.hd;
        v.p24 = code == 2 && v.hd;
        v.i60 = code == 16 && v.hd;
        v.i50 = code == 64 && v.hd;
        v.p720 = code == 18 && v.hd;
        v.hz50 = v.i50 || v.v625;
        // Except on 1280, a bit of the third status byte can also set hz50. On 0x4500 with bit 3
        // set, code 2 and this bit, VideoFormatPanel shows "24 psF"; without the bit it shows "23
        // psF".
        if (hardwareId != 1280) v.hz50 = v.hz50 || Bit(packet, s50, 6);
        break;
    case Decoding::HighDefinitionOnly:
        v.p24 = code == 2;
        v.i60 = code == 16;
        v.i50 = code == 64;
        v.p720 = code == 18;
        v.hz50 = v.i50;
        v.v525 = v.v625 = false;
        v.hd = true;
        break;
    case Decoding::None:
        break;
    }
    return out;
}

// True when all three bits that HdCode gathers are set together, a combination that none of the
// standards above uses.
bool ConfigNotInitialised(const BroadcastPacket& packet) {
    return (packet.at(P::kStatus) & 0x02) && (packet.at(P::kStatus + 1) & 0x50) == 0x50;
}

// The first standard that is set wins, so the order matters if several are. The second member is
// false just for the fallback "Video", when no standard is known.
FormatPanel VideoFormatPanel(const VideoStandard& v, int16_t hardwareId) {
    if (v.p24) return {v.hz50 ? QStringLiteral("24 psF") : QStringLiteral("23 psF"), true};
    if (v.v525) return {hardwareId == 4096 ? QStringLiteral("NTSC") : QStringLiteral("525"), true};
    if (v.v625) return {hardwareId == 4096 ? QStringLiteral("PAL") : QStringLiteral("625"), true};
    if (v.i60) return {v.hz50 ? QStringLiteral("60 i") : QStringLiteral("59 i"), true};
    if (v.i50) return {QStringLiteral("50 i"), true};
    if (v.p720) return {v.hz50 ? QStringLiteral("60 p") : QStringLiteral("59 P"), true};
    return {QStringLiteral("Video"), false};
}

// The comparison is exact, so a panel text other than "SD" or "HD" never counts as a conflict.
ResolutionConflict CheckResolution(const QString& panResText, bool unitHD) {
    if (panResText == QLatin1String("SD") && unitHD) return ResolutionConflict::TowardsHD;
    if (panResText == QLatin1String("HD") && !unitHD) return ResolutionConflict::TowardsSD;
    return ResolutionConflict::None;
}

// Any value other than TowardsHD gets the standard definition wording, None included, so a caller
// should ask for a text just when there is a conflict.
QString ResolutionConflictText(ResolutionConflict conflict, bool projectOpen) {
    const bool toHD = conflict == ResolutionConflict::TowardsHD;
    QString text = toHD ? QStringLiteral("The hardware video resolution has changed to high definition.")
                        : QStringLiteral("The hardware video resolution has changed to standard definition.");
    text += '\n';
    if (projectOpen) {
        text += toHD ? QStringLiteral("but your Strovel project is in standard definition mode.")
                     : QStringLiteral("but your Strovel project is in high definition mode.");
        text += QStringLiteral("\nStrovel will close the project and you must then set the desired video resolution "
                               "using Strovel's Options screen.");
    } else {
        text += toHD ? QStringLiteral("but Strovel is currently in standard definition mode.")
                     : QStringLiteral("but Strovel is currently in high definition mode.");
        text += QStringLiteral("\nYou must set the desired video resolution using Strovel's Options screen.");
    }
    return text;
}

// Reads the byte as a signed number, except that 128 stays positive: 127 stays 127, 129 becomes
// -127 and 255 becomes -1.
int DifferenceValue(uint8_t byte) {
    return byte > 128 ? byte - 256 : byte;
}

// The two ends of the range are markers and not measurements. Byte 129 becomes -127 and shows as
// beyond the minimum, and byte 130 becomes -126 and shows as "?".
QString DifferenceText(int value) {
    if (value == -127) return QStringLiteral(" > -Max");
    if (value == 127) return QStringLiteral(" > Max");
    if (value == -126 || value == 126) return QStringLiteral("?");
    return QString::number(value);
}

int ScanTrackValue(uint8_t byte) {
    return byte >= 129 ? byte - 256 : byte;
}

// Model 4096 uses the whole byte as the code. Models with bit 0x400 or 0x100 in their ID pack the
// code into the low nibble and a second value into the high one. Others get the default result.
PulldownField DecodePulldown(int16_t hardwareId, uint8_t byte) {
    PulldownField out;
    int code;
    if (hardwareId == 4096) {
        code = byte;
    } else if (hardwareId & 0x500) {
        code = byte & 0x0F;
        out.secondValue = byte >> 4;
    } else {
        return out;
    }
    // Codes 5, 6, 7 and 9 repeat the letters A to D and are told apart by the underline. On model
    // 0x4500 byte 0x36 gives code 6, so an underlined "B", with 3 as the second value. Codes from
    // 10 up show "?" and never reach the table.
    static const char* const letters[] = {"?", "A", "B", "C", "D", "A", "B", "C", "?", "D"};
    out.letter = QLatin1String(code < 10 ? letters[code] : "?");
    out.underline = code > 4;
    return out;
}

// All three conditions must hold: the status bit, jam reason 6 and a jam mode that is not manual.
// In manual mode a missing KeyKode is not reported.
bool KeyKodeMissing(const BroadcastPacket& packet, bool kkJamManual) {
    return Bit(packet, P::kStatus + 1, 0) && packet.at(P::kJamReason) == 6 && !kkJamManual;
}

bool FilmTimeCodeMode(const BroadcastPacket& packet) {
    return Bit(packet, P::kStatus + 2, 7);
}

} // namespace strovel

#pragma once

// Data bytes of the download's computed commands, as pure functions of their values. Each raises
// an overflow error for a value that does not fit its byte, so the caller skips that command.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace strovel {

// The values as data bytes in order.
QByteArray ByteRow(std::initializer_list<double> values);

// "Preset System Parameter 0- 12": parameter 12, class 0, the style (FF FF FF FF when negative).
QByteArray NoVideoInData(int16_t styleCode);

// "Preset System Parameter 1-33": the LUT and ANC switches and the input colour range.
struct LutSwitches {
    bool pgmLut, monLut, pgmAncDel, pgmAnc, monAncDel, monAnc;
};
QByteArray LutSwitchData(const LutSwitches& switches, int hardwareId, const QString& inputVideoType);

// "Preset Matte Control": the mode (aspect code and the two list choices), then the top and bottom
// lines high byte first.
QByteArray MatteData(int aspect, int pgmIndex, int monIndex, const QString& top, const QString& bottom);

// The audio time bits' attribute byte: drop frame plus the rate code in bits 1 and 2.
uint8_t AudioAttributeByte(bool dropFrame, int audioRate);

} // namespace strovel

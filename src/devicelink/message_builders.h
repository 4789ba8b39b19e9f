#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

// The character raster of each slot for the video standard: size code and the smallest and
// largest horizontal and vertical window positions. Filled by the configuration store.
struct RasterLimits {
    int16_t sizeCode = 0;
    int16_t minHorizontal = 0;
    int16_t maxHorizontal = 0;
    int16_t minVertical = 0;
    int16_t maxVertical = 0;
};
inline std::array<RasterLimits, 3> gaRasterLimits;
// The video sampling of each slot's configuration ("4:2:2"), set by the configuration store.
inline std::array<QString, 3> gaVideoSampling;

// The VITC line numbers of a slot's configuration (text boxes of the configuration editor).
struct VitcLineSettings {
    bool duplicateLines = false; // "Encode duplicate VITC Lines"
    std::array<QString, 3> firstLine;
    std::array<QString, 3> secondLine;
};

// The builders send to the current device, the way the command catalogue gives.
void DefineBroadcastBlock(uint8_t block);
void SetCharWindowPosition(int16_t window, int16_t vertical, int16_t horizontal, int16_t length, bool windowOn,
                           bool fieldOn, bool symbolOn, bool slateOn, bool bit7, int16_t symbolLength,
                           int16_t fieldLength, int16_t verticalScale, bool doubleHeight);
// Window 13's date is reformatted to a two-digit year, and the new text is given back in `text`.
void SetCharWindowText(int16_t window, QString& text, bool centre = false, bool underscoreFill = false);
// The colour decision's fields in order: slope, offset and power of red, green and blue, then
// saturation. Group 0 sends all ten, 1 slopes, 2 offsets, 3 powers, 4 saturation.
void SendCDLValues(int16_t group, const std::array<QString, 10>& fields);
void SetVideoStandard(int slot, bool off, const QString& inputStandard, const QString& inputType,
                      const QString& outputStandard, const QString& outputType);
void PresetVITCLines(const VitcLineSettings& lines);
// Command 0xA7 (time code, a1 hours .. a4 frames in BCD) or 0xA8 (user bits, hexadecimal pairs).
void PresetTimeCode(uint8_t command, uint8_t reg, const QString& a1, const QString& a2, const QString& a3,
                    const QString& a4);
void PresetKeyKodeNumber(const QString& prefix, const QString& feet, const QString& frames);
void PresetInkKodeNumber(const QString& prefix, const QString& feet, const QString& frames);
// Feet and frames texts ("1234+05"), "FFFF+FF" for none; an empty text sends nothing.
void PresetEventFootFrames(const QString& event1, const QString& event2);
// The unit's environment variable, or the default when it does not answer (no box is shown).
QString SenseEnvironmentVariable(const QString& name, const QString& defaultValue = QString());

// The data bytes of the builders with computed data.
QByteArray CharWindowPositionData(int16_t window, int16_t vertical, int16_t horizontal, int16_t length, bool windowOn,
                                  bool fieldOn, bool symbolOn, bool slateOn, bool bit7, int16_t symbolLength,
                                  int16_t fieldLength, int16_t verticalScale, bool doubleHeight,
                                  const RasterLimits& limits);
QByteArray CharWindowTextData(int16_t window, const QString& text, bool centre, bool underscoreFill,
                              int16_t maxHorizontal);
QByteArray TimeCodeData(uint8_t command, uint8_t reg, const QString& a1, const QString& a2, const QString& a3,
                        const QString& a4);
QByteArray KeyKodeNumberData(const QString& prefix, const QString& feet, const QString& frames);
QByteArray InkKodeNumberData(const QString& prefix, const QString& feet, const QString& frames);
QByteArray FootFramesData(const QString& feetFrames);

} // namespace strovel

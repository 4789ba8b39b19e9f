#pragma once

// The download's phases between the codes and the character windows: the outputs, the film data,
// the capture information and the telecine information, and the data bytes they compute.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

struct DownloadRun;

void OutputsPhase(DownloadRun& run);
void FilmDataPhase(DownloadRun& run);
void CaptureInfoPhase(DownloadRun& run);
void TelecineInfoPhase(DownloadRun& run);

// "Preset ANC Controls": the line byte (bit 7 while ANC encoding is on), two zero bytes and, unless
// the bitmapped group select is not offered, the two group-select bytes (FF BF while encoding
// without the colour decisions in ANC, else FF FF).
QByteArray AncControlData(bool encodingOn, const QString& lineText, bool groupSelectOffered, bool cdlInAnc);

// "Preset KeyKode Head Offset": the caption's number as 16 bits, low byte first; anything outside
// 0..65535 raises an overflow error.
QByteArray HeadOffsetData(const QString& caption);

// A row of the capture map: the matrix row read and the stimulus byte the unit knows it by.
struct CaptureMapRow {
    int matrixRow;
    uint8_t stimulus;
};
// The eight rows sent for the capturing unit, in the order sent.
const std::array<CaptureMapRow, 8>& CaptureMapRows(int captureSlot);

// "Preset Telecine Parameter 0-10": class and parameter in decimal, no blanks.
QString TelecineParameterName(int classNumber, int parameter);
// Its data: parameter, class, then the value low byte first (a Null value gives zeros).
QByteArray TelecineParameterData(int classNumber, int parameter, int32_t value);

} // namespace strovel

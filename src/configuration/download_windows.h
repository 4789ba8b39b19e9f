#pragma once

// The last two stretches of a download: the character generator with every character window, and
// the interface (broadcast block, custom filter, film time-code mode and toolbar button 20). Their
// computed bytes are pure functions; each raises an overflow error for a value that does not fit,
// so the caller skips that command.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace strovel {

class frmConfigDetail;
struct DownloadRun;

void WindowsPhase(DownloadRun& run);
void InterfacePhase(DownloadRun& run);

// "Preset Slate Duration": the frames rounded half to even, high byte first; 0 to 65535.
QByteArray SlateDurationData(double frames);
// Whether the unit takes "Select SDI Prog Out Mode".
bool TakesSDIProgramOutput(int hardwareId);
// A text window's message: in capitals, cut to the window's length (a negative length raises).
QString WindowMessage(const QString& text, int length);

// The film time-code mode byte: the jam-mode code with the ARRI (0xC0) or Matrix (0x60) reader bits.
uint8_t FilmTCModeByte(uint8_t jamCode, bool arri);
// "Preset Film TC Head Offset": offset + 256 rounded half to even, modulo 256; below -256 raises.
uint8_t FilmTCHeadOffsetByte(double offset);

} // namespace strovel

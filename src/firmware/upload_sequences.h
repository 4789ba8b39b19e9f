#pragma once

// The firmware sequences of the upload window: a BIN image through the unit's boot monitor or
// its Program state, and an Intel HEX file through the KeyKode reader's flash loader.

#include <QByteArray>
#include <QString>

namespace strovel {

class frmFileTrsf;

// The boot baud rate of a BIN upgrade: 115200 when the unit's "BPS" begins with "115", else 57600.
bool FastBootRate(const QString& bps);

// The reader's operator instructions for the build date (YYYYMMDD) of its flash firmware.
QString ReaderInstructions(const QString& buildDate);

// The port settings the reader goes back to after programming, from [Communications] "BaudRate".
QString ReaderPortSettings(const QString& baudRate);

// After an exchange with the unit before the transfer: when the operator cancelled (or the window closed) meanwhile,
// ends the sequence (iState -1) saying that no firmware was sent, and gives true.
bool CancelledBeforeTransfer(frmFileTrsf& f);

// Upgrades the unit from a BIN image. On return the window's iState is 5 when the unit booted,
// -1 when the user cancelled, the transfer was aborted, the unit stopped answering or the window closed. An upload
// that ends unfinished while the unit may wait for the image sends CAN to end that wait (the window's unitReleased).
void UploadBinFirmware(frmFileTrsf& f, const QByteArray& image);

// Programs the reader from a HEX file. iState is 5 when the transfer ran (also when it was
// cancelled), -1 when the loader did not answer or the user declined.
void UploadHexFirmware(frmFileTrsf& f, const QByteArray& contents);

} // namespace strovel

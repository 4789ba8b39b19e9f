#pragma once

#include <QString>

namespace strovel {

// Before a production window sends a change to the unit: when both device slots hold a device and
// the current one does not capture events, asks to switch to the capture device for the purpose.
// A refusal shows the main window's Capture button released; false then, and nothing is sent.
bool CaptureDeviceCurrent(const QString& purpose);

} // namespace strovel

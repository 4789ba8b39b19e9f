/*
 * Keeps the pointer through which Capture() reaches the installed engine, with a plain engine
 * behind it when none is installed.
 */
#include "livestatus/capture_interface.h"

#include "devicelink/link_host.h"

namespace strovel {

namespace {
CaptureEngine plainEngine;
CaptureEngine* current = &plainEngine;
} // namespace

bool CaptureEngine::CaptureModeOn() {
    return Host().CaptureButtonPressed();
}

void CaptureEngine::StartCaptureEvent() {}

bool CaptureEngine::AddCaptureEvent(int16_t) {
    return true;
}

void CaptureEngine::EnableForCapture(bool) {}

QString CaptureEngine::GetNextDailyCaptureIn() {
    return QString();
}

CaptureEngine& Capture() {
    return *current;
}

void SetCaptureEngine(CaptureEngine* engine) {
    // Only the pointer is kept, so an engine must be taken out with null before it is destroyed.
    current = engine ? engine : &plainEngine;
}

} // namespace strovel

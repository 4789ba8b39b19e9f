#pragma once

// The time-code offsets of the editor: a sign box and a magnitude, stepped one frame at a time
// between -12 and +12 hours by the arrows, and checked when the box is left.

#include <QString>
#include <cstdint>

namespace strovel {

class frmConfigDetail;

struct SignedOffset {
    QString sign;
    QString magnitude;
};
// One arrow click on an offset at a frame rate, without drop frame. The magnitude is compared as
// text with "12:00:00:00", so the arrows stop at both ends; the sign goes at zero going up and
// comes at zero going down.
SignedOffset StepOffset(const SignedOffset& offset, bool up, int16_t rate);

// False, after the time-code check's message and with the focus in the box, while a shown offset
// box holds a text that is no valid time code; saving and sending wait until it is mended.
bool OffsetsValid(frmConfigDetail& f);

void InstallOffsetRules(frmConfigDetail& f);

} // namespace strovel

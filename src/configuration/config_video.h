#pragma once

// The Video pages' rules: the one video standard of a configuration and what follows from it
// (frame and time-code rates, rate lists, film rates, processing modes, the mirrored standard
// boxes, references), the input and output video types of each unit, and the audio rate choice.

#include <QString>
#include <cstdint>

namespace strovel {

class frmConfigDetail;
namespace controls {
class CheckBox;
}

// Which reference boxes a standard allows, by its internal name: the 24 Hz reference and its
// offset for names ending in "24", the 720p reference (and the 24 Hz one) for names beginning
// with "720".
struct ReferenceBoxes {
    bool ref24Hz = false;
    bool offset = false;
    bool ref720p = false;
};
ReferenceBoxes ReferenceBoxesOf(const QString& internalName);

// The video standard cascade (the standard box's Click).
void VideoStandardChosen(frmConfigDetail& f);

// Unticks a drop-frame box whose code does not run at 30 frames: video boxes by the video frame
// rate, audio boxes by the audio time-code rate. Drop frame exists only at 30.
void UntickDropFrameOffRate(controls::CheckBox& box, int videoFrameRate, int audioRate);

// Wires the Video pages' handlers and the audio rate lists.
void InstallVideoRules(frmConfigDetail& f);

} // namespace strovel

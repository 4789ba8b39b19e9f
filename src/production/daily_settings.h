#pragma once

// What the daily-roll windows read of the current configuration and the film gauge. Each reader
// left unset reads the configuration editor, gaFieldOn and the perforation globals; with no
// configuration loaded that is the Encoder's Start box clear, no capture mode, no camera on the
// take, no delay or advance. Tests set readers of their own.

#include "foundation/skip_on_error.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

namespace strovel {

struct DailyRollSettings {
    // The Encoder's Start box of trigger code 9 (the daily-roll ink in row of the capture map).
    std::function<bool()> startEventTicked;
    // A slot's capture mode text ("DAILY ROLL IN", "DAILY ROLL IN & OUT", ...).
    std::function<QString(int slot)> captureMode;
    // A slot's "Append Camera to Take #" box.
    std::function<bool(int slot)> captureCamera;
    // A slot's text window shows the comment rather than the scene description.
    std::function<bool(int slot)> fieldOn;
    // The Encoder's start delay and end advance boxes, in feet, as typed.
    std::function<QString()> inkDelay;
    std::function<QString()> inkAdvance;
    // The film gauge's perforations per foot and per frame.
    std::function<int16_t()> perfsPerFoot;
    std::function<int16_t()> perfsPerFrame;
};
inline DailyRollSettings gDailyRollSettings;

bool DailyStartEventTicked();
QString DailyCaptureMode(int slot);
bool DailyCaptureCamera(int slot);
bool DailyFieldOn(int slot);
QString DailyInkDelay();
QString DailyInkAdvance();
int16_t DailyPerfsPerFoot();
int16_t DailyPerfsPerFrame();

// The main window's time bar: the live ink feet, "+" and frames, without the prefix.
QString LiveInkFeetFrames();

} // namespace strovel

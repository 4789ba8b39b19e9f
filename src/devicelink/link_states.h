#pragma once

#include "devicelink/send_engine.h"

#include <QString>
#include <cstdint>

namespace strovel {

// The video standard flags of the live status; cleared when the link is lost.
inline bool gbVideo525 = false;
inline bool gbVideo625 = false;
inline bool gbVideo1080p24 = false;
inline bool gbVideo1080i60 = false;
inline bool gbVideo1080i50 = false;

// The text of a link state ("Broadcast State", "Unknown State" for a value not used).
QString CommStateText(int16_t state);

// Holds of the main window's link watchdog: a window that must not have a link recovery run behind it
// (the report and export dialog, while loaded) and WatchdogHold below keep it off.
inline int giWatchdogHolds = 0;
// Starts the link watchdog afresh (off, then on), unless a window holds it off; every restart goes
// through here (a broadcast packet, a new link state).
void StartLinkWatchdog();

// Holds the main window's link watchdog off for its life. At its end the watchdog runs again when it
// ran before, or when the link entered a state meanwhile that runs it (broadcast, a lost link).
class WatchdogHold {
public:
    WatchdogHold();
    ~WatchdogHold();
    WatchdogHold(const WatchdogHold&) = delete;
    WatchdogHold& operator=(const WatchdogHold&) = delete;

private:
    bool wasOn_;
};

// For its life the link's answer waits keep the windows drawn and run nothing else that could reach
// the link: the operator's input and the sockets wait until it ends, and the watchdog is held off (a
// set-up of many acknowledged commands to a unit that has stopped answering).
class AnswerWaitsPainted {
public:
    AnswerWaitsPainted();

private:
    WatchdogHold hold_;
    AnswerWaitsServed served_;
};

// Enters a link state: the watchdog off, 100 ms held, the "Comm" panel, and for a link loss
// the status panels cleared and capture mode ended; the watchdog runs again in Broadcast and
// in the link-loss states.
void NewCommState(int16_t state);

// The state commands, sent even without a link: "Select" (true when acknowledged),
// "Broadcasting" and "Programming"; the new state tells their outcome.
bool SendSelect();
void SendBroadcasting();
void SendProgramming();

} // namespace strovel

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

// Windows that must not have a link recovery run behind them (the report and export dialog) hold the
// main window's link watchdog off while they are loaded: the count of such holds.
inline int giWatchdogHolds = 0;
// Starts the link watchdog afresh (off, then on), unless a window holds it off; every restart goes
// through here (a broadcast packet, a new link state).
void StartLinkWatchdog();

// For its life the link's answer waits keep the windows drawn and run nothing else that could reach
// the link: the operator's input and the sockets wait until it ends, and the watchdog is held off (a
// set-up of many acknowledged commands to a unit that has stopped answering).
class AnswerWaitsPainted {
public:
    AnswerWaitsPainted();
    ~AnswerWaitsPainted();
    AnswerWaitsPainted(const AnswerWaitsPainted&) = delete;
    AnswerWaitsPainted& operator=(const AnswerWaitsPainted&) = delete;

private:
    bool watchdogWasOn_;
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

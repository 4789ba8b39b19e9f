#pragma once

// Sending a telecine setup to the current unit (the Encoder while setups are edited): the five
// presets of its type, bi-phase rate, frame pulse handling and delays, then, once the unit that
// answers is the configured one, each of the setup's telecine parameters.

#include <QString>
#include <cstdint>

namespace strovel {

struct TelecineSetupFields;

// "Preset Telecine Parameter" with the class and parameter numbers as Str writes them ("  5- 12").
QString TelecineSetupParameterName(int classNumber, int parameter);

// The five presets of the setup's type, bi-phase rate, frame pulse handling and delays, each waiting
// for its acknowledge. A type or rate not found sends 0; a delay outside 0 to 255 raises an overflow
// error after the commands before it went out.
void SendTelecineTypePresets(const TelecineSetupFields& setup);

// Sends the setup. With the link in NoComm a "Select" is tried first; still without a link the user
// is told the setup will be sent later and nothing is sent. A delay outside 0 to 255 raises an
// overflow error after the commands before it went out.
void SendTelecineSetup(const TelecineSetupFields& setup);

// The box shown when a saved item cannot be sent for lack of a link ("Telecine Setup", "Parameter").
void ShowNotSentForNoComm(const QString& what);

} // namespace strovel

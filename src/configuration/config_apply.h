#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

class frmConfigDetail;

// Apply and OK: refuses a configuration that breaks a rule (names, KeyKode head offset, VITC
// lines, the 24 Hz reference's input pins), saves both slots and sends the configuration to
// every slot with a unit.
void ApplyConfiguration(frmConfigDetail& form);
// The refusals of Apply and OK in their order; false after the one that stopped it (its box shown).
bool ApplyChecksPass(frmConfigDetail& form);

// True when the slot's VITC lines do not overlap; otherwise tells the user, puts the focus on the
// box to fix and returns false.
bool CheckVITCLineNum(frmConfigDetail& form, int16_t slot);

// The slot's device button holds a unit.
bool SlotHasUnit(int slot);

} // namespace strovel

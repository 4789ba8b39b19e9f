#pragma once

#include <QString>

namespace strovel {

// The program's sound scheme key of the current user's registry.
inline const QString kSoundSchemeKey = QStringLiteral("AppEvents\\Schemes\\Apps\\Strovel");

// Shows the notice that default sounds are being assigned ("Strovel Sounds").
void ShowSoundNotice();
// Creates the scheme's missing event and label keys (existing ones keep the user's sounds), with
// the notice when the scheme itself was missing, and names the scheme "Tessan Strovel".
void RegisterSoundEvents();
// Plays the sound assigned to the event, without waiting; nothing when none is assigned or the
// system has no audio output.
void PlayEventSound(const QString& event);
// Sets the program's scheduling priority by name ("Idle", "Normal", "High", "Realtime", exactly);
// other names change nothing. A priority the user may not raise to is logged and left.
void SetProcessPriority(const QString& name);

} // namespace strovel

#pragma once

// The Encoder's film and telecine settings in the editor: the film gauge and rate with their
// head offsets, the telecine setup, its override and telecine type, and the read-only viewers of
// the setup's head offsets and parameters.

#include <QString>
#include <QVariant>

namespace strovel {

class frmConfigDetail;

// The telecine setup whose head offsets or parameters a viewer shows, and whether the viewer may
// change them; the telecine setup windows own both.
inline QString gsCurrentTelecine;
inline bool gbReadOnly = false;

// The KeyKode head offset of the current setup, video standard, film gauge and rate, and the
// film time-code head offset of the chosen reader; "0" when none applies.
QString LookupKeyKodeHeadOffset(frmConfigDetail& f);
QString LookupCodeHeadOffsets(frmConfigDetail& f);
// Both head-offset labels from the current choices.
void RefreshHeadOffsets(frmConfigDetail& f);

// Selects the record's telecine setup in the list (names compare without regard to case, as the
// database's keys do). A name the list lacks selects none and is kept as the missing setup; a record
// without a name takes the first setup.
void SelectStoredTelecineSetup(frmConfigDetail& f, const QVariant& stored);
// Tells the operator which setup the configuration names that the list lacks, while none is chosen and
// the Encoder's pages are open to choose one.
void ReportMissingTelecineSetup(frmConfigDetail& f);

// Whole 3-perf cycles: a number raised to the next multiple of 3; other texts are kept.
QString RoundUpToThreePerf(const QString& text);

void InstallFilmTelecineRules(frmConfigDetail& f);

} // namespace strovel

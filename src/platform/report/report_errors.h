#pragma once

// The result codes of a report's print call.

namespace strovel::report {

inline constexpr int kPrintSucceeded = 0;
// Another print of the same control is still running.
inline constexpr int kPrintJobStarted = 20520;
// The user cancelled the printer dialog.
inline constexpr int kPrintCancelled = 20545;
// Our own failures; the control's last error text tells the reason.
inline constexpr int kReportDefinitionMissing = 20701;
inline constexpr int kReportDefinitionMalformed = 20702;
inline constexpr int kReportDataFailed = 20703;
inline constexpr int kReportOutputFailed = 20704;

} // namespace strovel::report

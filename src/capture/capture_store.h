#pragma once

// The closed event and the row capture stores for it in [Events].

#include <QString>
#include <cstdint>

namespace strovel {

namespace dao {
class Recordset;
}

struct ClosedEvent {
    bool bMOS = false;
    bool bWILD = false;
    QString sOutVideoTC, sOutAudioTC, sOutKKPrefix, sOutKeyKode, sOutInkPrefix, sOutInk;
    int32_t lAbsOut = 0;
    int32_t lAbsDuration = 0;
    int32_t lVideoDuration = 0;
    QString sFootageText;
    QString sCaptureWarning;
};

// Shows a warning on the event log (label text followed by the next event's number) and keeps its
// comment text as the event's warning.
void CaptureWarn(ClosedEvent& e, const QString& label, const QString& comment);
// Shows a warning text on the event log's warning labels.
void ShowCaptureWarning(const QString& text);
// Plays a capture sound and notes it on the event log view.
void CapturePlaySound(const QString& event);
class frmEvents;
// Adds a placeholder row of the VT roll, tagged from its new [Event ID].
void AddPlaceholder(dao::Recordset& placeholders, const QString& vtRoll);
// Opens the placeholder rows again, in tag order, into the event log's view of them.
void ReopenPlaceholders(frmEvents& log);
// Keeps the two placeholders of the window's VT roll (the window calls it while it loads).
bool CheckForTagEvents(frmEvents& log);
// The [Tag] of the last placeholder row in tag order, or of the one before it; "" when there is none.
QString LastPlaceholderTag(bool beforeLast);
// Adds the row of the closed event to [Events] and rotates the placeholder it took.
void StoreCapturedEvent(ClosedEvent& e);

} // namespace strovel

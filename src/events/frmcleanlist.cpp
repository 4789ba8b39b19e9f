/*
 * Asks how the event list should be cleaned and then starts the cleaning. ShowCleanEventList
 * builds the dialog and shows it modally; loading it fills four tick boxes from the user's INI
 * file. OK writes them back, hides the dialog and has the event log do the work while it can still
 * read the choices from the hidden dialog. Both buttons merely hide the form, and
 * ShowCleanEventList unloads it once Show returns.
 */
#include "events/frmcleanlist.h"
#include "platform/vb.h"

#include "events/frmevents.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/settings.h"

namespace strovel {

using namespace vb;

namespace {
const QString kModule = QStringLiteral("frmCleanList");
const QString kSection = QStringLiteral("Clean List");

// Ties a tick box to its INI key through a member pointer, so that Form_Load and btnOK_Click go
// through the same table and can't disagree on a key.
struct OptionBox {
    controls::CheckBox frmCleanList::*box;
    const char* key;
};
constexpr OptionBox kBoxes[] = {{&frmCleanList::chkGaps, "CleanGaps"},
                                {&frmCleanList::chkOverlaps, "CleanOverlaps"},
                                {&frmCleanList::chkNotify, "NotifyUser"},
                                {&frmCleanList::chkComments, "Comments"}};
} // namespace

// The handlers capture this, so the dialog must stay at one address while they can run. They are
// set here so that Load is in place before the form is first shown.
frmCleanList::frmCleanList(frmEvents& log) : Form(kModule, controls::FormKind::Dialog), log_(log) {
    SetCaption(QStringLiteral("Clean Event List"));
    lblExplanation.SetWordWrap(true);
    lblExplanation.SetCaption(
        QStringLiteral("Strovel will scan the event list looking for overlaps or gaps in the Video Timecode In/Out "
                       "Points.  When overlaps or gaps are detected Strovel will recalculate the Video Out point so "
                       "that it is the same as the Video Input of the next event.  Audio, KeyKode and Ink number out "
                       "points will also be adjusted."));
    chkGaps.SetCaption(QStringLiteral("Clean gaps"));
    chkOverlaps.SetCaption(QStringLiteral("Clean overlaps"));
    chkNotify.SetCaption(QStringLiteral("Notify User when event needs cleaning"));
    chkComments.SetCaption(QStringLiteral("Place Note in comments when event is cleaned"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    Load = [this] { Form_Load(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] {
        LogInfo(kModule, QStringLiteral("btnCancel"), QStringLiteral("Unloading"));
        Hide();
    };
}

void frmCleanList::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QString());
    // Anything other than exactly "False" ticks the box, so "0" or "false" would tick it too.
    // "False" is also the default passed for a key that is not there.
    for (const OptionBox& option : kBoxes)
        (this->*option.box)
            .SetValue(ReadIni(kSection, option.key, "False", gsUserIniFile) == QLatin1String("False")
                          ? controls::vbUnchecked
                          : controls::vbChecked);
    if (MainWindowForm()) CenterForm(*this);
}

CleanListOptions frmCleanList::Options() const {
    // The values are positional and must follow the member order of CleanListOptions. They are
    // read from the boxes at the time of the call, not from the INI file.
    return {chkGaps.Value() == controls::vbChecked, chkOverlaps.Value() == controls::vbChecked,
            chkNotify.Value() == controls::vbChecked, chkComments.Value() == controls::vbChecked};
}

// Saves before cleaning, so the choices are kept however the cleaning goes. Cancel writes nothing.
void frmCleanList::btnOK_Click() {
    for (const OptionBox& option : kBoxes)
        WriteIni(kSection, option.key,
                 (this->*option.box).Value() == controls::vbChecked ? QStringLiteral("True") : QStringLiteral("False"),
                 gsUserIniFile);
    Hide();
    // The log holds a pointer to this dialog only for the length of CleanList. It is cleared
    // afterwards because the dialog is a local of ShowCleanEventList and is destroyed when that
    // returns.
    log_.SetCleanListDialog(this);
    log_.CleanList();
    log_.SetCleanListDialog(nullptr);
    LogInfo(kModule, QStringLiteral("btnOK"), QStringLiteral("Unloading"));
}

void ShowCleanEventList() {
    frmEvents* log = EventLogWindow();
    if (!log) return;
    frmCleanList dialog(*log);
    dialog.Show(controls::vbModal);
    // A hidden form can still be loaded, so it is unloaded here before the object goes out of
    // scope.
    if (dialog.Loaded()) dialog.UnloadForm();
}

void RemoveEventComments() {
    if (frmEvents* log = EventLogWindow()) log->RemoveComments();
}

} // namespace strovel

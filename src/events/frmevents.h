#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"
#include "shell/desktop.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace strovel {

class frmEventDetail;
class frmCleanList;

// The event log ("Event Log"): the project's events for one VT roll or all of them, in the sort
// the operator picks with a right click on a column header; the pending-event panel that capture
// fills; the list commands. Its controls and public values are the shared record other parts read
// and write (capture, the editor, saving, cleaning, the VT roll window, reports, exports).
class frmEvents : public controls::Form, public DesktopWindow {
public:
    frmEvents();
    ~frmEvents() override;

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::CommandButton btnNumber{*this, "btnNumber", &panIcons};
    controls::Label lblVTRoll{*this, "lblVTRoll", &panIcons};
    controls::ComboBox cmbVTRoll{*this, "cmbVTRoll", &panIcons};
    controls::Label lblSortCaption{*this, "lblSortCaption", &panIcons};
    controls::Label lblSort{*this, "lblSort", &panIcons};
    controls::Data dbEvents{*this, "dbEvents"};
    controls::Data dbDummy{*this, "dbDummy"};
    controls::Grid tdgEvents{*this, "tdgEvents"};
    controls::Frame panStartEvent{*this, "panStartEvent"};
    // The pending-event panel: capture writes the In values, the event's identification and its warning.
    controls::Frame Frame1{*this, "Frame1", &panStartEvent};
    controls::CommandButton btnGrab{*this, "btnGrab", &Frame1};
    controls::ControlArray<controls::Label> Label1{*this, "Label1", {0, 2, 3, 4}, &Frame1};
    controls::Label lblVideoTC{*this, "lblVideoTC", &Frame1};
    controls::Label lblAudioTC{*this, "lblAudioTC", &Frame1};
    controls::Label lblKeyKode{*this, "lblKeyKode", &Frame1};
    controls::Label lblInk{*this, "lblInk", &Frame1};
    controls::Label lblWarning{*this, "lblWarning", &Frame1};
    controls::Label lblWarningText{*this, "lblWarningText", &Frame1};
    controls::Label lblEventId{*this, "lblEventId", &Frame1};

    // The list as last queried; dbEvents holds a clone of it.
    dao::Recordset rsEventList;
    // The sort: column 0 to 42 (30 and above, and any number outside 0 to 29, sort as column 1).
    int16_t iEventOrderColumn = 0;
    bool bEventOrderAscending = false;
    // Capture found the pending event's daily-roll record.
    bool bDailyEventFound = false;
    // The last mouse press on the grid: button (0 none) and point in whole twips.
    int16_t iLastButton = 0;
    int32_t lLastX = 0;
    int32_t lLastY = 0;

    // The list of the events recordset: what the grid shows, with the grid's current row.
    dao::Recordset& Events() { return dbEvents.Recordset(); }

    // Queries the list again for the chosen VT roll and the sort.
    void RefreshEventList();
    // Refills the VT roll list and chooses the entry stored in [General].[Last VTRoll].
    void ResetVTRollCombo();
    // The text colours of the code columns from the display colours.
    void SetEventColumnColors();
    void SortVTTCOrder();
    void SortTagOrder();
    // The window became the active child: the chosen roll goes to character window 12 of the capture unit.
    void Form_Activate();

    // Stores the open event editor's record (Part of the editor's OK). True when everything was
    // stored; false when a step was refused, and then a single save stored nothing.
    bool SaveEvent(bool bAdd);
    // Cleaning, trimming and comment removal of the chosen roll.
    void CleanList();
    // Gives the current event a new video duration and recomputes its Out points. Throws on failure,
    // with the row's edit cancelled.
    void TrimEvent(int32_t lVideoDuration);
    void RemoveComments();

    // The list commands.
    void AddEvent();
    void EditEvent();
    void DeleteEvents();
    void RenumberEvents();
    void Grab();

    // What the desktop save records beside the window's place.
    QString RowHeightText() const;
    void SaveGridLayout(const QString& keyBase) override;
    int RowHeight() const override { return int(tdgEvents.RowHeight()); }
    int SortColumn() const override { return iEventOrderColumn; }
    bool SortAscending() const override { return bEventOrderAscending; }

    // Whether the window opened view-only (the user may not change events).
    bool ViewOnly() const { return viewOnly_; }

    // The editor while it is open, and the clean-list dialog while a cleaning runs.
    frmEventDetail* Detail() const { return detail_.get(); }
    frmCleanList* CleanListDialog() const { return cleanList_; }
    void SetCleanListDialog(frmCleanList* dialog) { cleanList_ = dialog; }

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void LayOutPendingEvent();
    void Form_KeyPress(int16_t& keyAscii);
    void cmbVTRoll_Click();
    void tdgEvents_MouseDown(int button, double x, double y);
    void tdgEvents_Click();
    void tdgEvents_DblClick();
    void ShowSortHelp();
    void SetUpGrid();
    void ComposedCell(dao::Bookmark bookmark, int col, QVariant& value);
    void SendRollToUnit();
    bool SaveSingle(bool add);
    bool SaveGroup();
    void FocusGrid();

    // What the film gauge table says of a gauge, for trimming. A cleaning walk keeps them by gauge while it
    // runs (the table does not change meanwhile); a trim on its own reads them afresh.
    struct GaugeFacts {
        QString id;
        int16_t perfFrame = 0, perfFoot = 0, perfKey = 0;
    };
    GaugeFacts FilmGaugeFacts(const QString& gauge);
    std::optional<QHash<QString, GaugeFacts>> walkGauges_;

    std::unique_ptr<frmEventDetail> detail_;
    frmCleanList* cleanList_ = nullptr;
    bool viewOnly_ = false;
};

// The event log window while it is loaded, else nullptr.
frmEvents* EventLogWindow();
// Opens the event log (loads it once, shows it and brings it to the front); unloads and releases it.
frmEvents& OpenEventLogWindow();
void UnloadEventLogWindow();

} // namespace strovel

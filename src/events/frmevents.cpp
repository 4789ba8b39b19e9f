/*
 * Runs the event log window: a grid of the project's events, filtered by VT roll and sorted by one
 * column, with a command strip above and a panel for the pending event below. Roll choice, header
 * presses and the sort methods change the filter or the sort members and then call
 * RefreshEventList, which reopens rsEventList and gives the grid a clone of it. Form_Load restores
 * roll, sort order, row height, layout and position, then sets what the user may do; Form_Unload
 * stores the roll and withdraws the permission callbacks. A single instance is kept here and
 * reached through the three functions at the end.
 */
#include "events/frmevents.h"

#include "capture/capture_engine.h"
#include "capture/capture_store.h"
#include "events/event_steps.h"

#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "events/event_hooks.h"
#include "events/event_sort.h"
#include "events/frmeventdetail.h"
#include "foundation/dblookup.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/gridlayout.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/time_bar.h"
#include "users/event_permissions.h"
#include "users/list_grid.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>
#include <algorithm>
#include <tuple>

namespace strovel {

using namespace vb;

namespace {
const QString kModule = QStringLiteral("frmEvents");
// Keys in the desktop section of the user INI. Renaming one makes the window ignore what users
// have saved under it.
const QString kGridKey = QStringLiteral("EventLogGrid");
const QString kPositionKey = QStringLiteral("EventLogPosition");
const QString kRowHeightKey = QStringLiteral("EventLogRowHeight");
const QString kFixRowHeightKey = QStringLiteral("FixEventLogRowHeight");
constexpr double kTwoLineRowHeight = 475;
// Added to the sort label's left edge of 6740, this gives the window a minimum width of 8740.
constexpr int kLeastSortWidth = 2000;

// Empty until the log is first opened and again after UnloadEventLogWindow. It may also hold a
// window that is not loaded, so EventLogWindow tests for both.
std::unique_ptr<frmEvents> gEventLogInstance;

} // namespace

// Builds the parts that need no project data. Handlers are attached here too, while reading the
// project and the user's settings is left to Form_Load.
frmEvents::frmEvents() : Form(kModule, controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("Event Log"));
    SetWidth(11595);
    SetHeight(3780);
    // Lets the form see a key before the focused control does, which Form_KeyPress needs for + and
    // -.
    SetKeyPreview(true);
    panIcons.SetHeight(450);
    // Toolbar buttons are counted from 1. Form_KeyPress relies on Add being button 1 and Delete
    // button 2, and ButtonClick relies on the tool tips, so both order and tips must stay.
    Toolbar1.AddButton(QStringLiteral("Add")).SetToolTipText(QStringLiteral("Add"));
    Toolbar1.AddButton(QStringLiteral("Delete")).SetToolTipText(QStringLiteral("Delete"));
    Toolbar1.Buttons(1).SetImage(QStringLiteral("list-add"));
    Toolbar1.Buttons(2).SetImage(QStringLiteral("list-remove"));
    btnEdit.SetCaption(QStringLiteral("Edit"));
    btnEdit.SetToolTipText(QStringLiteral("Edit Event"));
    btnEdit.SetDefault(true);
    btnNumber.SetCaption(QStringLiteral("&Number"));
    btnNumber.SetToolTipText(QStringLiteral("Renumber Events"));
    lblVTRoll.SetCaption(QStringLiteral("VT Roll:"));
    cmbVTRoll.SetStyle(controls::vbComboDropdownList);
    lblSortCaption.SetCaption(QStringLiteral("Sort:"));
    // The command strip's row: toolbar, Edit, Number, the VT roll filter, then the sort order.
    Toolbar1.Move(0, 0, kListEditLeft - 60, kListPanelHeight);
    btnEdit.Move(kListEditLeft, kListButtonTop, kListButtonWidth, kListButtonHeight);
    btnNumber.Move(kListEditLeft + kListButtonWidth + 60, kListButtonTop, kListButtonWidth, kListButtonHeight);
    lblVTRoll.Move(3400, kListButtonTop + 60, 700, 240);
    cmbVTRoll.Move(4140, kListButtonTop, 2000, kListButtonHeight);
    lblSortCaption.Move(6260, kListButtonTop + 60, 450, 240);
    lblSort.Move(6740, kListButtonTop + 60, 3000, 240);
    // The command strip needs room up to the sort text (a short one at least).
    SetMinWidth(lblSort.Left() + kLeastSortWidth);
    dbEvents.SetVisible(false);
    dbDummy.SetVisible(false);
    Frame1.SetVisible(false);
    btnGrab.SetCaption(QStringLiteral("&Grab"));
    Label1(0).SetCaption(QStringLiteral("Video Time:"));
    Label1(3).SetCaption(QStringLiteral("Audio Time:"));
    Label1(2).SetCaption(QStringLiteral("KeyKode:"));
    Label1(4).SetCaption(QStringLiteral("Ink Code:"));
    lblWarning.SetCaption(QStringLiteral("WARNING: "));
    lblWarning.SetForeColor(controls::vbRed);
    lblWarningText.SetForeColor(controls::vbRed);
    lblWarning.SetVisible(false);
    lblWarningText.SetVisible(false);
    // The pending event's codes are shown as they came from the unit.
    for (controls::Label* code : {&lblVideoTC, &lblAudioTC, &lblKeyKode, &lblInk})
        code->SetUseMnemonic(false);
    LayOutPendingEvent();
    SetUpGrid();

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
    cmbVTRoll.Click = [this] { cmbVTRoll_Click(); };
    lblSort.Click = [this] { ShowSortHelp(); };
    lblSortCaption.Click = [this] { ShowSortHelp(); };
    // Click and DblClick carry no position, so MouseDown records button and place for the click
    // that follows.
    tdgEvents.MouseDown = [this](int button, int, double x, double y) { tdgEvents_MouseDown(button, x, y); };
    tdgEvents.Click = [this] { tdgEvents_Click(); };
    tdgEvents.DblClick = [this] { tdgEvents_DblClick(); };
    tdgEvents.UnboundColumnFetch = [this](dao::Bookmark b, int col, QVariant& value) { ComposedCell(b, col, value); };
    Toolbar1.ButtonClick = [this](controls::ToolbarButton& button) {
        // The buttons are told apart by their tool tips.
        SkipOnError([&] {
            if (button.ToolTipText() == QLatin1String("Add"))
                AddEvent();
            else if (button.ToolTipText() == QLatin1String("Delete"))
                DeleteEvents();
        });
    };
    // This is the default button, so Enter opens the selected event. Handing the focus back to the
    // grid lets the operator go on moving through the list.
    btnEdit.Click = [this] {
        EditEvent();
        FocusGrid();
    };
    btnNumber.Click = [this] { RenumberEvents(); };
    btnGrab.Click = [this] { Grab(); };
}

frmEvents::~frmEvents() = default;

void frmEvents::FocusGrid() {
    TrySetFocus(tdgEvents);
}

// The roll combo must be filled before RefreshEventList, whose query depends on the chosen entry.
// Size and layout come later, from defaults first and then from the user's saved values.
void frmEvents::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    gaFormOpen[kFormEvents] = true;
    SkipOnError([&] { SetEventColumnColors(); });
    tdgEvents.Move(0, panIcons.Height(), tdgEvents.Width(), tdgEvents.Height());
    ResetVTRollCombo();
    CheckForTagEvents(*this);
    SkipOnError([&] { ReopenPlaceholders(*this); });
    lblVideoTC.SetForeColor(controls::OleColor(glColorVideoTC));
    lblAudioTC.SetForeColor(controls::OleColor(glColorAudioTC));
    lblKeyKode.SetForeColor(controls::OleColor(glColorKeyKode));
    lblInk.SetForeColor(controls::OleColor(glColorInk));
    // The Encoder's frame-grab row decides, whichever unit is current.
    btnGrab.SetVisible(CurrentEventConfiguration(0).grabStartsOrEndsEvent);
    btnGrab.SetEnabled(false);
    RefreshEventList();

    // Two-line cells need 475 twips; older desktops stored less, which is raised once.
    tdgEvents.SetRowHeight(kTwoLineRowHeight);
    // A stored height that is not a positive number keeps the two-line default.
    SkipOnError([&] {
        const double stored = Val(ReadIni(gsDESKTOP_SECTION, kRowHeightKey, "475", gsUserIniFile));
        if (stored > 0) tdgEvents.SetRowHeight(stored);
    });
    // A missing key reads as "Yes", so the first opening corrects the height and writes "No". A
    // stored 300 is raised to 475 that once; if the user later saves 300 again, it is kept.
    if (ReadIni(gsDESKTOP_SECTION, kFixRowHeightKey, "Yes", gsUserIniFile) == QLatin1String("Yes")) {
        WriteIni(gsDESKTOP_SECTION, kFixRowHeightKey, QStringLiteral("No"), gsUserIniFile);
        if (tdgEvents.RowHeight() < kTwoLineRowHeight) tdgEvents.SetRowHeight(kTwoLineRowHeight);
        WriteIni(gsDESKTOP_SECTION, kRowHeightKey, RowHeightText(), gsUserIniFile);
    }

    // Default place and size, derived from the main window with lower limits: a main width of 4000
    // would leave 760, so 1500 is used. It has to come before RestoreFormPosition, or it would
    // overwrite the saved position.
    SkipOnError([&] {
        const controls::Form& main = frmMDI();
        Move(0, 0, std::max(main.Width() - 3240, 1500), std::max(main.Height() - 2295, 405));
    });
    SkipOnError([&] { RestoreGridLayout(tdgEvents, gsUserIniFile, gsDESKTOP_SECTION, kGridKey); });
    SkipOnError([&] { RestoreFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, kPositionKey); });
    // A saved width too narrow for the command strip would hide the sort order.
    SetWidth(std::max(Width(), MinWidth()));
    // The strip and the grid take the window's size now; later sizes come through Resize.
    Form_Resize();

    // The same rule as in the event editor's Form_Load, so that a user who gets "View" here also
    // gets the read-only editor. Change the two together.
    const bool mayEdit =
        HasPermission(glPermission, giPERM_EDIT_EVENTS) &&
        (gsUserID == gsProjectOwner || (HasPermission(glPermission, giPERM_PROJECT_OWNER) && gbProjectConfig));
    viewOnly_ = !mayEdit;
    // Hiding the toolbar also disables the + and - keys, since Form_KeyPress acts only while it is
    // visible.
    if (viewOnly_) {
        Toolbar1.SetVisible(false);
        btnEdit.SetCaption(QStringLiteral("View"));
        btnNumber.SetEnabled(false);
    }
    // Lets permission changes reach the window while it is open. Both functions hold a pointer to
    // this window, so Form_Unload has to clear them.
    gEventLogPermissionControls.setEditCaption = [this](const QString& caption) { btnEdit.SetCaption(caption); };
    gEventLogPermissionControls.setEditingEnabled = [this](bool enabled) {
        btnNumber.SetEnabled(enabled);
        frmMDI().mnuToolsClean.SetEnabled(enabled);
        frmMDI().mnuToolsRemoveComments.SetEnabled(enabled);
    };
}

// Stores the position of the chosen roll in the list, not its name. If writing fails, the rest of
// the unloading still runs.
void frmEvents::Form_Unload() {
    SkipOnError([&] {
        auto general = gdbProject.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
        general.MoveFirst();
        general.Edit();
        general.SetField(QStringLiteral("Last VTRoll"), cmbVTRoll.ListIndex());
        general.Update();
    });
    // The stored functions point to this window and must not be called once it is gone.
    gEventLogPermissionControls = {};
    gaFormOpen[kFormEvents] = false;
}

void frmEvents::LayOutPendingEvent() {
    // Three rows: Grab and the latched In values with their captions; the trigger's name; the warning.
    constexpr int kRowHeight = 285, kFirstRow = 90, kSecondRow = 450, kThirdRow = 780, kPanelHeight = 1140;
    panStartEvent.SetHeight(kPanelHeight);
    Frame1.Move(0, 0, Width(), kPanelHeight);
    btnGrab.Move(120, kFirstRow - 30, 900, kRowHeight + 60);
    int left = 1140;
    const std::tuple<controls::Label*, controls::Label*, int> values[] = {{&Label1(0), &lblVideoTC, 1500},
                                                                           {&Label1(3), &lblAudioTC, 1500},
                                                                           {&Label1(2), &lblKeyKode, 2250},
                                                                           {&Label1(4), &lblInk, 1800}};
    // Lays out caption and value pairs from left to right. The first caption stands at 1140 and
    // its value at 2250; the next pair starts at 1140 + 1110 + 1500 + 120 = 3870.
    for (auto [caption, value, width] : values) {
        caption->Move(left, kFirstRow + 15, 1080, kRowHeight);
        value->Move(left + 1110, kFirstRow, width, kRowHeight);
        value->SetFontBold(true);
        left += 1110 + width + 120;
    }
    lblEventId.Move(120, kSecondRow, Width() - 120, kRowHeight);
    lblEventId.SetFontBold(true);
    lblWarning.Move(120, kThirdRow, 1260, kRowHeight);
    lblWarning.SetFontBold(true);
    lblWarningText.Move(1410, kThirdRow, Width() - 1410, kRowHeight);
}

// The grid gets the height that strip and panel leave: of 3780, less 450 and 1140, it takes 2190.
// The lower limits keep a very small window from producing negative sizes.
void frmEvents::Form_Resize() {
    SkipOnError([&] {
        // The strip along the top, the pending-event panel along the bottom.
        panIcons.Move(0, 0, std::max(Width(), 0), panIcons.Height());
        panStartEvent.Move(0, std::max(Height() - panStartEvent.Height(), 0), std::max(Width(), 0),
                           panStartEvent.Height());
        lblSort.SetWidth(std::max(Width() - lblSort.Left() - 60, 600));
        tdgEvents.Move(0, panIcons.Height(), std::max(Width(), 0),
                       std::max(Height() - panIcons.Height() - panStartEvent.Height(), 0));
        for (controls::Control* c : std::initializer_list<controls::Control*>{&Frame1, &lblWarningText, &lblEventId})
            c->SetWidth(std::max(Width() - c->Left(), 0));
    });
}

void frmEvents::Form_KeyPress(int16_t& keyAscii) {
    if (keyAscii != '+' && keyAscii != '-') return;
    const int button = keyAscii == '+' ? 1 : 2;
    // Clearing the code swallows the key, so the focused control does not receive it as well. This
    // happens even when the button cannot be pressed at the moment.
    keyAscii = 0;
    // The keys stand for the toolbar buttons and act only while those can be pressed.
    SkipOnError([&] {
        const controls::ToolbarButton& b = Toolbar1.Buttons(button);
        if (!Toolbar1.Visible() || !Toolbar1.Enabled() || !b.Visible() || !b.Enabled()) return;
        if (button == 1)
            AddEvent();
        else
            DeleteEvents();
    });
}

// Rebuilds the list from the roll combo and the two sort members; callers set those first and then
// call this.
void frmEvents::RefreshEventList() {
    // The roll goes into the query as a parameter: a name with an apostrophe neither breaks nor changes it.
    QString sql = QStringLiteral("SELECT * FROM Events ");
    QVariantList params;
    // Entry 0 is ALL and adds no condition; any other choice restricts the list to one roll.
    if (cmbVTRoll.ListIndex() != 0) {
        sql = QStringLiteral("SELECT * FROM Events WHERE [VT Roll]=? ");
        params << (cmbVTRoll.ListIndex() < 0 ? QString() : cmbVTRoll.Text());
    }
    // The sort label is empty only until the first refresh, so the INI order is read once per
    // window and later choices are not overwritten. A setting that cannot be read leaves the
    // member's default.
    if (lblSort.Caption().trimmed().isEmpty()) {
        if (auto column = SortColumnFromIni(ReadIni(gsDESKTOP_SECTION, "EventSortOrderColumn", "0", gsUserIniFile)))
            iEventOrderColumn = *column;
        if (auto ascending = TruthFromIni(ReadIni(gsDESKTOP_SECTION, "EventSortOrderAscending", "True", gsUserIniFile)))
            bEventOrderAscending = *ascending;
    }
    // One text serves as both the label and the ORDER BY clause, so the operator sees the order
    // that was asked for.
    const QString sortText = EventSortText(iEventOrderColumn, bEventOrderAscending);
    lblSort.SetCaption(sortText);
    // If the query fails, the assignment does not take place and rsEventList keeps its former
    // rows, which the step below then shows again.
    SkipOnError([&] {
        rsEventList =
            gdbProject.OpenRecordset(sql + QStringLiteral(" ORDER BY ") + sortText, dao::dbOpenDynaset, 0, params);
    });
    SkipOnError([&] {
        if (!rsEventList.IsOpen()) return;
        // A clone stands on no row: the list starts at its first one.
        dao::Recordset list = rsEventList.Clone();
        // Moving to the first row of an empty recordset is an error in DAO, hence the test of the
        // count.
        if (list.RecordCount() > 0) list.MoveFirst();
        dbEvents.SetRecordset(list);
    });
}

// ALL is added first so that it gets index 0, the value RefreshEventList and cmbVTRoll_Click take
// as "no single roll".
void frmEvents::ResetVTRollCombo() {
    SkipOnError([&] {
        cmbVTRoll.Clear();
        cmbVTRoll.AddItem(QStringLiteral("   ALL"));
    });
    SkipOnError([&] {
        LoadCombo(gdbProject, cmbVTRoll, QStringLiteral("VT Rolls"), QStringLiteral("VT Roll"),
                  QStringLiteral("VT Roll"));
    });
    int16_t last = 0;
    SkipOnError([&] {
        auto general = gdbProject.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
        if (!general.Eof()) last = NzInteger(general["Last VTRoll"]);
    });
    // The stored position may lie beyond a list that has become shorter: 5 in a list of 4 entries
    // falls back to 0, which is ALL.
    SkipOnError([&] { cmbVTRoll.SetListIndex(last < cmbVTRoll.ListCount() ? last : 0); });
}

void frmEvents::cmbVTRoll_Click() {
    RefreshEventList();
    // Cleaning and removing comments work on one chosen roll, so their menu entries are off while
    // ALL is selected or the user lacks the edit right.
    const bool rollChosen = cmbVTRoll.ListIndex() != 0 && HasPermission(glPermission, giPERM_EDIT_EVENTS);
    SkipOnError([&] {
        frmMDI().mnuToolsClean.SetEnabled(rollChosen);
        frmMDI().mnuToolsRemoveComments.SetEnabled(rollChosen);
    });
    SkipOnError([&] {
        const MainWindowControls& main = frmMDI();
        // With both device buttons' tags nonzero and the current device not the capturing one, the
        // device must be changed before the roll is sent. If that does not happen, the capture
        // button is released and the roll is not sent; the list has been refreshed by then in
        // either case.
        const bool bothDevices = Val(main.btnDevices(0).Tag()) != 0 && Val(main.btnDevices(1).Tag()) != 0;
        if (bothDevices && !IsCaptureDevice(giCurrentDevice) &&
            !ChangeCurrentDeviceForEvents(CaptureDeviceIndex(),
                                          QStringLiteral("VTRoll Character window can be updated"))) {
            frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
            return;
        }
        SendRollToUnit();
    });
}

// Trimming turns the padded "   ALL" into "ALL", which is sent like a roll name when no single
// roll is chosen.
void frmEvents::SendRollToUnit() {
    QString roll = cmbVTRoll.Text().trimmed();
    SetCharWindowText(12, roll);
}

// Sends the roll again when the window becomes active, but only if the current device already
// captures; unlike a roll change, it does not try to switch devices.
void frmEvents::Form_Activate() {
    SkipOnError([&] {
        if (IsCaptureDevice(giCurrentDevice)) SendRollToUnit();
    });
}

void frmEvents::ShowSortHelp() {
    MsgDialog(QStringLiteral("To change the sort order, right click on the desired column header.\n"
                             "Right click again to switch between ascending and descending."),
              vbInformation);
}

void frmEvents::tdgEvents_MouseDown(int button, double x, double y) {
    iLastButton = int16_t(button);
    lLastX = CLng(x);
    lLastY = CLng(y);
    // A right press raises no click: a press on a column header re-sorts at once.
    if (button != 2) return;
    const int row = tdgEvents.RowContaining(lLastY);
    const int col = tdgEvents.ColContaining(lLastX);
    // A column without a row means the header was hit. While capture mode is on the order stays as
    // it is.
    if (col >= 0 && row < 0 && !CaptureModeOn()) {
        // The same column flips the direction; a new one keeps it. From column 4 ascending, a
        // press on 4 gives descending, and a press on 7 then sorts column 7, still descending. The
        // grid's column index is used directly as the sort column, so EventSortText must number
        // the columns the same way.
        if (col == iEventOrderColumn)
            bEventOrderAscending = !bEventOrderAscending;
        else
            iEventOrderColumn = int16_t(col);
        RefreshEventList();
    }
    // Forgets the right press, so that a later click event is not judged by it.
    iLastButton = 0;
}

// Enables Edit only if the current event has a Video TC In. The row is worked out from the
// position MouseDown stored, and clicks outside the rows or in capture mode change nothing.
void frmEvents::tdgEvents_Click() {
    const int row = tdgEvents.RowContaining(lLastY);
    if (iLastButton == 1 && !CaptureModeOn() && row >= 0)
        SkipOnError([&] { btnEdit.SetEnabled(!Events()["Video TC In"].isNull()); });
    iLastButton = 0;
}

// Repeats the test itself instead of relying on the Edit button's state, since a double click does
// not go through that button.
void frmEvents::tdgEvents_DblClick() {
    SkipOnError([&] {
        if (CaptureModeOn() || Events()["Video TC In"].isNull()) return;
        EditEvent();
        FocusGrid();
    });
}

QString frmEvents::RowHeightText() const {
    return NumberText(tdgEvents.RowHeight());
}

void frmEvents::SaveGridLayout(const QString& keyBase) {
    // The namespace is needed: inside the class the plain name would find this member and not the
    // free function.
    strovel::SaveGridLayout(tdgEvents, gsUserIniFile, gsDESKTOP_SECTION, keyBase);
}

// Sets both sort members before refreshing and does not write the choice to the INI. It needs an
// earlier refresh, such as the one in Form_Load; with the sort label still empty, RefreshEventList
// would replace these values with the INI's.
void frmEvents::SortVTTCOrder() {
    bEventOrderAscending = true;
    iEventOrderColumn = 4;
    RefreshEventList();
}

// Works like SortVTTCOrder, with column 29. Both numbers are grid column indexes and have to
// follow if columns are moved or inserted.
void frmEvents::SortTagOrder() {
    bEventOrderAscending = true;
    iEventOrderColumn = 29;
    RefreshEventList();
}

// Returns null both before the first opening and while the instance exists but is not loaded, so
// callers have to test the result.
frmEvents* EventLogWindow() {
    return gEventLogInstance && gEventLogInstance->Loaded() ? gEventLogInstance.get() : nullptr;
}

// Creates the window on first use and afterwards reuses it. A minimized window is brought back to
// normal size before it is shown.
frmEvents& OpenEventLogWindow() {
    if (!gEventLogInstance) gEventLogInstance = std::make_unique<frmEvents>();
    frmEvents& window = *gEventLogInstance;
    if (window.WindowState() == controls::vbMinimized) window.SetWindowState(controls::vbNormal);
    window.Show();
    return window;
}

// Unloads before destroying, so that Form_Unload can store the roll and clear the callbacks while
// the window still exists. Pointers and references obtained from the two functions above are
// invalid afterwards.
void UnloadEventLogWindow() {
    if (gEventLogInstance) {
        if (gEventLogInstance->Loaded()) gEventLogInstance->UnloadForm();
        gEventLogInstance.reset();
    }
}

} // namespace strovel

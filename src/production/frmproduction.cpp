/*
 * Runs a modeless list window over the open daily-roll database and sends the current take to the
 * unit's character windows. Loading binds a plain query first, then SortDailyList replaces it with
 * sorted clones; a change of current record then reaches SendDailyFieldsToWindows through the data
 * control's Reposition event. The sort column and direction, the SkipNextReposition flag and the
 * two helper recordsets are shared by these steps. One window object lives at a time, owned here
 * and reached by the rest of the program through the installed hooks. The database must be open
 * before the window loads, and unloading closes it.
 */
#include "production/frmproduction.h"

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "events/event_steps.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/gridlayout.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "production/daily_rules.h"
#include "production/daily_settings.h"
#include "production/frmproddetail.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"
#include "users/list_grid.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
// Bound once at load, so that the grid still has records when the sorted query fails.
const QString kBaseQuery = QStringLiteral("SELECT * FROM Daily ORDER BY [Event Number]");
// The sole owner of the window. It may hold an object that is already unloaded, so callers test
// Loaded() as well as the pointer.
std::unique_ptr<frmProduction> gWindow;

void EnableDailyMenus(bool enabled) {
    MainWindowControls& w = frmMDI();
    w.mnuFileCloseDaily.SetEnabled(enabled);
    w.mnuFileImportDaily.SetEnabled(enabled);
}
} // namespace

frmProduction::frmProduction() : Form(QStringLiteral("frmProduction"), controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("Daily Roll"));
    SetKeyPreview(true);
    std::vector<std::pair<QString, QString>> columns;
    for (const DailyColumn& c : kDailyColumns)
        columns.emplace_back(QLatin1String(c.caption), QLatin1String(c.field));
    // Action and Done are shown as words, read from the row by the window.
    columns[2].second.clear();
    // With no field name the grid asks for these two columns through UnboundColumnFetch, which is
    // why FetchShownValue tests for the indexes 2 and 3.
    columns[3].second.clear();
    SetUpListWindow(*this, panIcons, Toolbar1, btnEdit, dbDaily, tdgDaily, columns,
                    {[this] { SkipOnError([this] { AddDailyRecord(); }); },
                     [this] { SkipOnError([this] { DeleteDailyRecords(); }); }, [this] { EditDailyRecord(); }});
    btnNumber.SetCaption(QStringLiteral("&Number"));
    btnRefresh.SetCaption(QStringLiteral("&Refresh"));
    btnReDo.SetCaption(QStringLiteral("&Do again"));
    lblSortCaption.SetCaption(QStringLiteral("Sort:"));
    // The panel's row goes on after Edit: the three buttons, then the sort order to the right edge.
    int left = kListEditLeft;
    // The step comes before the move, so the first button lands one button width plus 60 to the
    // right of Edit, and each later one the same distance further on.
    for (controls::CommandButton* button : {&btnNumber, &btnRefresh, &btnReDo}) {
        left += kListButtonWidth + 60;
        button->Move(left, kListButtonTop, kListButtonWidth, kListButtonHeight);
    }
    left += kListButtonWidth + 120;
    lblSortCaption.Move(left, kListButtonTop + 60, 450, 240);
    lblSort.Move(left + 480, kListButtonTop + 60, 2000, 240);
    // Takes a copy of the handler already set before replacing it. Calling Resize itself from
    // inside the new handler would recurse without end.
    const auto listResize = Resize;
    Resize = [this, listResize] {
        listResize();
        // The sort text fills the rest of the panel but never gets narrower than 600, which also
        // keeps the width positive in a very narrow window.
        lblSort.SetWidth(std::max(Width() - lblSort.Left() - 60, 600));
    };
    tdgDaily.UnboundColumnFetch = [this](dao::Bookmark bookmark, int col, QVariant& value) {
        FetchShownValue(bookmark, col, value);
    };

    btnNumber.Click = [this] { RenumberDailyRecords(); };
    btnReDo.Click = [this] { btnRedo_Click(); };
    // Refresh reads the list again in the chosen sort order.
    btnRefresh.Click = [this] { SkipOnError([this] { SortDailyList(); }); };
    dbDaily.Reposition = [this] { SendDailyFieldsToWindows(); };
    tdgDaily.MouseDown = [this](int button, int, double x, double y) { tdgDaily_MouseDown(button, x, y); };
    Load = [this] { Form_Load(); };
    QueryUnload = [this](bool& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    Unload = [this](bool&) { Form_Unload(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
}

frmProduction::~frmProduction() = default;

// Each step has its own SkipOnError, so a failure in one, such as an unreadable saved layout, does
// not stop the ones after it. The saved position is restored after the default Move, which stands
// when nothing is restored.
void frmProduction::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    gaFormOpen[kFormProduction] = true;
    SkipOnError([this] { SetCaption(QStringLiteral("Daily Roll - ") + FileNameOfPath(gsDailyFile, true)); });
    SkipOnError([this] {
        tdgDaily.Move(0, panIcons.Height(), Width(), std::max(Height() - panIcons.Height(), 0));
        tdgDaily.SetRecordSelectors(true);
    });
    SkipOnError([this] {
        dbDaily.SetEnabled(true);
        // Keeps the first record of this temporary, unsorted list from being sent to the character
        // windows.
        SkipNextReposition = true;
        dbDaily.SetRecordset(gdbDaily.OpenRecordset(kBaseQuery, dao::dbOpenDynaset));
    });
    SkipOnError([this] { SortDailyList(); });
    SkipOnError([] { frmMDI().mnuFileCloseDaily.SetEnabled(true); });
    SkipOnError([this] {
        Move(0, 0, 8370, 5850);
        RestoreGridLayout(tdgDaily, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("DailyGrid"));
        RestoreFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("DailyPosition"));
        // The panel and the grid take the window's size now; later sizes come through Resize.
        Resize();
    });
}

void frmProduction::SortDailyList() {
    // An empty sort label means that this window has not sorted yet, so the saved order is read
    // only then. Later calls keep the column and direction chosen in the window.
    if (lblSort.Caption().trimmed().isEmpty())
        ReadDailySortOrder(gsUserIniFile, iDailyOrderColumn, bDailyOrderAscending);
    const QString clause = DailySortClause(iDailyOrderColumn, bDailyOrderAscending);
    lblSort.SetCaption(clause);
    try {
        // The clause is built from the column table alone.
        sorted_ = gdbDaily.OpenRecordset(QStringLiteral("SELECT * FROM daily ORDER BY ") + clause, dao::dbOpenDynaset);
    } catch (const std::exception&) {
        // The previous order stays; at opening the base query's records stay.
        if (!sorted_.IsOpen()) return;
    }
    // A separate cursor for FetchShownValue: it can visit whichever row the grid is painting
    // without moving the current record.
    lookup_ = sorted_.Clone();
    // A clone has no current record until it moves: the list starts on its first record.
    dao::Recordset list = sorted_.Clone();
    // MoveFirst raises an error on an empty roll, which is ignored here so that the empty list is
    // still bound.
    SkipOnError([&list] { list.MoveFirst(); });
    dbDaily.SetRecordset(list);
}

void frmProduction::ShowFromFirstTakeToDo() {
    SortDailyList();
    SkipOnError([this] {
        dao::Recordset& list = Daily();
        // Sorting has just put the list on its first record, so if that take is not done there is
        // nothing to search for.
        if (!list.IsOpen() || list.Eof() || !list["Done"].toBool()) return;
        dao::Recordset copy = list.Clone();
        for (copy.MoveFirst(); !copy.Eof(); copy.MoveNext())
            if (!copy["Done"].toBool()) {
                // Clones share bookmarks, so the copy does the searching and the visible list
                // moves once. With Done reading Yes, Yes, No, it goes straight to the third take;
                // when all are done it stays on the first.
                dbDaily.SetBookmark(copy.GetBookmark());
                return;
            }
    });
}

void frmProduction::FetchShownValue(dao::Bookmark bookmark, int colIndex, QVariant& value) {
    try {
        if (!lookup_.IsOpen()) lookup_ = Daily().Clone();
        lookup_.SetBookmark(bookmark);
        if (colIndex == 2) {
            const QVariant action = lookup_["Action"];
            // A null action becomes -1 and fails the range test, so null and out-of-range numbers
            // both show as blank text.
            const int n = action.isNull() ? -1 : action.toInt();
            value = n >= 0 && n < int(kDailyActions.size()) ? QString::fromLatin1(kDailyActions[size_t(n)]) : QString();
        } else if (colIndex == 3) {
            value = lookup_["Done"].toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        }
    } catch (const std::exception&) {
        value = QVariant();
    }
}

void frmProduction::SendDailyFieldsToWindows() {
    // Clears the flag on every way out, including the early returns, so one setting suppresses one
    // reposition at most.
    const auto clear = qScopeGuard([this] { SkipNextReposition = false; });
    if (SkipNextReposition) return;
    dao::Recordset& rs = Daily();
    if (!rs.IsOpen() || rs.Eof() || rs.Bof()) return;
    const int slot = giCurrentDevice;
    DailyUnitView unit;
    // The lowest bit keeps the index at 0 or 1 whatever the device number: device 2 reads entry 0,
    // device 3 entry 1.
    unit.hardwareId = gaHardwareID[size_t(slot & 1)];
    unit.encoderCamera = DailyCaptureCamera(0);
    unit.glimmercastCamera = DailyCaptureCamera(1);
    unit.fieldOn = DailyFieldOn(slot);
    const auto field = [&rs](const QString& name) {
        try {
            return rs[name];
        } catch (const std::exception&) {
            // A field that can't be read gives an invalid value instead of ending the whole
            // update.
            return QVariant();
        }
    };
    for (auto& entry : DailyWindowTexts(field, unit))
        SkipOnError([&] { SetCharWindowText(entry.first, entry.second); });
}

void frmProduction::tdgDaily_MouseDown(int button, double x, double y) {
    // A right press on a column header re-sorts (the grid raises no click for a right press).
    if (button != 2 || tdgDaily.RowContaining(y) >= 0) return;
    const int col = tdgDaily.ColContaining(x);
    if (col >= 0) SkipOnError([this, col] { SortByHeader(col); });
}

void frmProduction::SortByHeader(int col) {
    if (CaptureModeOn() || col < 0 || col >= tdgDaily.ColumnCount()) return;
    // Only a repeated column flips the direction; a new column keeps the current one. Sorted
    // descending on column 0, a click on 4 gives 4 descending, and a second click gives 4
    // ascending.
    if (col == iDailyOrderColumn)
        bDailyOrderAscending = !bDailyOrderAscending;
    else
        iDailyOrderColumn = col;
    SortDailyList();
}

void frmProduction::Form_KeyPress(int16_t& keyAscii) {
    // The keys act only while their toolbar button can be pressed (capture disables them).
    auto usable = [this](int button) { return Toolbar1.Enabled() && Toolbar1.Buttons(button).Enabled(); };
    if (keyAscii == '+') {
        // Zeroing the key swallows it even when the button is disabled, so the focused control
        // never receives the character.
        keyAscii = 0;
        if (usable(1)) SkipOnError([this] { AddDailyRecord(); });
    } else if (keyAscii == '-') {
        keyAscii = 0;
        if (usable(2)) SkipOnError([this] { DeleteDailyRecords(); });
    }
}

void frmProduction::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Only the user's own close is questioned; an unload from code or at shutdown goes straight
    // through.
    if (unloadMode != controls::vbFormControlMenu) return;
    if (CaptureModeOn()) {
        cancel = true;
        return;
    }
    if (MsgDialog(QStringLiteral("Daily Roll window will be hidden.  Do you wish to unload the Daily Roll file?"),
                  vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) != vbYes) {
        // Any answer but Yes, which is not the default, hides the window and leaves it loaded with
        // the roll open. ShowDailyRollWindow then brings the same object back without reading the
        // file again.
        cancel = true;
        Hide();
    }
}

void frmProduction::Form_Unload() {
    SkipOnError([] { gsDailyFile.clear(); });
    SkipOnError([this] {
        // The recordsets belong to the database, so they are closed before it.
        lookup_.Close();
        sorted_.Close();
    });
    SkipOnError([] {
        if (gdbDaily.IsOpen()) gdbDaily.Close();
        gdbDaily = dao::Database();
    });
    gaFormOpen[kFormProduction] = false;
    SkipOnError([] { EnableDailyMenus(false); });
}

void frmProduction::FocusGrid() {
    SkipOnError([this] {
        tdgDaily.Refresh();
        TrySetFocus(tdgDaily);
    });
}

void frmProduction::MoveToRecord(dao::Bookmark bookmark) {
    dbDaily.SetBookmark(bookmark);
}

frmProduction* DailyRollWindow() {
    return gWindow && gWindow->Loaded() ? gWindow.get() : nullptr;
}

void ShowDailyRollWindow() {
    // An unloaded window is not reused: a new object starts with an empty sort label and so reads
    // the saved order again.
    if (!gWindow || !gWindow->Loaded()) gWindow = std::make_unique<frmProduction>();
    gWindow->Show();
    if (gWindow->WindowState() == controls::vbMinimized) gWindow->SetWindowState(controls::vbNormal);
    gWindow->UserActivate();
}

void UnloadDailyRollWindow() {
    // The vbFormCode reason makes Form_QueryUnload return at once, without its question.
    if (gWindow && gWindow->Loaded()) gWindow->UnloadForm(controls::vbFormCode);
    gWindow.reset();
}

void InstallDailyRollHooks() {
    gProductionWindow.show = ShowDailyRollWindow;
    gProductionWindow.unload = UnloadDailyRollWindow;
    // Looks the window up at each call rather than capturing it, so the hook stays valid when the
    // window is replaced, and answers false when none is loaded.
    gfnValidateDailyInOut = [] {
        frmProduction* w = DailyRollWindow();
        return w && w->ValidateDailyInOut();
    };
}

void RemoveDailyRollHooks() {
    // Must come first, while the window's own unload can still run with the hooks in place.
    UnloadDailyRollWindow();
    gProductionWindow = LaterWindow();
    gfnValidateDailyInOut = [] { return false; };
}

} // namespace strovel

#pragma once

// The "Daily Roll" window over the open daily-roll file: the sorted list of expected takes (its
// recordset, current record, selected rows and sort order), the sending of the current take to
// the unit's character windows, the list operations and the check of the capture points.

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"
#include "users/users.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace strovel {

class frmProdDetail;

// The check of the daily roll's capture points that starting capture calls. Until the Daily Roll
// window installs it, capture in a daily-roll mode is refused.
inline std::function<bool()> gfnValidateDailyInOut = [] { return false; };

class frmProduction : public controls::Form {
public:
    frmProduction();
    ~frmProduction() override;

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::Data dbDaily{*this, "dbDaily", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::CommandButton btnNumber{*this, "btnNumber", &panIcons};
    controls::CommandButton btnRefresh{*this, "btnRefresh", &panIcons};
    controls::CommandButton btnReDo{*this, "btnReDo", &panIcons};
    controls::Label lblSortCaption{*this, "lblSortCaption", &panIcons};
    controls::Label lblSort{*this, "lblSort", &panIcons};
    controls::Grid tdgDaily{*this, "tdgDaily"};

    // The sort column (0 to 17) and direction.
    int iDailyOrderColumn = 0;
    bool bDailyOrderAscending = false;
    // Set by code about to move or write a record that must not reach the character windows;
    // the next reposition clears it.
    bool SkipNextReposition = false;

    dao::Recordset& Daily() { return dbDaily.Recordset(); }

    void SortDailyList();
    // Reads the list again in its sort order and makes the first take not done current (the first
    // take when all are done), so that capture goes on from there.
    void ShowFromFirstTakeToDo();
    void SendDailyFieldsToWindows();

    // The header sort: a right-button press and click on a column header re-sorts by that column,
    // or turns the direction round when it is the sort column already.
    void tdgDaily_MouseDown(int button, double x, double y);
    // A right click on the header of a grid column (its index); refused while capture mode is on.
    void SortByHeader(int col);

    // Writes the record dialog's content (add, edit or group update); false after a reported failure.
    bool SaveDaily(bool& bAdd);
    // Whether capture may start on the roll's capture points.
    bool ValidateDailyInOut();

    void AddDailyRecord();
    void EditDailyRecord();
    void DeleteDailyRecords();
    void RenumberDailyRecords();
    void btnRedo_Click();

    // The open record dialog (while an add or edit runs).
    frmProdDetail* Detail() const { return detail_.get(); }

private:
    void Form_Load();
    void Form_QueryUnload(bool& cancel, int unloadMode);
    void Form_Unload();
    void Form_KeyPress(int16_t& keyAscii);
    // The record dialog, shown modally and released afterwards.
    void ShowDetail(bool add);
    // Moves the window to the record of a clone's bookmark (the check's named record).
    void MoveToRecord(dao::Bookmark bookmark);
    void FocusGrid();
    // Action and Done as the grid shows them.
    void FetchShownValue(dao::Bookmark bookmark, int colIndex, QVariant& value);

    dao::Recordset sorted_;
    dao::Recordset lookup_;
    std::unique_ptr<frmProdDetail> detail_;
};

// The loaded Daily Roll window, or nullptr.
frmProduction* DailyRollWindow();
// Shows the Daily Roll window on the open daily-roll file (loading it first), brought to the front.
void ShowDailyRollWindow();
// Unloads the Daily Roll window without its close question (the file is closed).
void UnloadDailyRollWindow();
// Installs the window's hooks: the shell's production window and capture's capture-point check.
void InstallDailyRollHooks();
// Puts the hooks back to their defaults (the window is unloaded first).
void RemoveDailyRollHooks();

} // namespace strovel

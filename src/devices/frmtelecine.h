#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

#include <QVariant>
#include <memory>

namespace strovel {

class frmTelecineDetail;
struct TelecineSetupFields;

// "Telecine Setups": the list of telecine setups, in which setups are added (as a copy of the
// current one), opened and deleted. Modal between the main window's "Select" and "Broadcasting";
// the link watchdog is stopped while it is open. A user without the right to change setups only
// views them.
class frmTelecine : public controls::Form {
public:
    frmTelecine();
    ~frmTelecine() override;

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::Data dbTelecine{*this, "dbTelecine"};
    controls::Grid tdgTelecine{*this, "tdgTelecine"};

    // The setups in name order; the current row is the list's current setup.
    dao::Recordset& Setups() { return dbTelecine.Recordset(); }
    // The current setup's name, Null when the list is empty.
    QVariant CurrentSetupName();

    void AddTelecineSetup();
    void EditTelecineSetup();
    void DeleteTelecineSetup();
    // Stores the setup window's fields: a new row when bAdd, else the current setup, renamed with
    // its rows. The rows under `rowsFrom` (the setup window's own, when it made them) become the
    // setup's (StoreTelecineSetup). False after a failure that was reported and rolled back.
    bool SaveTelecine(const bool& bAdd, const TelecineSetupFields& setup, const QString& rowsFrom = QString());
    // Sends the setup window's setup to the current unit; errors reach the caller.
    void SendTelecine(const TelecineSetupFields& setup);

    // The setup window while it is loaded (nullptr otherwise).
    frmTelecineDetail* SetupWindow() const { return detail_.get(); }

private:
    void Form_Load();
    void Form_Unload();
    void Form_KeyPress(int16_t& keyAscii);
    void ShowSetupWindow();
    void ReleaseSetupWindow();

    bool mbTimer1Enabled = false;
    std::unique_ptr<frmTelecineDetail> detail_;
};

// The list window while it is loaded (nullptr otherwise).
frmTelecine* TelecineListWindow();
// The setup the list stands on: the open list's current setup, else the first setup by name as the
// list would open on it; Null when there is none.
QVariant ListCurrentTelecineSetup();
// Shows the list modally over the main window and releases it when it closes.
void ShowTelecineSetups();
// Whether the logged-in user may change setups, head offsets and parameters.
bool MayChangeTelecineSetups();
// Installs the list and the parameter list into the hooks that open them.
void InstallTelecineWindows();

} // namespace strovel

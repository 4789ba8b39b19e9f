#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

#include <memory>

namespace strovel {

class frmSecurityDetail;

// The user list ("Security - Users"): every row of [Users] with Add, Delete and Edit. Rows are
// written through SaveUser inside a transaction of the workspace.
class frmSecurity : public controls::Form {
public:
    frmSecurity(dao::Workspace workspace, dao::Database userDb);
    ~frmSecurity() override;

    controls::Frame pnlTools{*this, "pnlTools"};
    controls::Toolbar tbrTools{*this, "tbrTools", &pnlTools};
    controls::CommandButton btnEdit{*this, "btnEdit", &pnlTools};
    controls::Data dbUsers{*this, "dbUsers"};
    controls::Grid tdgUsers{*this, "tdgUsers"};

    // The rows the grid shows; its current row is the list's current user.
    dao::Recordset& Users() { return dbUsers.Recordset(); }

    void AddRecord();
    void DeleteRecord();
    void EditRecord();

    // Writes the open editor's content into a new row (add) or the current row; true when stored.
    bool SaveUser(bool add);

    // The editor while it is open (for the editor's own OK and for tests).
    frmSecurityDetail* Detail() const { return detail_.get(); }

private:
    void Form_Load();
    void Form_KeyPress(int16_t& keyAscii);
    void ShowDetail();

    dao::Workspace ws_;
    dao::Database userDb_;
    std::unique_ptr<frmSecurityDetail> detail_;
};

} // namespace strovel

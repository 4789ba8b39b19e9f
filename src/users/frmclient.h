#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

#include <memory>

namespace strovel {

class frmClientDetail;

// The client list ("Clients"): the rows of [CLIENTS] by name, with Add, Delete and Edit. Open to
// every user; rows are written through SaveClient inside a transaction of the workspace.
class frmClient : public controls::Form {
public:
    frmClient(dao::Workspace workspace, dao::Database userDb);
    ~frmClient() override;

    controls::Frame pnlTools{*this, "pnlTools"};
    controls::Toolbar tbrTools{*this, "tbrTools", &pnlTools};
    controls::CommandButton btnEdit{*this, "btnEdit", &pnlTools};
    controls::Data dbClients{*this, "dbClients"};
    controls::Grid tdgClients{*this, "tdgClients"};

    // The rows the grid shows; its current row is the list's current client.
    dao::Recordset& Clients() { return dbClients.Recordset(); }
    dao::Database& UserDb() { return userDb_; }

    void AddRecord();
    void DeleteRecord();
    void EditRecord();

    // Writes the open editor's content into a new row (add) or the current row; true when stored.
    bool SaveClient(bool add);

    frmClientDetail* Detail() const { return detail_.get(); }

private:
    void Form_Load();
    void Form_Unload();
    void Form_KeyPress(int16_t& keyAscii);
    void ShowDetail();

    dao::Workspace ws_;
    dao::Database userDb_;
    std::unique_ptr<frmClientDetail> detail_;
};

} // namespace strovel

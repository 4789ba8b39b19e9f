#pragma once

#include <QString>

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

namespace strovel {

// The about box: the program's title and version, the versions of the system database and of the
// KeyKode manufacturer database, the supplier's lines and the System Info button.
class frmAbout : public controls::Form {
public:
    controls::Label picIcon{*this, "picIcon"};
    controls::Label lblTitle{*this, "lblTitle"};
    controls::Label lblVersion{*this, "lblVersion"};
    controls::Label lblDescription{*this, "lblDescription"};
    controls::Label lblDisclaimer{*this, "lblDisclaimer"};
    controls::CommandButton cmdOK{*this, "cmdOK"};
    controls::CommandButton cmdSysInfo{*this, "cmdSysInfo"};

    // Reads the system database's version from `systemDb` and the KeyKode manufacturer database
    // (`kkidPath`, by default KKID.MDB in the program folder) through `workspace`.
    frmAbout(dao::Workspace workspace, dao::Database systemDb, QString kkidPath = QString());

private:
    void Form_Load();

    dao::Workspace workspace_;
    dao::Database systemDb_;
    QString kkidPath_;
};

// Shows the about box modally over the owner (the main window's Help > "&About..."), then releases it.
void ShowAbout(dao::Workspace workspace, dao::Database systemDb, controls::Form* owner = nullptr);

} // namespace strovel

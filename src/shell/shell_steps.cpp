#include "shell/shell_steps.h"

#include "database/dbfiles.h"

namespace strovel {

dao::Recordset EditProjectRow() {
    dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("Project"), dao::dbOpenDynaset);
    if (rs.Eof())
        rs.AddNew();
    else
        rs.Edit();
    return rs;
}

} // namespace strovel

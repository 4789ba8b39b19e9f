#pragma once

#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "platform/dao/dao.h"

namespace strovel::test {

// Adds an active row to the open user database's device table and returns its id.
inline int32_t AddDeviceRow(const QString& name, int16_t code, int16_t type, const QVariant& commType, int16_t port,
                            const QString& ip = {}) {
    dao::Recordset rs = gdbUser.OpenRecordset("Devices", dao::dbOpenDynaset);
    rs.AddNew();
    const int32_t id = rs["ID"].toInt();
    rs.SetField("Name", name);
    rs.SetField("Device", code);
    rs.SetField("Type", type);
    rs.SetField("CommType", commType);
    rs.SetField("Com Port", port);
    rs.SetField("Ident", "1");
    rs.SetField("IP Address", ip);
    rs.SetField("Active", true);
    rs.Update();
    rs.Close();
    return id;
}

// A user database copied from the master, with an empty device table; closed when it goes.
class DeviceTable {
public:
    explicit DeviceTable(const QString& path) {
        gwsMain = dao::Workspace("MAINWS");
        EXPECT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/TsanUsrM.mdb", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        gdbUser = gwsMain.OpenDatabase(path);
        gdbUser.Execute("DELETE * FROM [Devices]");
    }
    ~DeviceTable() {
        gdbUser.Close();
        gwsMain = dao::Workspace();
    }
    DeviceTable(const DeviceTable&) = delete;
    DeviceTable& operator=(const DeviceTable&) = delete;

    // Adds an active device row and returns its id; the model code follows the name.
    int32_t Add(const QString& name, int16_t code, const QVariant& commType, int16_t port, const QString& ip = {}) {
        return AddDeviceRow(name, code, ++type_, commType, port, ip);
    }
    void SetAddress(int32_t id, const QString& ip) {
        gdbUser.Execute("UPDATE [Devices] SET [IP Address] = ? WHERE [ID] = ?", {ip, id});
    }

private:
    int16_t type_ = 0;
};

} // namespace strovel::test

#include "database/convert/update.h"

#include "database/dbfiles.h"

namespace strovel {

void FixDevices() {
    struct Model {
        const char* name;
        int device;
        int active; // -1: the flag is left as it is
    };
    static const Model kModels[] = {{"7730TR", 1, 0}, {"RO6120TR", 6, 1}, {"ZU6210", 7, 1}, {"POGLE", 20, -1}};
    // Deleting a row restarts the scan from the first row left; rows seen before are repaired again to the same
    // values.
    dao::Recordset devices = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    while (!devices.Eof()) {
        const QVariant port = devices[QStringLiteral("com port")];
        if (!port.isNull() && port.toInt() == 0) {
            devices.Delete();
            devices.Close();
            devices = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
            continue;
        }
        devices.Edit();
        const QVariant name = devices[QStringLiteral("name")];
        for (const Model& model : kModels) {
            if (name.isNull() || name.toString() != QLatin1String(model.name)) continue;
            devices.SetField(QStringLiteral("device"), model.device);
            if (model.active >= 0) devices.SetField(QStringLiteral("Active"), model.active != 0);
        }
        devices.Update();
        devices.MoveNext();
    }
    devices.Close();
}

} // namespace strovel

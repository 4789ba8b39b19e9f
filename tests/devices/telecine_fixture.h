#pragma once

#include "devices_fixture.h"
#include "devices/telecine_rows.h"
#include "devices/telecine_storage.h"

#include <QDir>

namespace strovel::test {

// The telecine setup tests: copies of the master system and user files in a program folder whose
// name holds an apostrophe (paths reach SQL only as bound values), the Encoder emulator and the
// options fixture's globals.
class TelecineTest : public DevicesTest {
protected:
    TelecineTest() {
        gdbSystem.Close();
        gdbUser.Close();
        gwsMain = dao::Workspace();
        const QString folder = QDir(folders.root()).filePath("O'Brien's program");
        QDir().mkpath(folder);
        SetDatabasePaths(folder);
        Copy("TsanSys.mdb", gsSystemDBPath);
        Copy("TsanUsrM.mdb", gsUserDBPath);
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        gdbUser.Execute("DELETE * FROM [Devices]");
        giFilmDelayMin = 0;
        giFilmDelayMax = 255;
        giFilmDelayDefault = 2;
        giVideoDelayMin = 0;
        giVideoDelayMax = 255;
        giVideoDelayDefault = 2;
    }
    ~TelecineTest() override {
        giFilmDelayMin = giFilmDelayMax = giFilmDelayDefault = 0;
        giVideoDelayMin = giVideoDelayMax = giVideoDelayDefault = 0;
        giDeviceCode = 0;
    }

    // The Encoder emulator, answering with the hardware ID, as COM1 of the serial link of a unit
    // configured with the other, in the Select state.
    void StartSerialUnit(int16_t hardwareId, int16_t configured) {
        MapPort(1, unit);
        unit.setHardwareIdHigh(static_cast<uint8_t>(hardwareId >> 8));
        unit.start();
        host->port.setCommPort(1, gsIniFile);
        ASSERT_TRUE(host->port.setSettings("57600,n,8,1"));
        host->port.setPortOpen(true);
        gaCommType = {kCommSerial, kCommSerial};
        giCurrentDevice = 0;
        giCommState = giCOMM_SELECT;
        gaHardwareID[0] = configured;
        giDeviceCode = configured;
    }

    // Every row of a table, one text each ("|" between the fields), sorted.
    static QStringList Rows(dao::Database& db, const QString& sql, const QVariantList& params = {}) {
        QStringList rows;
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (const QVariant& v : rs.GetRow())
                fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << fields.join('|');
        }
        rows.sort();
        return rows;
    }
    // A setup's head-offset rows without the name column, and its parameters as "class/parameter
    // description=value".
    static QStringList HeadOffsets(const QString& setup) {
        return Rows(gdbUser,
                    "SELECT [Head Offset ID], [Video Standard], [Film Gauge], [Film Rate], [KeyKode Offset], "
                    "[ARRI Offset], [AATON Offset] FROM [Head Offsets] WHERE [Telecine] = ?",
                    {setup});
    }
    static QStringList Parameters(const QString& setup) {
        QStringList rows;
        dao::Recordset rs = gdbUser.OpenRecordset(
            "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = ? ORDER BY Class, Parameter",
            dao::dbOpenSnapshot, dao::dbReadOnly, {setup});
        for (; !rs.Eof(); rs.MoveNext())
            rows << QStringLiteral("%1/%2 %3=%4")
                        .arg(rs["Class"].toInt())
                        .arg(rs["Parameter"].toInt())
                        .arg(rs["Description"].toString())
                        .arg(rs["Value"].toInt());
        return rows;
    }

    // A setup row with rows of its own: the factory setup's head offsets and parameters, one offset
    // learned and one parameter changed so that copies can be told from templates.
    static void AddSetup(const QString& name, const QString& type = "Generic") {
        dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups]", dao::dbOpenDynaset);
        StoreTelecineSetup(setups, true, {name, "Setup " + name, type, "2 Pulses per Frame", "No Frame Pulse", "3", "4"});
        CopyHeadOffsets(QString("SYSTEM DEFAULT"), name);
        CopySetupParameters(QString("SYSTEM DEFAULT"), name);
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 1234 WHERE [Telecine] = ? AND "
                        "[Head Offset ID] = 101",
                        {name});
        gdbUser.Execute("UPDATE [Telecine Parameters] SET [Value] = 7 WHERE [Telecine Setup] = ? AND [Class] = 5",
                        {name});
    }
    static void SetParameter(const QString& setup, int cls, int parameter, const QVariant& value,
                             const QString& description = "Own") {
        dao::Recordset rs = gdbUser.OpenRecordset("Telecine Parameters", dao::dbOpenDynaset);
        rs.AddNew();
        rs.SetField("Telecine Setup", setup);
        rs.SetField("Class", cls);
        rs.SetField("Parameter", parameter);
        rs.SetField("Description", description);
        rs.SetField("Value", value);
        rs.Update();
    }
    // Every table a setup touches, staging tables included.
    static QStringList AllSetupTables() {
        QStringList all;
        for (const char* table : {"Telecine Setups", "Head Offsets", "Telecine Parameters"})
            all << QString(table) + ": " + Rows(gdbUser, QString("SELECT * FROM [%1]").arg(table)).join("; ");
        for (const char* table : {"Head Offsets Temp", "Telecine Parameters Temp"})
            all << QString(table) + ": " + Rows(gdbSystem, QString("SELECT * FROM [%1]").arg(table)).join("; ");
        return all;
    }
};

} // namespace strovel::test

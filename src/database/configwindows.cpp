/*
 * Creates, copies and renames configurations together with their character windows, and adds
 * windows from the templates. Copies of windows pass through a staging table in the system
 * database, where the name or device is changed before they are written back. AddConfig does its
 * work inside an OwnChanges guard, so a failure on the way undoes both the configuration row and
 * its windows. RenameConfig and AddNewWindows open no transaction themselves. AddTemplateWindow
 * and the First index also serve the window check, so a change to either affects both.
 */
#include "database/configwindows.h"

#include <optional>

#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "database/versions.h"
#include "foundation/errors.h"

namespace strovel {

namespace {

const QString kWindows = QStringLiteral("Character Windows");

// The versions before which a conversion refreshes the group flags, and the CDL flag with its symbol
// length, of windows a configuration already has.
const QString kGroupFlagsVersion = QStringLiteral("0003.0000.0038");
const QString kCdlVersion = QStringLiteral("0003.0001.0061");

// A part of the caller's transaction (a savepoint when one is open) that is undone unless committed,
// so that an operation that fails half-way leaves nothing behind.
class OwnChanges {
public:
    // Without a valid workspace no transaction is begun, and Commit and the destructor then do
    // nothing.
    OwnChanges() {
        if (gwsMain.IsValid()) {
            gwsMain.BeginTrans();
            active_ = true;
        }
    }
    // Rolls back only what was not committed. Exceptions must not leave a destructor, least of all
    // while another one is being handled.
    ~OwnChanges() {
        if (!active_) return;
        try {
            gwsMain.Rollback();
        } catch (const std::exception&) {
            // the failure that brought us here has been reported already
        }
    }
    // A copy would end the same transaction a second time.
    OwnChanges(const OwnChanges&) = delete;
    OwnChanges& operator=(const OwnChanges&) = delete;
    void Commit() {
        // The flag is cleared after the commit, so a commit that throws still leads to a rollback
        // in the destructor.
        if (active_) gwsMain.CommitTrans();
        active_ = false;
    }

private:
    bool active_ = false;
};

// The columns of a database's window table as "[a],[b],...", in column order. Windows travel through the staging
// table by name, so that a file of an earlier release, with fewer window columns, copies its own.
QString WindowColumnList(dao::Database& db) {
    QStringList columns;
    // The brackets are needed because column names such as [Config Name] contain spaces.
    for (const dao::Field& field : db.TableDefs(kWindows).Fields)
        columns << u'[' + field.Name + u']';
    return columns.join(u',');
}

// Adds a row copied from the current row of `rows` on `added`, except the AutoNumber [Config ID], with
// one column set to a new value.
void CopyConfigurationRow(dao::Recordset& rows, dao::Recordset& added, const QString& column, const QVariant& value) {
    // The values are taken from one recordset and written through the other, so the source keeps
    // its current row.
    const QVariantList values = rows.GetRow();
    added.AddNew();
    for (int i = 0; i < rows.FieldCount(); ++i)
        if (rows.FieldName(i).compare(QStringLiteral("Config ID"), Qt::CaseInsensitive) != 0)
            added.SetField(i, values[i]);
    // This has to come after the loop, which has just filled the same column with the old value.
    added.SetField(column, value);
    added.Update();
}

// Copies every window of the source configuration in the user database to the new name.
void CopyWindowsToName(const QString& sourceName, const QString& newName) {
    const QString columns = WindowColumnList(gdbUser);
    // Rows left from an earlier copy would otherwise be written to the new configuration as well.
    gdbSystem.Execute("DELETE * FROM [Character Windows Temp]");
    gdbSystem.Execute("INSERT INTO [Character Windows Temp] (" + columns + ") SELECT " + columns +
                          " FROM [Character Windows] IN ? WHERE [Config Name]=?",
                      {gsUserDBPath, sourceName});
    // The update has no condition because the staging table holds nothing but this copy.
    gdbSystem.Execute("UPDATE [Character Windows Temp] SET [Config Name]=?", {newName});
    gdbUser.Execute("INSERT INTO [Character Windows] (" + columns + ") SELECT " + columns +
                        " FROM [Character Windows Temp] IN ?",
                    {gsSystemDBPath});
}

// Gives a configuration of the database device-1 copies of its device-0 windows.
void CopyWindowsToDevice1(dao::Database& db, const QString& dbPath, const QString& sourceName) {
    // The columns come from the database that is both source and target, which may be a project
    // file with fewer of them.
    const QString columns = WindowColumnList(db);
    gdbSystem.Execute("DELETE * FROM [Character Windows Temp]");
    gdbSystem.Execute("INSERT INTO [Character Windows Temp] (" + columns + ") SELECT " + columns +
                          " FROM [Character Windows] IN ? WHERE [Config Name]=? AND [Device]=0",
                      {dbPath, sourceName});
    // The rows must change device before they go back, or they would repeat the device-0 windows
    // they came from.
    gdbSystem.Execute("UPDATE [Character Windows Temp] SET [Device]=1");
    db.Execute("INSERT INTO [Character Windows] (" + columns + ") SELECT " + columns +
                   " FROM [Character Windows Temp] IN ?",
               {gsSystemDBPath});
}

} // namespace

void RecreateFirstIndex(dao::Database& db) {
    // The column order is the order of the values in the Seek calls of AddNewWindows and the
    // window check; they must change together.
    RecreateIndex(db, kWindows, QStringLiteral("First"), {"Config Name", "Name", "Device"});
}

void AddTemplateWindow(dao::Recordset& windows, dao::Recordset& templates, const QVariant& configName,
                       const std::function<void(dao::Recordset&)>& adjust) {
    const QVariantList values = templates.GetRow();
    windows.AddNew();
    // Columns are matched by position, so both tables must have them in the same order. With 30
    // window columns and 32 template columns the first 30 are copied.
    const int columns = std::min(windows.FieldCount(), static_cast<int>(values.size()));
    for (int i = 0; i < columns; ++i)
        windows.SetField(i, values[i]);
    // Replaces the configuration name that the loop copied from the template.
    windows.SetField("Config Name", configName);
    // The adjustment comes last before Update, so that what it sets is not overwritten by the
    // template's values.
    if (adjust) adjust(windows);
    windows.Update();
}

// Mode 0 copies the source configuration to a new name; mode 1 adds a device-1 row and device-1
// windows to an existing one. An open project selects the project's table, otherwise the user
// database is used. When the conditions of neither mode hold, for instance when the new name is
// already taken in mode 0, nothing is copied and the result is still true.
bool AddConfig(const QString& newName, const QString& sourceName, int16_t mode, dao::Database project) {
    const bool inProject = project.IsOpen();
    dao::Database db = inProject ? project : gdbUser;
    const QString table = inProject ? QStringLiteral("Configuration") : QStringLiteral("Configurations");
    dao::Recordset rows, added;
    std::optional<OwnChanges> changes;
    try {
        // Begun inside the try block, so a failure to open the transaction is reported like the
        // others.
        changes.emplace();
        // The lookups by name below need this index, so it is created where the table lacks it.
        if (!inProject && !db.TableDefs(table).HasIndex("Name"))
            db.AppendIndex(table, dao::CreateIndex("Name", {"Name"}));
        rows = db.OpenRecordset(table, dao::dbOpenTable);
        added = rows.Clone();
        bool found = true; // a project's configuration stands on its first row
        if (!inProject) {
            rows.SetIndex("Name");
            rows.Seek("=", {newName});
            found = !rows.NoMatch();
        }
        if (mode == 0 && !found && !sourceName.isEmpty()) {
            rows.Seek("=", {sourceName});
            // A missing source counts as a failure: the exception leads to the rollback and a
            // result of false.
            if (rows.NoMatch()) dao::Raise(dao::errNoCurrentRecord);
            CopyConfigurationRow(rows, added, "Name", newName);
            CopyWindowsToName(sourceName, newName);
        } else if (mode == 1 && found && !(rows.Bof() && rows.Eof())) {
            // The current row is the one found under newName, or the project's first row, while
            // the windows are selected by sourceName.
            CopyConfigurationRow(rows, added, "Device", 1);
            CopyWindowsToDevice1(db, inProject ? project.Name() : gsUserDBPath, sourceName);
        }
        CloseRecordsets({&added, &rows});
        changes->Commit();
        return true;
    } catch (const std::exception& error) {
        CloseRecordsets({&added, &rows});
        // Ends the guard here, so the rollback is done before the error is reported.
        changes.reset();
        ReportError("Error initializing new configuration records.", QString(), kConvertModule, "AddConfig", error);
        return false;
    }
}

void RenameConfig(const QString& oldName, const QString& newName) {
    dao::Recordset rows = gdbUser.OpenRecordset("SELECT * FROM [Configurations] WHERE [Name] = ?", dao::dbOpenDynaset,
                                                0, {oldName});
    // Without a configuration of the old name the windows are left untouched as well.
    if (rows.Eof()) return;
    rows.MoveFirst();
    rows.Edit();
    rows.SetField("Name", newName);
    rows.Update();
    rows.Close();
    // Windows are linked to their configuration by name alone, so they have to follow the new
    // name, whatever their device.
    rows = gdbUser.OpenRecordset("SELECT * FROM [Character Windows] WHERE [Config Name] = ?", dao::dbOpenDynaset, 0,
                                 {oldName});
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        rows.SetField("Config Name", newName);
        rows.Update();
    }
    rows.Close();
}

bool AddNewWindows(dao::Database db, bool project) {
    dao::Recordset templates, configurations, windows;
    try {
        // The index has to exist before the windows table is opened and SetIndex selects it.
        RecreateFirstIndex(db);
        templates = gdbSystem.OpenRecordset(kWindows, dao::dbOpenTable);
        configurations = db.OpenRecordset(project ? "Configuration" : "Configurations", dao::dbOpenTable);
        windows = db.OpenRecordset(kWindows, dao::dbOpenTable);
        windows.SetIndex("First");
        // Both answers are fixed before the loops. A database at 0003.0000.0038 skips the group
        // flags but still gets the CDL refresh.
        const bool refreshGroups = IsOlderVersion(gsDBVersion, kGroupFlagsVersion);
        const bool refreshCdl = IsOlderVersion(gsDBVersion, kCdlVersion);
        // A configuration with rows for two devices is visited twice; on the second visit the Seek
        // finds the windows already there. Unlike the window check, this adds windows for template
        // devices that have no configuration row.
        for (Rewind(configurations); !configurations.Eof(); configurations.MoveNext()) {
            const QVariant name = configurations["Name"];
            for (Rewind(templates); !templates.Eof(); templates.MoveNext()) {
                windows.Seek("=", {name, templates["Name"], templates["Device"]});
                if (windows.NoMatch()) {
                    // A new window already carries the template's values, so both refreshes are
                    // skipped.
                    AddTemplateWindow(windows, templates, name);
                    continue;
                }
                if (refreshGroups) {
                    windows.Edit();
                    for (const char* column : {"Order", "Core", "Production", "film", "Field Production"})
                        windows.SetField(column, templates[column]);
                    windows.Update();
                }
                if (refreshCdl) {
                    windows.Edit();
                    windows.SetField("CDL", templates["CDL"]);
                    // The symbol length is taken over only where the template has the flag set;
                    // other windows keep theirs.
                    if (templates["CDL"].toBool()) windows.SetField("Symbol Length", templates["Symbol Length"]);
                    windows.Update();
                }
            }
        }
        CloseRecordsets({&configurations, &windows, &templates});
        return true;
    } catch (const std::exception& error) {
        // Nothing is undone at this point; the false result tells the caller that the work stopped
        // part-way.
        ReportError("Error adding new character window records.", QString(), kConvertModule, "AddNewWindows", error);
        CloseRecordsets({&configurations, &windows, &templates});
        return false;
    }
}

} // namespace strovel

/*
 * Walks the system tables and changes the user's rows to match, finding each counterpart by its
 * key. A retired row is copied to the user's retired list through KeepRetired and only then
 * deleted; a row whose key is not found is added from the system table. The routines that open
 * their own recordsets close them on success and on failure and turn exceptions into a report and
 * False, while the renaming of operating modes works on the caller's recordset and lets errors
 * through.
 */
#include "database/parameterrows.h"

#include <array>

#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "foundation/errors.h"

namespace strovel {

namespace {

// The columns taken over from a template; "Telecine" is left out because the templates do not
// supply it and it is set from the setup's name.
const QStringList kHeadOffsetColumns = {"Head Offset ID", "Video Standard", "Film Gauge",  "Film Rate",
                                        "KeyKode Offset", "ARRI Offset",    "AATON Offset"};
// The order matters: these lists also supply Seek and query values, which are matched by position,
// not by column name.
const QStringList kParameterKey = {"Class", "Parameter"};
const QStringList kParameterValues = {"Description", "Value"};
const QStringList kCineParameterKey = {"Telecine Setup", "Class", "Parameter"};

QVariantList Values(const dao::Recordset& row, const QStringList& columns) {
    QVariantList values;
    for (const QString& column : columns)
        values << row[column];
    return values;
}

// Stores a row that leaves a parameter table in the user's list of retired rows (whose current index
// is its primary key). A row the list already holds takes the leaving row's values, so the user's own
// value is kept and the move goes on instead of failing on the list's key.
void KeepRetired(dao::Recordset& retired, const dao::Recordset& row, const QStringList& key) {
    // The key is read from the leaving row, so that row must still be the current one of its
    // recordset.
    const QVariantList keyValues = Values(row, key);
    retired.Seek("=", keyValues);
    if (retired.NoMatch()) {
        retired.AddNew();
        for (int i = 0; i < key.size(); ++i)
            retired.SetField(key[i], keyValues[i]);
    } else {
        // On a match only the value columns are written, as the key columns are already equal.
        retired.Edit();
    }
    for (const QString& column : kParameterValues)
        retired.SetField(column, row[column]);
    retired.Update();
}

dao::Recordset OpenTable(dao::Database& db, const QString& table, const QString& index = QString()) {
    dao::Recordset recordset = db.OpenRecordset(table, dao::dbOpenTable);
    if (!index.isEmpty()) recordset.SetIndex(index);
    return recordset;
}

} // namespace

bool AddNewHeadOffsets() {
    dao::Recordset templates, setups, offsets;
    try {
        // The index has to exist before the table is opened with it below, and its field order is
        // the order of the three Seek values.
        RecreateIndex(gdbUser, "Head Offsets", "First", {"Telecine", "Head Offset ID", "Video Standard"});
        templates = OpenTable(gdbSystem, "Head Offsets");
        setups = OpenTable(gdbUser, "Telecine Setups");
        offsets = OpenTable(gdbUser, "Head Offsets", "First");
        // The result of Rewind can be ignored in these loops: an empty recordset is already at
        // Eof, so the body does not run.
        for (Rewind(setups); !setups.Eof(); setups.MoveNext()) {
            const QVariant setup = setups["Name"];
            // The templates are rewound for every setup; without that only the first setup would
            // be compared, since the inner loop ends at Eof.
            for (Rewind(templates); !templates.Eof(); templates.MoveNext()) {
                offsets.Seek("=", {setup, templates["Head Offset ID"], templates["Video Standard"]});
                // With 2 setups and 6 templates there are 12 lookups; a setup that already holds 4
                // of its 6 rows gets 2 new ones, and its 4 stay untouched.
                if (!offsets.NoMatch()) continue;
                offsets.AddNew();
                offsets.SetField("Telecine", setup);
                for (const QString& column : kHeadOffsetColumns)
                    offsets.SetField(column, templates[column]);
                offsets.Update();
            }
        }
        CloseRecordsets({&templates, &setups, &offsets});
        return true;
    } catch (const std::exception& error) {
        ReportError("Error adding new head offset records.", QString(), kConvertModule, "AddNewHeadOffsets", error);
        CloseRecordsets({&templates, &setups, &offsets});
        return false;
    }
}

bool AddNewSysParameters() {
    dao::Recordset retiredList, parameters, retired, current;
    try {
        retiredList = OpenTable(gdbSystem, "Deleted Parameters");
        parameters = OpenTable(gdbUser, "System Parameters", "PrimaryKey");
        retired = OpenTable(gdbUser, "Deleted Parameters", "PrimaryKey");
        for (Rewind(retiredList); !retiredList.Eof(); retiredList.MoveNext()) {
            parameters.Seek("=", Values(retiredList, kParameterKey));
            if (parameters.NoMatch()) continue;
            // This must come before Delete, because it reads the current row of parameters, the
            // one the Seek has just found.
            KeepRetired(retired, parameters, kParameterKey);
            parameters.Delete();
        }
        // Retiring runs first. A parameter named in both system tables would thus be moved out
        // above and added again here with the system's value.
        current = OpenTable(gdbSystem, "System Parameters");
        for (Rewind(current); !current.Eof(); current.MoveNext()) {
            parameters.Seek("=", Values(current, kParameterKey));
            if (!parameters.NoMatch()) continue;
            parameters.AddNew();
            for (const QString& column : kParameterKey + kParameterValues)
                parameters.SetField(column, current[column]);
            parameters.Update();
        }
        CloseRecordsets({&retiredList, &parameters, &retired, &current});
        return true;
    } catch (const std::exception& error) {
        ReportError("Error adding new System Parameters.", QString(), kConvertModule, "AddNewSysParameters", error);
        CloseRecordsets({&retiredList, &parameters, &retired, &current});
        return false;
    }
}

bool DeleteCineParameters() {
    dao::Recordset retiredList, retired, rows;
    try {
        retiredList = OpenTable(gdbSystem, "Deleted Parameters");
        retired = OpenTable(gdbUser, "Deleted Telecine Parameters", "PrimaryKey");
        for (Rewind(retiredList); !retiredList.Eof(); retiredList.MoveNext()) {
            // The retired list names only class and parameter, while the user's rows are also
            // keyed by setup, so a query collects the matching rows of all setups where a Seek on
            // the full key could not.
            rows = gdbUser.OpenRecordset("SELECT * FROM [Telecine Parameters] WHERE [Class] = ? AND [Parameter] = ?",
                                         dao::dbOpenDynaset, 0, Values(retiredList, kParameterKey));
            // A freshly opened recordset stands on its first row, or at Eof when nothing matches,
            // so no Rewind is needed.
            for (; !rows.Eof(); rows.MoveNext()) {
                KeepRetired(retired, rows, kCineParameterKey);
                rows.Delete();
            }
            rows.Close();
        }
        CloseRecordsets({&retiredList, &retired});
        return true;
    } catch (const std::exception& error) {
        ReportError("Error deleteing old Telecine Parameters.", QString(), kConvertModule, "DeleteCineParameters",
                    error);
        // Here rows may still be open, if the failure came in the middle of a query; on the
        // success path each pass has closed it.
        CloseRecordsets({&retiredList, &retired, &rows});
        return false;
    }
}

void RenameOperatingModes(dao::Recordset& configurations) {
    static const std::array<std::pair<QString, QString>, 5> kRenames = {{
        {"HD Bi-Phase Accuracy Test", "Bi-Phase Accuracy Test"},
        {"HD KeyKode Accuracy Test", "KeyKode Accuracy Test"},
        {"HD Multi-Camera Episodic", "Multi-Camera Episodic"},
        {"HD Pre-stripe Timecode", "Pre-stripe Timecode"},
        {"HD Test", "Test"},
    }};
    for (; !configurations.Eof(); configurations.MoveNext()) {
        configurations.Edit();
        // The text is read once before the comparisons, so a row is renamed at most once even if a
        // new text were equal to another old one. A Null mode is left as it is.
        const QVariant mode = configurations["Operating Mode"];
        if (!mode.isNull()) {
            for (const auto& [oldText, newText] : kRenames)
                if (mode.toString() == oldText) configurations.SetField("Operating Mode", newText);
        }
        configurations.Update();
    }
}

} // namespace strovel

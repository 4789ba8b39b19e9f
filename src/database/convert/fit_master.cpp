/*
 * Brings the tables of a converted file into the shape of its master. For each table both files
 * have, Fitted works out the wanted definition, Differs compares it with the present one, and
 * RedefineTable is called only on a difference. Tables found in just one of the two files are left
 * alone.
 */
#include "database/convert/conversion.h"

#include <algorithm>

namespace strovel {

namespace {

// The size counts only for text fields; for other types a differing size is ignored.
bool SameDefinition(const dao::Field& a, const dao::Field& b) {
    return a.Name == b.Name && a.Type == b.Type && (a.Type != dao::dbText || a.Size == b.Size) &&
           a.AllowZeroLength == b.AllowZeroLength && a.Required == b.Required && a.Attributes == b.Attributes &&
           a.DefaultValue == b.DefaultValue;
}

// The file's table as its master has it: the master's fields in the master's order with their definitions, the
// file's own fields after them, and the file's indexes with those of the master it lacks.
dao::TableDef Fitted(const dao::TableDef& file, const dao::TableDef& master) {
    dao::TableDef fitted;
    fitted.Name = file.Name;
    for (const dao::Field& field : master.Fields)
        if (file.HasField(field.Name)) fitted.Fields.push_back(field);
    for (const dao::Field& field : file.Fields)
        if (!master.HasField(field.Name)) fitted.Fields.push_back(field);
    fitted.Indexes = file.Indexes;
    const bool hasPrimary = std::any_of(file.Indexes.begin(), file.Indexes.end(),
                                        [](const dao::Index& index) { return index.Primary; });
    for (const dao::Index& index : master.Indexes) {
        // A table can have only one primary index, so the file's own wins even under another name.
        if (file.HasIndex(index.Name) || (index.Primary && hasPrimary)) continue;
        const bool fieldsThere = std::all_of(index.Fields.begin(), index.Fields.end(),
                                             [&](const QString& name) { return file.HasField(name); });
        // An index over a field the file lacks could not be built and is left out.
        if (fieldsThere) fitted.Indexes.push_back(index);
    }
    return fitted;
}

// Comparing by position also catches a changed order. It relies on Fitted keeping every field of
// the file and only ever adding indexes.
bool Differs(const dao::TableDef& file, const dao::TableDef& fitted) {
    if (file.Indexes.size() != fitted.Indexes.size()) return true;
    for (size_t i = 0; i < file.Fields.size(); ++i)
        if (!SameDefinition(file.Fields[i], fitted.Fields[i])) return true;
    return false;
}

} // namespace

void FitToMaster(dao::Database& db, dao::Database& master) {
    for (const QString& table : master.TableNames()) {
        if (!db.HasTable(table)) continue;
        const dao::TableDef file = db.TableDefs(table);
        const dao::TableDef fitted = Fitted(file, master.TableDefs(table));
        if (Differs(file, fitted)) db.RedefineTable(fitted);
    }
}

} // namespace strovel

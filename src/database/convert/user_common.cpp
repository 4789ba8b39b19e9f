// Pieces the user database's version steps share.

#include "database/configwindows.h"
#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "database/convert/user_steps.h"
#include "database/schemachange.h"
#include "platform/vb.h"

namespace strovel::convert {

bool AddInteger(dao::Database& db, const QString& table, const QString& field) {
    // AddField's result is passed on because callers such as AddFlagWhenMissing fill the field
    // only when it was added.
    return AddField(db, table, field, dao::dbInteger, 0);
}

bool AddBoolean(dao::Database& db, const QString& table, const QString& field) {
    return AddField(db, table, field, dao::dbBoolean, 0);
}

void SetFirstGeneral(dao::Database& db, const QString& field, const QVariant& value) {
    dao::Recordset general = db.OpenRecordset(kGeneral, dao::dbOpenTable);
    // An empty table raises before Edit is called, so the caller never takes the setting for
    // stored.
    if (general.Eof()) dao::Raise(dao::errNoCurrentRecord);
    general.Edit();
    general.SetField(field, value);
    general.Update();
    general.Close();
}

void AppendIndexIgnoringErrors(dao::Database& db, const QString& table, const QString& name, const QStringList& fields,
                               bool primary, bool unique) {
    // The index is built outside the try block, so an error in building it still reaches the
    // caller; only a failed append is passed over.
    const dao::Index index = dao::CreateIndex(name, fields, primary, unique);
    try {
        db.AppendIndex(table, index);
    } catch (const std::exception&) {
        // An index of that name or a primary key exists, or the rows break the key: the table stays as it was.
    }
}

void AddTestConfiguration(const QString& name, const QString& source, const QString& videoMode,
                          const QString& filmRate) {
    // When AddConfig makes no copy the function ends here, so a configuration already stored under
    // the name keeps its own video mode and film rate.
    if (!AddConfig(name, source, 0)) return;
    dao::Recordset rows = gdbUser.OpenRecordset(kConfigurations, dao::dbOpenTable);
    // Seek needs an index, and the Name index takes the new name as its whole key.
    rows.SetIndex(QStringLiteral("Name"));
    rows.Seek(QStringLiteral("="), {name});
    if (!rows.NoMatch()) {
        rows.Edit();
        rows.SetField(QStringLiteral("Video Mode"), videoMode);
        // An empty film rate means that the one copied from the source stays.
        if (!filmRate.isEmpty()) rows.SetField(QStringLiteral("Film Rate"), filmRate);
        rows.Update();
    }
    rows.Close();
}

} // namespace strovel::convert

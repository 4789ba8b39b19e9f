#include "devices/telecine_storage.h"
#include "devices/telecine_rows.h"

#include "database/dbfiles.h"
#include "foundation/skip_on_error.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "users/list_rows.h"

#include <QStringList>

#include <algorithm>

namespace strovel {

namespace {

// One kind of a setup's rows: the user table, its staging table in the system database, the column
// that holds the setup's name, the columns copied with it and those that tell one of a setup's rows
// from another.
struct SetupRowsTable {
    QString table;
    QString staging;
    QString nameColumn;
    QStringList columns;
    QStringList keyColumns;
};

const SetupRowsTable kHeadOffsets{QStringLiteral("Head Offsets"),
                                  QStringLiteral("Head Offsets Temp"),
                                  QStringLiteral("Telecine"),
                                  {QStringLiteral("Head Offset ID"), QStringLiteral("Video Standard"),
                                   QStringLiteral("Film Gauge"), QStringLiteral("Film Rate"),
                                   QStringLiteral("KeyKode Offset"), QStringLiteral("ARRI Offset"),
                                   QStringLiteral("AATON Offset")},
                                  {QStringLiteral("Video Standard"), QStringLiteral("Film Gauge"),
                                   QStringLiteral("Film Rate")}};
const SetupRowsTable kParameters{QStringLiteral("Telecine Parameters"),
                                 QStringLiteral("Telecine Parameters Temp"),
                                 QStringLiteral("Telecine Setup"),
                                 {QStringLiteral("Class"), QStringLiteral("Parameter"), QStringLiteral("Description"),
                                  QStringLiteral("Value")},
                                 {QStringLiteral("Class"), QStringLiteral("Parameter")}};

QString Bracketed(const QString& name) { return '[' + name + ']'; }

QString ColumnList(const SetupRowsTable& t, const QString& prefix = QString()) {
    QStringList names;
    for (const QString& c : t.columns)
        names << prefix + Bracketed(c);
    return names.join(QStringLiteral(", "));
}

// Fills the staging table with the rows to copy, already under the target's name: the rows of the
// setup `source` in the user database, or the system database's templates when it is Null.
void StageRows(const SetupRowsTable& t, const QVariant& source, const QString& target) {
    gdbSystem.Execute("DELETE * FROM " + Bracketed(t.staging));
    const QString head = "INSERT INTO " + Bracketed(t.staging) + " (" + Bracketed(t.nameColumn) + ", " +
                         ColumnList(t) + ") SELECT ?, " + ColumnList(t) + " FROM " + Bracketed(t.table);
    if (source.isNull())
        gdbSystem.Execute(head, {target});
    else
        gdbSystem.Execute(head + " IN ? WHERE " + Bracketed(t.nameColumn) + " = ?",
                          {target, gsUserDBPath, source});
}

// Copies the staged rows into the user table; `missingOnly` leaves out rows whose key the target
// holds already, so the target's own rows stay as they are.
void UnstageRows(const SetupRowsTable& t, bool missingOnly = false) {
    QString sql = "INSERT INTO " + Bracketed(t.table) + " (" + Bracketed(t.nameColumn) + ", " + ColumnList(t) +
                  ") SELECT s." + Bracketed(t.nameColumn) + ", " + ColumnList(t, QStringLiteral("s.")) + " FROM " +
                  Bracketed(t.staging) + " IN ? AS s";
    if (missingOnly) {
        sql += " WHERE NOT EXISTS (SELECT * FROM " + Bracketed(t.table) + " AS u WHERE u." + Bracketed(t.nameColumn) +
               " = s." + Bracketed(t.nameColumn);
        for (const QString& key : t.keyColumns)
            sql += " AND u." + Bracketed(key) + " IS s." + Bracketed(key);
        sql += ')';
    }
    gdbUser.Execute(sql, {gsSystemDBPath});
}

// Rows that belong to no setup: a Null name, or an empty one.
void DeleteUnnamedRows(const SetupRowsTable& t) {
    const QString name = Bracketed(t.nameColumn);
    gdbUser.Execute("DELETE * FROM " + Bracketed(t.table) + " WHERE " + name + " IS NULL OR " + name + " = ''");
}

void DeleteRowsOf(const SetupRowsTable& t, const QString& name) {
    gdbUser.Execute("DELETE * FROM " + Bracketed(t.table) + " WHERE " + Bracketed(t.nameColumn) + " = ?", {name});
}

void CopyRows(const SetupRowsTable& t, const QVariant& source, const QString& target, bool missingOnly = false) {
    StageRows(t, source, target);
    UnstageRows(t, missingOnly);
}

// The rows under `from` become those of the setup `to`: what `to` held goes, and so do the rows of
// `replaced` (the setup's name before a save; Null when adding). Runs inside the save's transaction.
void MoveSetupRows(const SetupRowsTable& t, const QString& from, const QString& to, const QVariant& replaced) {
    if (!replaced.isNull() && !SameSetupName(replaced.toString(), from)) DeleteRowsOf(t, replaced.toString());
    if (!SameSetupName(to, from)) DeleteRowsOf(t, to);
    // Also a change of case only: the rows take the name as it is saved.
    if (from != to)
        gdbUser.Execute("UPDATE " + Bracketed(t.table) + " SET " + Bracketed(t.nameColumn) + " = ? WHERE " +
                            Bracketed(t.nameColumn) + " = ?",
                        {to, from});
}

} // namespace

bool IsSystemDefaultSetup(const QString& name) {
    return vb::Left(vb::Trim(name).toUpper(), 14) == QLatin1String("SYSTEM DEFAULT");
}

void CopyHeadOffsets(const QVariant& source, const QString& target, HeadOffsetFilter filter) {
    CopyRows(kHeadOffsets, source, target, filter == HeadOffsetFilter::MissingRows);
}

void CopySetupParameters(const QVariant& source, const QString& target) { CopyRows(kParameters, source, target); }

void CopySetupRows(const QVariant& source, const QString& target) {
    for (const SetupRowsTable* t : {&kHeadOffsets, &kParameters}) {
        DeleteRowsOf(*t, target);
        DeleteUnnamedRows(*t);
        CopyRows(*t, source, target);
    }
}

void DeleteUnnamedHeadOffsets() { DeleteUnnamedRows(kHeadOffsets); }

bool SameSetupName(const QString& a, const QString& b) {
    // Setup names compare without regard to case, as the database's keys do.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString WorkingSetupName() {
    return QStringLiteral("\x01Setup window's own rows");
}

void RenameSetupInConfigurations(const QString& from, const QString& to) {
    if (from == to) return;
    gdbUser.Execute("UPDATE [Configurations] SET [Telecine Setup] = ? WHERE [Telecine Setup] = ?", {to, from},
                    dao::dbFailOnError);
}

void DeleteSetupRows(const QString& name) {
    DeleteRowsOf(kHeadOffsets, name);
    DeleteRowsOf(kParameters, name);
}

void StoreTelecineSetup(dao::Recordset& setups, bool add, const TelecineSetupFields& fields, const QString& rowsFrom) {
    const ShownRow shown = RememberRow(gwsMain, setups);
    try {
        gwsMain.BeginTrans();
        const QVariant replaced = add ? QVariant() : setups[QStringLiteral("Name")];
        const QString from = rowsFrom.isEmpty() ? replaced.toString() : rowsFrom;
        if (!from.isEmpty())
            for (const SetupRowsTable* t : {&kHeadOffsets, &kParameters})
                MoveSetupRows(*t, from, fields.name, replaced);
        if (add) {
            setups.AddNew();
        } else {
            RenameSetupInConfigurations(replaced.toString(), fields.name);
            setups.Edit();
        }
        setups.SetField(QStringLiteral("Name"), fields.name);
        setups.SetField(QStringLiteral("Description"), fields.description);
        setups.SetField(QStringLiteral("Telecine Type"), fields.telecineType);
        setups.SetField(QStringLiteral("Biphase Rate"), fields.biphaseRate);
        setups.SetField(QStringLiteral("Frame Pulse Handling"), fields.framePulse);
        setups.SetField(QStringLiteral("Film Delay"), fields.filmDelay);
        setups.SetField(QStringLiteral("Video Delay"), fields.videoDelay);
        setups.Update();
        gwsMain.CommitTrans();
    } catch (...) {
        AbandonSave(gwsMain, setups, shown);
        throw;
    }
}

void CopyTelecineParameters(const QString& telecineType, const QString& setupName) {
    dao::Recordset templates, rows;
    SkipOnError([&] {
        templates = gdbSystem.OpenRecordset(
            "SELECT * FROM [Telecine Parameters] WHERE [Telecine Type] = ? ORDER BY Class, Parameter",
            dao::dbOpenSnapshot, dao::dbReadOnly, {telecineType});
        rows = gdbUser.OpenRecordset(
            "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = ? ORDER BY Class, Parameter",
            dao::dbOpenDynaset, 0, {setupName});
        for (; !templates.Eof(); templates.MoveNext()) {
            SkipOnError([&] {
                rows.FindFirst("(([Class] = ?) AND ([Parameter] = ?))",
                               {templates["Class"], templates["Parameter"]});
                if (rows.NoMatch()) {
                    rows.AddNew();
                    rows.SetField("Telecine Setup", setupName);
                    rows.SetField("Class", templates["Class"]);
                    rows.SetField("Parameter", templates["Parameter"]);
                } else {
                    rows.Edit();
                }
                rows.SetField("Description", templates["Description"]);
                rows.SetField("Value", templates["Value"]);
                rows.Update();
            });
            // A refused row leaves its edit open; the next template row starts afresh.
            SkipOnError([&] {
                if (rows.EditMode() != dao::dbEditNone) rows.CancelUpdate();
            });
        }
    });
    SkipOnError([&] { templates.Close(); });
    SkipOnError([&] { rows.Close(); });
}

} // namespace strovel

/*
 * Builds and runs the SQL that brings a configuration's windows into the staging table and lists
 * them from there. RestageSlot clears a slot's rows and refills them through CopyWindowRows, which
 * takes its column list from WindowColumns; WindowListQuery gives the text that reads the staged
 * rows back. Only RestageSlot opens a transaction, so a direct caller of CopyWindowRows must open
 * one itself if it needs it.
 */
#include "configuration/config_windows_sql.h"

#include <QStringList>

namespace strovel {

QString WindowColumns(dao::Database& db) {
    QStringList columns;
    for (const dao::Field& f : db.TableDefs("Character Windows").Fields)
        columns << "[" + f.Name + "]";
    return columns.join(", ");
}

void CopyWindowRows(dao::Database& target, const QString& targetTable, const QString& sourceTable,
                    const QString& sourcePath, const QString& condition, const QVariantList& params) {
    // The names come from the target's [Character Windows] table, whatever the target table is, so
    // the source and target tables must both have all these columns.
    const QString columns = WindowColumns(target);
    // Parameters bind in the order of their marks, and "IN ?" stands before WHERE, so the path
    // must come first.
    QVariantList all{sourcePath};
    all += params;
    target.Execute("INSERT INTO [" + targetTable + "] (" + columns + ") SELECT " + columns + " FROM [" + sourceTable +
                       "] IN ?" + (condition.isEmpty() ? QString() : " WHERE " + condition),
                   all, dao::dbFailOnError);
}

void RestageSlot(dao::Workspace& ws, dao::Database& system, int16_t slot, const QString& sourcePath,
                 const QString& condition, const QVariantList& params, const std::function<void()>& inside) {
    ws.BeginTrans();
    try {
        // Clears this slot only, so the condition must pick rows of the same slot; otherwise the
        // other slot's rows would be staged twice.
        system.Execute("DELETE * FROM [Character Windows Temp] WHERE [Device] = ?", {slot}, dao::dbFailOnError);
        CopyWindowRows(system, "Character Windows Temp", "Character Windows", sourcePath, condition, params);
        if (inside) inside();
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
}

QString WindowListQuery(int slot, int hardwareId, bool film, bool production, bool fieldProduction, bool cdl) {
    // The outer bracket opened here is closed with the ignore test, which therefore applies to
    // every group. Slot 1 with only CDL ticked gives (([Core] = TRUE) OR ([CDL] = TRUE)) AND
    // ([Ignore1] = FALSE).
    QString condition = " AND (([Core] = TRUE)";
    if (film) condition += " OR ([film] = TRUE)";
    if (production) condition += " OR ([Production] = TRUE)";
    if (fieldProduction) condition += " OR ([Field Production] = TRUE)";
    if (cdl) condition += " OR ([CDL] = TRUE)";
    condition += slot == 0 ? ") AND ([Ignore] = FALSE)" : ") AND ([Ignore1] = FALSE)";
    const QString head = hardwareId == 4096
                             ? "SELECT * FROM [Character Windows Temp] WHERE [Number] < 15 AND [Device] = ?"
                             : "SELECT * FROM [Character Windows Temp] WHERE [Device] = ?";
    return head + condition + " ORDER BY [Order]";
}

} // namespace strovel

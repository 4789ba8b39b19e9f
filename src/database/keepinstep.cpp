/*
 * Helpers for table work that rebuild an index, find a first row and close cursors during
 * clean-up.
 */
#include "database/keepinstep.h"

namespace strovel {

void RecreateIndex(dao::Database& db, const QString& table, const QString& index, const QStringList& fields) {
    if (db.TableDefs(table).HasIndex(index)) db.DeleteIndex(table, index);
    db.AppendIndex(table, dao::CreateIndex(index, fields));
}

bool Rewind(dao::Recordset& recordset) {
    // Both flags are true together only without rows, where MoveFirst would fail.
    if (recordset.Bof() && recordset.Eof()) return false;
    recordset.MoveFirst();
    return true;
}

void CloseRecordsets(std::initializer_list<dao::Recordset*> recordsets) {
    for (dao::Recordset* recordset : recordsets) {
        // The try sits inside the loop so that one failing close does not leave the later
        // recordsets open.
        try {
            if (recordset->IsOpen()) recordset->Close();
        } catch (const std::exception&) {
            // a cursor that cannot close cleanly is dropped with its handle
        }
    }
}

} // namespace strovel

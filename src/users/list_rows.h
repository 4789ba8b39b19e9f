#pragma once

#include "platform/dao/dao.h"

namespace strovel {

// Row handling shared by the user and client lists, whose grids show a dynaset.

// The row a list shows and the workspace's transaction level before a save, so that a failed save can
// return to the row and undo only the transaction it began.
struct ShownRow {
    bool valid = false;
    dao::Bookmark bookmark = 0;
    int transactionLevel = 0;
};
ShownRow RememberRow(const dao::Workspace& ws, const dao::Recordset& rs);

// Undoes a failed save: abandons the pending new or edited row, rolls back the transaction the save
// began (a transaction that was open before it stays) and returns to the row the list showed. Never
// throws.
void AbandonSave(dao::Workspace& ws, dao::Recordset& rs, const ShownRow& shown);

// Deletes the current row and moves to the next one, or to the previous one when none follows.
void DeleteAndMove(dao::Recordset& rs);

// Whether the recordset stands on a row.
inline bool HasCurrentRow(const dao::Recordset& rs) {
    return !rs.Eof() && !rs.Bof();
}

} // namespace strovel

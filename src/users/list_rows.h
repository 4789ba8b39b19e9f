#pragma once

#include "platform/dao/dao.h"

namespace strovel {

// Row handling shared by the user and client lists, whose grids show a dynaset.

// The row a list shows, so that a failed save can return to it.
struct ShownRow {
    bool valid = false;
    dao::Bookmark bookmark = 0;
};
ShownRow RememberRow(const dao::Recordset& rs);

// Undoes a failed save: abandons the pending new or edited row, rolls the workspace's transaction
// back and returns to the row the list showed. Never throws.
void AbandonSave(dao::Workspace& ws, dao::Recordset& rs, const ShownRow& shown);

// Deletes the current row and moves to the next one, or to the previous one when none follows.
void DeleteAndMove(dao::Recordset& rs);

// Whether the recordset stands on a row.
inline bool HasCurrentRow(const dao::Recordset& rs) {
    return !rs.Eof() && !rs.Bof();
}

} // namespace strovel

/*
 * Lets a list recover its row and transaction level after a failed save, and keeps it on a row
 * after a delete where one remains.
 */
#include "users/list_rows.h"

namespace strovel {

ShownRow RememberRow(const dao::Workspace& ws, const dao::Recordset& rs) {
    const int level = ws.TransactionLevel();
    if (!HasCurrentRow(rs)) return {false, 0, level};
    return {true, rs.GetBookmark(), level};
}

void AbandonSave(dao::Workspace& ws, dao::Recordset& rs, const ShownRow& shown) {
    try {
        // The pending edit is dropped first, as moving to the bookmark needs a recordset that is
        // not being edited.
        if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
        if (ws.TransactionLevel() > shown.transactionLevel) ws.Rollback();
        if (shown.valid) rs.SetBookmark(shown.bookmark);
    } catch (const std::exception&) {
        // The list shows what the database holds; nothing more to undo.
    }
}

void DeleteAndMove(dao::Recordset& rs) {
    rs.Delete();
    rs.MoveNext();
    // Deleting the last of three rows runs off the end, so MoveLast lands on the second; an
    // emptied list stays at the end.
    if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
}

} // namespace strovel

#include "users/list_rows.h"

namespace strovel {

ShownRow RememberRow(const dao::Recordset& rs) {
    if (!HasCurrentRow(rs)) return {};
    return {true, rs.GetBookmark()};
}

void AbandonSave(dao::Workspace& ws, dao::Recordset& rs, const ShownRow& shown) {
    try {
        if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
        if (ws.TransactionLevel() > 0) ws.Rollback();
        if (shown.valid) rs.SetBookmark(shown.bookmark);
    } catch (const std::exception&) {
        // The list shows what the database holds; nothing more to undo.
    }
}

void DeleteAndMove(dao::Recordset& rs) {
    rs.Delete();
    rs.MoveNext();
    if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
}

} // namespace strovel

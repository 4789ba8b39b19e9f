#pragma once

#include "platform/dao/dao.h"

namespace strovel {

// Groups the row writes of a long walk (renumbering, cleaning, comment removal) into transactions of
// the workspace, a batch at a time, so that many rows are written quickly and a failure keeps every
// row written before it. A batch that cannot be committed is rolled back and its error raised, so the
// walk ends with its error report; the walk calls Finish after its last row. On destruction (a walk
// left by an error) the open batch is committed if it can be.
class WriteBatch {
public:
    explicit WriteBatch(dao::Workspace& ws, int size = 500) : ws_(ws), size_(size), enabled_(ws.IsValid()) {}
    ~WriteBatch() {
        try {
            Finish();
        } catch (...) {
        }
    }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    void BeforeRow() {
        if (enabled_ && rows_ == 0) ws_.BeginTrans();
    }
    void AfterRow() {
        if (++rows_ >= size_) Finish();
    }
    void Finish() {
        if (!enabled_ || rows_ == 0) return;
        rows_ = 0;
        try {
            ws_.CommitTrans();
        } catch (...) {
            try {
                ws_.Rollback();
            } catch (...) {
            }
            throw;
        }
    }

private:
    dao::Workspace& ws_;
    int size_;
    bool enabled_;
    int rows_ = 0;
};

// Abandons a row left in edit; never throws.
inline void CancelEdit(dao::Recordset& rs) noexcept {
    try {
        if (rs.IsOpen() && rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
    } catch (...) {
    }
}

} // namespace strovel

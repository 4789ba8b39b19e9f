#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"
#include "shell/desktop.h"

#include <memory>

namespace strovel {

class frmVTRollDetail;

// "VT Rolls": the project's VT rolls with Add, Delete and Edit. A roll's name is always 8 characters,
// upper case and right-aligned; deleting or renaming a roll deletes or renames its events with it.
class frmVTRoll : public controls::Form, public DesktopWindow {
public:
    frmVTRoll();
    ~frmVTRoll() override;

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::Data dbVTRoll{*this, "dbVTRoll"};
    controls::Grid tdgVTRoll{*this, "tdgVTRoll"};

    dao::Recordset& Rolls() { return dbVTRoll.Recordset(); }

    // Writes the open editor's boxes into a new row (add) or the current row, inside a transaction of
    // the workspace; true when stored. A failure is reported and rolled back.
    bool SaveVTRoll(bool bAdd);

    void AddVTRoll();
    void DeleteVTRoll();
    void EditVTRoll();

    // The window opened read-only: nothing it shows can be stored.
    bool ReadOnly() const { return readOnly_; }
    frmVTRollDetail* Detail() const { return detail_.get(); }

    // The grid's layout, kept by the desktop save.
    void SaveGridLayout(const QString& keyBase) override;

private:
    void Form_Load();
    void Form_KeyPress(int16_t& keyAscii);
    void ShowDetail();
    void ReleaseDetail();
    // Refills the event log's roll list and chooses `text` there (entry 0 when `orAll` and it is gone).
    // (Takes the text by value: the list's own text changes while it is refilled.)
    static void ReselectInEventLog(QString text, bool orAll);

    std::unique_ptr<frmVTRollDetail> detail_;
    bool readOnly_ = false;
};

// The VT Rolls window while it is loaded, else nullptr; opening and unloading it.
frmVTRoll* VTRollWindow();
frmVTRoll& OpenVTRollWindow();
void UnloadVTRollWindow();

// The name as stored: the last 8 characters of 8 blanks and the text in upper case.
QString VTRollName(const QString& typed);

} // namespace strovel

#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

#include <memory>

namespace strovel {

class frmParamDetail;

// The device parameter list: the Encoder's or the Glimmercast's system parameters, or one telecine
// setup's parameters, as gsCurrentTelecine says when it loads ("Encoder Parameters", "Glimmercast
// Parameters", else a setup's name). Values show in decimal or hexadecimal. Adding and editing go
// through the parameter window; a stored parameter is sent at once. Read-only while gbReadOnly is
// set. Modal; closed with its close box.
class frmParam : public controls::Form {
public:
    frmParam();
    ~frmParam() override;

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::Label lblDisplay{*this, "lblDisplay", &panIcons};
    controls::OptionButton optDecimal{*this, "optDecimal", &panIcons};
    controls::OptionButton optHex{*this, "optHex", &panIcons};
    controls::Data dbParam{*this, "dbParam"};
    controls::Grid tdgParam{*this, "tdgParam"};

    // The parameters shown; the current row is the list's current parameter.
    dao::Recordset& Parameters() { return dbParam.Recordset(); }
    // The view opened: a unit's system parameters (true) or a telecine setup's.
    bool SystemView() const { return systemView_; }

    void AddParameter();
    void EditParameter();
    void DeleteParameter();
    // Stores the parameter window's boxes: a new row when bAdd, else the current row. False after a
    // refused or failed save, which was reported and wrote nothing.
    bool SaveParam(bool bAdd);

    // The parameter window while it is loaded (nullptr otherwise).
    frmParamDetail* DetailWindow() const { return detail_.get(); }

    // The window that opens the list: the list keeps off it where the screen leaves room.
    void SetOpener(const controls::Form* opener) { opener_ = opener; }

private:
    void Form_Load();
    void Form_Unload();
    void Form_KeyPress(int16_t& keyAscii);
    void SetDisplayMode(bool hex);
    void ShowDetail();
    void ReleaseDetail();
    void RedrawGrid();

    bool systemView_ = false;
    const controls::Form* opener_ = nullptr;
    dao::Recordset mrsClone;
    std::unique_ptr<frmParamDetail> detail_;
};

// The parameter list while it is loaded (nullptr otherwise).
frmParam* ParameterListWindow();
// Shows the parameter list modally over the active window for gsCurrentTelecine and releases it.
void ShowParameterList();

} // namespace strovel

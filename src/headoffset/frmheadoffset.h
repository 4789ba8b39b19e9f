#pragma once

#include "headoffset/calibration_windows.h"
#include "headoffset/offset_table_rules.h"
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

namespace strovel::headoffset {

// The head-offset table of one telecine setup (gsCurrentTelecine): one row per video standard, film
// gauge and film rate that fits the connected unit, its offset typed in the grid or learned,
// adjusted and tested through the calibration windows, which work on the current row. Edits lie in
// one transaction of gwsMain, begun at the end of a load that is not read-only: OK commits it,
// Cancel rolls it back. The KeyKode table (frmHeadOffset) and the film time-code table
// (frmTCHeadOffset, its kind in the setup window's Tag) share everything but the texts, filters and
// the offset column. Modal; closed through OK or Cancel.
class HeadOffsetTable : public controls::Form {
public:
    HeadOffsetTable(const QString& name, bool keyKode);

    controls::Frame panIcons{*this, "panIcons"};
    controls::CommandButton btnOK{*this, "btnOK", &panIcons};
    controls::CommandButton btnCancel{*this, "btnCancel", &panIcons};
    controls::CommandButton btnLearn{*this, "btnLearn", &panIcons};
    controls::CommandButton btnAdjust{*this, "btnAdjust", &panIcons};
    controls::CommandButton btnTest{*this, "btnTest", &panIcons};
    controls::Data dbHeadOffsets{*this, "dbHeadOffsets"};
    controls::Grid tdgHeadOffsets{*this, "tdgHeadOffsets"};

    // The rows listed; the current row is the one the calibration windows work on.
    dao::Recordset& Rows() { return dbHeadOffsets.Recordset(); }
    OffsetTable Table() const { return table_; }
    bool ReadOnly() const { return readOnly_; }
    // The fields of the current row (empty without one).
    HeadOffsetRow CurrentRow();

    void Learn() { Calibrate(CalibrationUse::Learn); }
    void Adjust() { Calibrate(CalibrationUse::Adjust); }
    void Test();

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void LoadRows();
    void FillValueLists();
    void Calibrate(CalibrationUse use);
    // For the film time-code table: false, after telling the user, when the row's KeyKode offset is 0.
    bool KeyKodeLearned(const QString& verb);
    // Whether the current row's stored offset is one the unit can be sent; shows the refusal if not.
    bool StoredOffsetFits();
    void RefuseOffset(const QString& message);
    void EndTransaction(bool commit);

    bool keyKode_;
    OffsetTable table_;
    bool readOnly_ = true;
    bool transaction_ = false;
};

class frmHeadOffset : public HeadOffsetTable {
public:
    frmHeadOffset() : HeadOffsetTable(QStringLiteral("frmHeadOffset"), true) {}
};

class frmTCHeadOffset : public HeadOffsetTable {
public:
    frmTCHeadOffset() : HeadOffsetTable(QStringLiteral("frmTCHeadOffset"), false) {}
};

// The table window while it is loaded (nullptr otherwise).
HeadOffsetTable* HeadOffsetTableWindow();
// Installs the two tables into the hooks that open them.
void InstallHeadOffsetWindows();

} // namespace strovel::headoffset

#pragma once

#include <QDateTime>
#include <functional>

#include "platform/controls/controls.h"

namespace strovel {

// The "Dump Communications Log" window: writes the trace ring, or its last minutes, to a text
// file, and can empty the ring. Opened modeless over the main window.
class frmDumpLog : public controls::Form {
public:
    controls::Frame Frame1{*this, "Frame1"};
    controls::TextBox txtTarget{*this, "txtTarget", &Frame1};
    controls::CommandButton btnBrowse{*this, "btnBrowse", &Frame1};
    controls::CheckBox chkViewFile{*this, "chkViewFile"};
    controls::Frame Frame2{*this, "Frame2"};
    controls::Label lblFileLength{*this, "lblFileLength", &Frame2};
    controls::Slider sldFileLength{*this, "sldFileLength", &Frame2};
    controls::CheckBox chkHideDLO{*this, "chkHideDLO", &Frame2};
    controls::Label lblBufferStats{*this, "lblBufferStats", &Frame2};
    controls::CheckBox chkFlush{*this, "chkFlush"};
    controls::CommandButton btnFlush{*this, "btnFlush"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    // `verbose` is the main window's verbose trace switch (column titles in the dump); `clock`
    // gives the current date and time (the system clock when not given).
    explicit frmDumpLog(bool verbose, std::function<QDateTime()> clock = {});

    // The window's reference time: seconds since midnight when it loaded.
    int32_t referenceTime() const { return referenceTime_; }

private:
    void Form_Load();
    void RefreshSpanLabel();
    void btnOK_Click();
    void btnFlush_Click();
    void btnBrowse_Click();

    bool verbose_;
    std::function<QDateTime()> clock_;
    int32_t referenceTime_ = 0;
};

} // namespace strovel

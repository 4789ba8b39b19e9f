#pragma once

#include "platform/controls/controls.h"

namespace strovel {

class frmEvents;

// The options of one cleaning walk: what is trimmed, whether each finding is asked, whether a note goes
// into the comments.
struct CleanListOptions {
    bool gaps = false;
    bool overlaps = false;
    bool notify = false;
    bool comments = false;
};

// "Clean Event List": the four cleaning options (kept in the user INI's [Clean List]); OK stores them
// and runs the event log's cleaning of its chosen VT roll.
class frmCleanList : public controls::Form {
public:
    explicit frmCleanList(frmEvents& log);

    controls::Label lblExplanation{*this, "lblExplanation"};
    controls::CheckBox chkGaps{*this, "chkGaps"};
    controls::CheckBox chkOverlaps{*this, "chkOverlaps"};
    controls::CheckBox chkNotify{*this, "chkNotify"};
    controls::CheckBox chkComments{*this, "chkComments"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    CleanListOptions Options() const;

private:
    void Form_Load();
    void btnOK_Click();

    frmEvents& log_;
};

// Tools > Clean Event List: shows the dialog modally over the open event log.
void ShowCleanEventList();
// Tools > Remove Comments (the menu logs the command): empties the comments of the event log's chosen roll.
void RemoveEventComments();

} // namespace strovel

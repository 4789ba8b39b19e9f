#pragma once

#include "headoffset/offset_table_rules.h"
#include "platform/controls/controls.h"

#include <QByteArray>

namespace strovel::headoffset {

// "Head Offset Test": while the operator records film with a reference frame, shows what the Encoder
// reports for the row under test (jam reason, bi-phase difference, perf or phase and, for KeyKode,
// scan track and frame-zero pulldown), first 2 s after it opens, then five times a second. It sends
// nothing but the status query; the table window that opened it restores the Encoder afterwards.
class frmHOTest : public controls::Form {
public:
    // The test of the table's kind on the row's gauge and rate identifiers.
    frmHOTest(OffsetTable table, QString gauge, QString rate);

    controls::Label lblMessage{*this, "lblMessage"};
    controls::ControlArray<controls::Label> Label1{*this, "Label1", {0, 1, 2, 3, 6}};
    controls::Label lblScanTrack{*this, "lblScanTrack"};
    controls::Label lblBiphase{*this, "lblBiphase"};
    controls::Label lblKKPerf{*this, "lblKKPerf"};
    controls::Label lblKKJam{*this, "lblKKJam"};
    controls::Label lblPulldown{*this, "lblPulldown"};
    controls::CommandButton btnOkay{*this, "btnOkay"};
    controls::Timer Timer1{*this, "Timer1"};

    // Shows one reply's data bytes; a reply that does not pass the checks changes nothing.
    void ShowReply(const QByteArray& reply);

private:
    void Form_Load();
    void Timer1_Timer();

    OffsetTable table_;
    QString gauge_;
    QString rate_;
};

// The instructions of a test of the table's kind on a row.
QString TestInstructions(OffsetTable table, const QString& gauge, const QString& rate);

} // namespace strovel::headoffset

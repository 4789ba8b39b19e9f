/*
 * Offers the log levels in a combo box and hands the chosen text to ApplyLogLevelChoice, together
 * with the level that was in force when the window loaded. OK applies the choice and closes,
 * Cancel closes without applying it, and the view button opens the log file instead.
 */
#include "foundation/frmsetloglevel.h"

#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/loglevelchoice.h"
#include "foundation/msgdialog.h"
#include "foundation/texteditor.h"
#include "platform/prompts.h"

namespace strovel {

frmSetLogLevel::frmSetLogLevel() : Form(QStringLiteral("frmSetLogLevel"), controls::FormKind::Dialog) {
    SetVisible(false);
    SetCaption(QStringLiteral("Debug Logging"));
    Move(0, 0, 3615, 2040);
    lblLogLevel.SetCaption(QStringLiteral("Log Level:"));
    lblLogLevel.SetAlignment(1); // right-aligned
    lblLogLevel.Move(120, 240, 1000, 255);
    // This style has an edit field as well as a list, so the text read on OK may have been typed
    // and not picked.
    cmbNewLog.SetStyle(controls::vbComboDropdown);
    cmbNewLog.Move(1200, 200, 2200, 315);
    btnView.SetCaption(QStringLiteral("View Log File Now"));
    btnView.Move(1200, 720, 2200, 375);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnOK.Move(600, 1440, 1100, 375);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    btnCancel.Move(1900, 1440, 1100, 375);

    Load = [this] { Form_Load(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { UnloadForm(); };
    btnView.Click = [this] { btnView_Click(); };
}

void frmSetLogLevel::Form_Load() {
    CenterForm(*this);
    // Kept for btnOK_Click, which passes it on as the level to compare or work from beside the new
    // choice.
    levelAtLoad_ = GetLogLevel();
    for (const QString& text : LogLevelListTexts())
        cmbNewLog.AddItem(text);
    // Selected only after the list is filled, since the index refers to the items just added.
    cmbNewLog.SetListIndex(LogLevelListIndex(levelAtLoad_));
}

void frmSetLogLevel::btnOK_Click() {
    try {
        ApplyLogLevelChoice(cmbNewLog.Text(), levelAtLoad_);
    } catch (const std::exception& e) {
        // A choice that throws is reported and the window stays open for another try.
        ReportError(QStringLiteral("Unexpected error ErrBtnOK"), QString(), Name(), QStringLiteral("btnOK_Click"), e);
        return;
    }
    UnloadForm();
}

void frmSetLogLevel::btnView_Click() {
    if (!OpenInTextEditor(gsLogFilePath))
        MsgDialog(QStringLiteral("The log file \"") + gsLogFilePath + QStringLiteral("\" could not be opened."),
                  vbOKOnly | vbExclamation, Caption());
    // Closes whether or not the editor opened, and a level picked in the combo box is not applied.
    UnloadForm();
}

} // namespace strovel

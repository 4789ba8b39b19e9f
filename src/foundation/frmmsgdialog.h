#pragma once

#include <QString>

#include "foundation/msgdialog_layout.h"
#include "platform/controls/controls.h"
#include "platform/prompts.h"

namespace strovel {

// The message dialog window: the message lblMessage, the four icon pictures, the buttons btn(1)
// to btn(4) (btn(4) is never shown), the check box chkLastTime and the tag that holds the
// number of the pressed button. Each call of MsgDialog builds one and shows it through the
// prompt service.
class frmMsgDialog : public controls::Form, public ModalWindow {
public:
    controls::Label lblMessage{*this, "lblMessage"};
    controls::Label CriticalIcon{*this, "CriticalIcon"};
    controls::Label QuestionIcon{*this, "QuestionIcon"};
    controls::Label ExclamationIcon{*this, "ExclamationIcon"};
    controls::Label InformationIcon{*this, "InformationIcon"};
    controls::ControlArray<controls::CommandButton> btn{*this, "btn", {1, 2, 3, 4}};
    controls::CheckBox chkLastTime{*this, "chkLastTime"};

    // Builds the dialog for the message and flags; `labelHeightAt` measures the wrapped message
    // in twips at a width (the screen font's measure when not given).
    frmMsgDialog(const QString& message, int flags, const QString& caption,
                 std::function<int(int width)> labelHeightAt = {});

    QString windowName() const override { return Name(); }
    QString caption() const override { return Caption(); }
    QString promptText() const override { return lblMessage.Caption(); }
    // Shows the dialog modally, centred over the active window (or the screen without one).
    int execOnScreen() override;

    const MsgDialogLayout& layout() const { return layout_; }
    // The pressed button's code (1 OK … 7 No), plus 128 when the box is ticked.
    int result() const;

    // The label's height in twips for a message wrapped at a width, in the screen font.
    static int MeasureLabel(const QString& message, int widthTwips);

private:
    MsgDialogLayout layout_;
};

} // namespace strovel

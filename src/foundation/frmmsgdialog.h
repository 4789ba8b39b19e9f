#pragma once

#include <QString>

#include "foundation/msgdialog_layout.h"
#include "platform/prompts.h"

namespace strovel {

// The message dialog window: its caption, message, buttons btn(1) to btn(3), the check box
// chkLastTime and its tag (the number of the pressed button). Shown through the prompt service.
class frmMsgDialog : public ModalWindow {
public:
    // Builds the dialog for the message and flags; `labelHeightAt` measures the wrapped message
    // (the screen font's measure when not given).
    frmMsgDialog(const QString& message, int flags, const QString& caption,
                 std::function<int(int width)> labelHeightAt = {});

    QString windowName() const override { return QStringLiteral("frmMsgDialog"); }
    QString caption() const override { return caption_; }
    QString promptText() const override { return message_; }
    int execOnScreen() override;

    const QString& message() const { return message_; }
    const MsgDialogLayout& layout() const { return layout_; }
    // The shown buttons' captions, btn(1) onwards.
    const QStringList& buttons() const { return layout_.captions; }
    // The button that Enter presses (1 to 3), or 0 when none.
    int defaultButton() const;
    // The user ticks or clears "Don't show this message again" (only when it is shown).
    void setDontShowAgain(bool ticked);
    bool dontShowAgain() const { return checked_; }
    // A button is pressed (1 to 3): its number goes into the tag and the dialog ends.
    void btn_Click(int index);
    // Enter: presses the default button when there is one.
    void pressEnter();
    // The result: the pressed button's code, plus 128 when the box is ticked.
    int result() const;
    const QString& tag() const { return tag_; }

    // The label's height in twips for a message wrapped at a width, in the screen font.
    static int MeasureLabel(const QString& message, int widthTwips);

private:
    QString message_;
    QString caption_;
    MsgDialogLayout layout_;
    QString tag_ = QStringLiteral("0");
    bool checked_ = false;
};

} // namespace strovel

// The message dialog on the screen, worked with the keyboard only: it opens with the focus on its default button,
// Tab, Shift+Tab and the arrow keys move the focus among its buttons, and Enter (the main one or the keypad's)
// presses the button that has the focus; with the focus on the check box it presses the default button.
#include "foundation/log_fixture.h"
#include "foundation/msgdialog.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace strovel;
using namespace strovel::test;

namespace {

using MsgDialogKeysTest = LogTest;

struct KeyCase {
    const char* what;
    int flags;
    // The button that has the focus as the dialog opens.
    const char* opensOn;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> moves;
    Qt::Key enter;
    int code;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

} // namespace

TEST_F(MsgDialogKeysTest, EnterPressesTheButtonThatHasTheFocus) {
    OnScreen screen;
    const KeyCase cases[] = {
        {"Yes/No, Enter at once: Yes", 4, "btn_1", {}, Qt::Key_Return, 6},
        {"Yes/No, Tab to No", 4, "btn_1", {{Qt::Key_Tab, kNone}}, Qt::Key_Return, 7},
        {"Yes/No, Shift+Tab to No", 4, "btn_1", {{Qt::Key_Backtab, kShift}}, Qt::Key_Return, 7},
        {"Yes/No, Right to No, keypad Enter", 4, "btn_1", {{Qt::Key_Right, kNone}}, Qt::Key_Enter, 7},
        {"Yes/No default No, Enter at once: No", 4 + 256, "btn_2", {}, Qt::Key_Return, 7},
        {"Yes/No default No, Shift+Tab to Yes", 4 + 256, "btn_2", {{Qt::Key_Backtab, kShift}}, Qt::Key_Return, 6},
        {"Yes/No default No, Left to Yes", 4 + 256, "btn_2", {{Qt::Key_Left, kNone}}, Qt::Key_Return, 6},
        {"Yes/No/Cancel, Tab Tab to Cancel", 3, "btn_1", {{Qt::Key_Tab, kNone}, {Qt::Key_Tab, kNone}}, Qt::Key_Return,
         2},
        {"Yes/No/Cancel, Shift+Tab to Cancel", 3, "btn_1", {{Qt::Key_Backtab, kShift}}, Qt::Key_Return, 2},
        {"OK/Cancel, Down to Cancel", 1, "btn_1", {{Qt::Key_Down, kNone}}, Qt::Key_Return, 2},
        {"OK/Cancel default Cancel, Up to OK", 1 + 256, "btn_2", {{Qt::Key_Up, kNone}}, Qt::Key_Enter, 1},
        {"Yes/No and the check box, Tab Tab to the check box: the default", 4 + 128, "btn_1",
         {{Qt::Key_Tab, kNone}, {Qt::Key_Tab, kNone}}, Qt::Key_Return, 6},
        {"no default button, Tab to No", 4 + 768, "btn_1", {{Qt::Key_Tab, kNone}}, Qt::Key_Return, 7},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts script;
        QString opened, pressed;
        script.answerWindow("frmMsgDialog", [&](ModalWindow& window) {
            return DriveModal(window, [&](WindowDriver& w) {
                opened = w.focused();
                for (const auto& [key, modifiers] : c.moves)
                    w.key(key, modifiers);
                pressed = w.focused();
                w.key(c.enter);
            });
        });
        EXPECT_EQ(MsgDialog("Sure?", c.flags, "Keys"), c.code) << "focus on " << pressed.toStdString();
        EXPECT_EQ(opened, c.opensOn);
    }
}

#pragma once

#include <QString>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/frmmsgdialog.h"
#include "foundation/msgdialog_layout.h"
#include "platform/prompts.h"

namespace strovel::test {

// Answers the program's message dialog by pressing the button that gives `result` (vbOK … vbNo).
inline std::function<int(ModalWindow&)> Answer(int result) {
    return [result](ModalWindow& window) {
        auto& dialog = static_cast<frmMsgDialog&>(window);
        for (int i : dialog.btn.Indexes()) {
            if (dialog.btn(i).Visible() && MsgButtonCode(dialog.btn(i).Caption()) == result) {
                EXPECT_TRUE(dialog.btn(i).UserClick());
                return 0;
            }
        }
        ADD_FAILURE() << "no button for result " << result << " in: " << dialog.promptText().toStdString();
        return 0;
    };
}

} // namespace strovel::test

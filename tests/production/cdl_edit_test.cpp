#include "events/event_hooks.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "production/frmcdledit.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace strovel::test {
namespace {

// The event colour-decision editor over an event editor whose labels hold an event's values;
// reached through the editor's "Edit ASC Info" button.
class CDLEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEventLogHooks.showCDLEdit = ShowCDLEdit;
        const char* values[] = {"1.0", "1.0", "1.0", "-0.1", "0", "0.1", "1", "1", "1", "0.9"};
        for (int i = 0; i < 10; ++i)
            editor.CDLLabels()[size_t(i)]->SetCaption(values[i]);
    }
    void TearDown() override { gEventLogHooks.showCDLEdit = nullptr; }

    QString Labels() {
        QStringList texts;
        for (controls::Label* l : editor.CDLLabels())
            texts << l->Caption();
        return texts.join(' ');
    }
    // Opens the dialog from the event editor and works it.
    void Edit(std::function<void(frmCDLEdit&)> act) {
        prompts.answerWindow("frmCDLEdit", [act](ModalWindow& window) {
            auto* d = dynamic_cast<frmCDLEdit*>(controls::FormOfModalWindow(window));
            EXPECT_NE(d, nullptr);
            if (d) act(*d);
            return 0;
        });
        gEventLogHooks.showCDLEdit(editor);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    static void Type(controls::TextBox& box, const QString& keys) {
        box.SetFocus();
        for (QChar c : keys)
            box.UserType(int16_t(c.unicode()));
    }

    ScriptedPrompts prompts;
    frmEvents log;
    frmEventDetail editor{log};
};

TEST_F(CDLEditTest, ChecksWhileTypingAndOKCopiesTheTextsUnchanged) {
    Edit([this](frmCDLEdit& d) {
        EXPECT_EQ(d.Caption(), "Edit ASC Colour Decisions");
        EXPECT_EQ(d.txtField(4).Text(), "-0.1");
        EXPECT_EQ(d.txtField(4).Tag(), "Offset (R)");
        Type(d.txtField(4), "-9999.9");
        Type(d.txtField(1), "9999.9");
        // 9999.91 is past the largest value; "-." is no number; "-" is no key of a slope.
        prompts.answerMsgDialog("OK", "Out of range value");
        Type(d.txtField(5), "9999.91");
        EXPECT_EQ(d.txtField(5).Text(), "9999.91");
        prompts.answerMsgDialog("OK", "Value not a number");
        Type(d.txtField(6), "-.");
        Type(d.txtField(2), "-");
        EXPECT_EQ(d.txtField(2).Text(), "1.0");
        Type(d.txtField(3), ".");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    EXPECT_EQ(Labels(), "9999.9 1.0 . -9999.9 9999.91 -. 1 1 1 0.9");
}

// A value typed into each box over a long value, each box entered with Tab, replaces the value whole.
TEST_F(CDLEditTest, AKeyTypedOverALongValueReplacesItWhole) {
    const char* values[] = {"0.333333", "0.333333", "1234.568", "-0.123457", "0.0000025",
                            "-1234.567", "0.333333", "9.654321", "1234.568", "0.333333"};
    for (int i = 0; i < 10; ++i)
        editor.CDLLabels()[size_t(i)]->SetCaption(values[i]);
    OnScreen screen;
    prompts.answerWindow("frmCDLEdit", [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& w) {
            // Into the first box by Tab, from the control before it.
            w.click("txtField_1").backTab().tab();
            for (int i = 1; i <= 10; ++i) {
                EXPECT_EQ(w.focused(), QStringLiteral("txtField_%1").arg(i));
                // One key replaces the value; the box takes as many characters as its column.
                w.type("2.333333").tab();
            }
            w.click("btnOK");
        });
    });
    gEventLogHooks.showCDLEdit(editor);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(Labels(), QStringList(10, "2.333333").join(' '));
}

TEST_F(CDLEditTest, CancelAndTheCloseBoxChangeNothing) {
    const QString before = Labels();
    Edit([](frmCDLEdit& d) {
        Type(d.txtField(10), "2");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    Edit([](frmCDLEdit& d) {
        Type(d.txtField(10), "3");
        EXPECT_TRUE(d.UserClose());
    });
    Edit([](frmCDLEdit& d) {
        Type(d.txtField(10), "4");
        EXPECT_TRUE(d.PressEscape());
    });
    EXPECT_EQ(Labels(), before);
}

TEST_F(CDLEditTest, StoredTextsThatFailAreReportedOnOpening) {
    editor.lblRedPower.SetCaption("x1");
    editor.lblSaturation.SetCaption("10000");
    prompts.answerMsgDialog("OK", "Value not a number");
    prompts.answerMsgDialog("OK", "CDL Form (525) Out of range error");
    Edit([](frmCDLEdit& d) {
        EXPECT_EQ(d.txtField(7).Text(), "x1");
        EXPECT_TRUE(d.PressEnter());
    });
    EXPECT_EQ(editor.lblSaturation.Caption(), "10000");
}

} // namespace
} // namespace strovel::test

/*
 * Checks how message flags, file filters and default extensions become buttons, Qt filters and
 * suffixes, and how a scripted responder takes the place of the screen. While a ScriptedPrompts
 * lives, Prompts() returns it, so calls through the common entry get the queued answers in order
 * and are recorded. When it goes out of scope, the QtPrompts responder is back. A prompt out of
 * turn or an answer left over becomes a test failure instead of a wait for an operator.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::PromptKind;
using test::ScriptedPrompts;

namespace {

class FakeWindow : public ModalWindow {
public:
    QString windowName() const override { return "frmFake"; }
    QString caption() const override { return "Fake"; }
    QString promptText() const override { return "Pick one"; }
    int execOnScreen() override {
        ADD_FAILURE() << "shown on screen";
        return -1;
    }
    // Set by the scripted answer, which proves that the answer was handed this very window.
    int ticked = 0;
};

} // namespace

TEST(Prompts, FlagsGiveButtonsAndCancelResult) {
    EXPECT_EQ(MessageButtons(vbOKOnly | vbExclamation), QList<int>({vbOK}));
    EXPECT_EQ(MessageButtons(vbYesNoCancel | vbDefaultButton2), QList<int>({vbYes, vbNo, vbCancel}));
    EXPECT_EQ(MessageButtons(vbAbortRetryIgnore), QList<int>({vbAbort, vbRetry, vbIgnore}));
    EXPECT_EQ(MessageButtons(vbRetryCancel | 128), QList<int>({vbRetry, vbCancel}));
    // Cancelling gives Cancel where that button exists, No for a Yes/No box, and OK where it is
    // the only button.
    EXPECT_EQ(MessageCancelResult(vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(MessageCancelResult(vbOKCancel), vbCancel);
    EXPECT_EQ(MessageCancelResult(vbOKOnly), vbOK);
}

TEST(Prompts, FileFilterBecomesQtNameFilters) {
    // A pattern already in the label is not doubled, a missing space before it is supplied, and
    // the closing bar adds no empty filter.
    EXPECT_EQ(QtFileFilter("All Files (*.*)|*.*|Text Files(*.txt)|*.txt|"), "All Files (*.*);;Text Files (*.txt)");
    EXPECT_EQ(QtFileFilter("Projects|*.tsn;*.dly"), "Projects (*.tsn *.dly)");
}

// A name typed without an extension gets the default one, else the selected filter's plain "*.ext".
TEST(Prompts, SaveSuffixFromTheDefaultOrTheSelectedFilter) {
    struct Case {
        const char* filter;
        // Counts from 1; an index past the last filter, such as 3 of 2, gives no suffix.
        int index;
        // Goes before the filter and holds for opening too; a leading "*." is dropped, so "*.txt"
        // gives "txt".
        const char* defaultExt;
        bool save;
        const char* suffix;
    };
    const Case cases[] = {
        {"Tessan Project (*.tsn)|*.tsn|All Files (*.*)|*.*", 1, "", true, "tsn"},
        {"Tessan Project (*.tsn)|*.tsn|All Files (*.*)|*.*", 2, "", true, ""},
        {"Tessan Project (*.tsn)|*.tsn|All Files (*.*)|*.*", 1, "", false, ""},
        {"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|", 1, "*.txt", false, "txt"},
        {"Projects|*.tsn;*.dly", 1, "", true, ""},
        {"Default", 1, "", true, ""},
        {"Tessan Daily File (*.dly)|*.dly|All Files (*.*)|*.*", 3, "", true, ""},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.filter = c.filter;
        request.filterIndex = c.index;
        request.defaultExt = c.defaultExt;
        request.save = c.save;
        EXPECT_EQ(SaveSuffix(request), c.suffix) << c.filter << " " << c.index;
    }
}

TEST(Prompts, ScriptedResponderAnswersInOrderAndRecords) {
    EXPECT_NE(dynamic_cast<QtPrompts*>(&Prompts()), nullptr);
    {
        ScriptedPrompts script;
        EXPECT_EQ(&Prompts(), &script);
        script.answerMessage(vbYes, "overwrite")
            .answerInput("typed")
            .answerFile("/tmp/x.txt")
            .answerFolder("/tmp")
            .answerWindow("frmFake", [](ModalWindow& w) {
                // The cast holds because the only window shown in this test is a FakeWindow.
                static_cast<FakeWindow&>(w).ticked = 1;
                return 6;
            });
        EXPECT_EQ(Prompts().messageBox("Do you wish to overwrite it?", vbYesNo | vbExclamation, "Confirmation"), vbYes);
        EXPECT_EQ(Prompts().inputBox("Name?", "Input", ""), "typed");
        EXPECT_EQ(Prompts().fileDialog({false, "Open", "All Files (*.*)|*.*|", 1, "", "", "", 0}), "/tmp/x.txt");
        EXPECT_EQ(Prompts().folderDialog("Folder", "/"), "/tmp");
        FakeWindow window;
        EXPECT_EQ(Prompts().showModal(window), 6);
        EXPECT_EQ(window.ticked, 1);
        ASSERT_EQ(script.asked().size(), 5u);
        EXPECT_EQ(script.asked()[0].kind, PromptKind::Message);
        EXPECT_EQ(script.asked()[0].title, "Confirmation");
        EXPECT_EQ(script.asked()[0].flags, vbYesNo | vbExclamation);
        EXPECT_EQ(script.asked()[4].name, "frmFake");
        EXPECT_EQ(script.asked()[4].text, "Pick one");
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_NE(dynamic_cast<QtPrompts*>(&Prompts()), nullptr);
}

TEST(Prompts, UnexpectedPromptFailsInsteadOfBlocking) {
    int result = 0;
    // The script lives inside the checked statement, so that a failure raised as it is destroyed
    // is caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts script;
            result = Prompts().messageBox("Surprise", vbYesNo, "Warning");
        },
        "unexpected message box");
    EXPECT_EQ(result, vbNo);

    // The macro accepts exactly one failure. The window meets a queued input answer and fails; the
    // inputBox call then uses up that answer, so none is left over to raise a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts script;
            script.answerInput("x");
            FakeWindow window;
            result = Prompts().showModal(window);
            script.inputBox("", "", "");
        },
        "expected input box");
    // The result held vbNo from the step before, so 0 shows that the refused window did return.
    EXPECT_EQ(result, 0);

    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts script;
            script.answerFile("/x");
        },
        "never asked for");
}

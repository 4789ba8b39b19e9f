/*
 * Stands in for the program's dialogs in a test: the answer methods queue steps on script_, and
 * the prompt methods take them off the front as the program asks. A prompt is first recorded in
 * asked_, then next() compares it with the front step and either hands that step over or fails the
 * test, after which the caller gets a cancelling value. Window steps carry a function that works
 * the window's controls, and showModal returns what that function returns.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include "foundation/frmmsgdialog.h"
#include "platform/controls/view.h"

namespace strovel::test {

QString PromptKindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Message:
        return QStringLiteral("message box");
    case PromptKind::Input:
        return QStringLiteral("input box");
    case PromptKind::File:
        return QStringLiteral("file dialog");
    case PromptKind::Folder:
        return QStringLiteral("folder browser");
    case PromptKind::Color:
        return QStringLiteral("colour picker");
    default:
        return QStringLiteral("window");
    }
}

// InstallPrompts hands back the service that was in use, so scripts can nest; they must be
// destroyed in reverse order for the right one to return.
ScriptedPrompts::ScriptedPrompts() : previous_(InstallPrompts(this)) {}

// A step that next() refused to hand over is still queued, so it is reported here as well unless a
// later prompt took it.
ScriptedPrompts::~ScriptedPrompts() {
    InstallPrompts(previous_);
    for (const Step& step : script_)
        ADD_FAILURE() << "scripted answer never asked for: " << PromptKindName(step.kind).toStdString() << ' '
                      << step.name.toStdString();
}

ScriptedPrompts& ScriptedPrompts::answerMessage(int result, const QString& textContains) {
    script_.push_back({PromptKind::Message, result, textContains, QString(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerInput(const QString& text) {
    script_.push_back({PromptKind::Input, 0, text, QString(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerFile(const QString& path) {
    script_.push_back({PromptKind::File, 0, path, QString(), {}});
    return *this;
}

// The colour shares the int result field: 0x00FFFFFF (16777215) fits, and -1 stays negative, which
// colorDialog takes as Cancel and answers with the starting colour.
ScriptedPrompts& ScriptedPrompts::answerColor(int64_t color) {
    script_.push_back({PromptKind::Color, static_cast<int>(color), QString(), QString(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerFolder(const QString& path) {
    script_.push_back({PromptKind::Folder, 0, path, QString(), {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerWindow(const QString& name, std::function<int(ModalWindow&)> act) {
    script_.push_back({PromptKind::Window, 0, QString(), name, std::move(act)});
    return *this;
}

// Calls opened() itself, as showModal leaves that to the script when a QtWindowHost is current.
ScriptedPrompts& ScriptedPrompts::answerWindow(const QString& name, int result) {
    return answerWindow(name, [result](ModalWindow& window) {
        window.opened();
        return result;
    });
}

ScriptedPrompts& ScriptedPrompts::answerMsgDialog(const QString& caption, const QString& textContains,
                                                  bool tickDontShowAgain, std::function<void()> meanwhile) {
    return answerWindow("frmMsgDialog", [caption, textContains, tickDontShowAgain, meanwhile](ModalWindow& window) {
        if (meanwhile) meanwhile();
        return PressMsgDialogButton(window, caption, textContains, tickDontShowAgain);
    });
}

// A window of another type gives 0. The other checks record a failure and carry on, so the
// dialog's own result is returned even when no button was pressed.
int PressMsgDialogButton(ModalWindow& window, const QString& caption, const QString& textContains,
                         bool tickDontShowAgain) {
    auto* dialog = dynamic_cast<frmMsgDialog*>(&window);
    if (!dialog) {
        ADD_FAILURE() << "not the message dialog";
        return 0;
    }
    if (!textContains.isEmpty()) {
        EXPECT_TRUE(dialog->lblMessage.Caption().contains(textContains))
            << "message: " << dialog->lblMessage.Caption().toStdString();
    }
    if (tickDontShowAgain) {
        EXPECT_TRUE(dialog->chkLastTime.UserClick()) << "the dialog shows no \"Don't show again\" box";
    }
    bool pressed = false;
    // The callback cannot end the loop, so the flag keeps a second button with the same caption
    // from being clicked. A click that returns false leaves the flag down, and the next match is
    // tried.
    dialog->btn.ForEach([&](controls::CommandButton& button) {
        if (!pressed && button.Visible() && button.Caption() == caption)
            pressed = button.UserClick();
    });
    EXPECT_TRUE(pressed) << "no button \"" << caption.toStdString() << "\" in: "
                         << dialog->lblMessage.Caption().toStdString();
    return dialog->result();
}

// The caller must have pushed its record on asked_ first, as back() supplies the title and text of
// the failure messages. A refused prompt leaves the script as it was: with Input then Message
// queued, an early message box fails and Input is still the step expected next.
bool ScriptedPrompts::next(PromptKind kind, const QString& name, Step& step) {
    const AskedPrompt& asked = asked_.back();
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << PromptKindName(kind).toStdString() << " \"" << asked.title.toStdString()
                      << "\": " << asked.text.toStdString();
        return false;
    }
    if (script_.front().kind != kind || (kind == PromptKind::Window && script_.front().name != name)) {
        ADD_FAILURE() << "expected " << PromptKindName(script_.front().kind).toStdString() << ' '
                      << script_.front().name.toStdString() << " but got " << PromptKindName(kind).toStdString()
                      << ' ' << name.toStdString() << " \"" << asked.title.toStdString()
                      << "\": " << asked.text.toStdString();
        return false;
    }
    step = std::move(script_.front());
    script_.pop_front();
    return true;
}

int ScriptedPrompts::messageBox(const QString& text, int flags, const QString& title) {
    asked_.push_back({PromptKind::Message, title, text, flags, QString()});
    Step step;
    if (!next(PromptKind::Message, QString(), step))
        return MessageCancelResult(flags);
    // A text that does not match fails the test, but the scripted result is still given, so the
    // program goes on along the path the test chose.
    if (!step.text.isEmpty()) {
        EXPECT_TRUE(text.contains(step.text)) << "message box text: " << text.toStdString();
    }
    return step.result;
}

// The default text is ignored: an empty scripted answer comes back empty, not as the default.
QString ScriptedPrompts::inputBox(const QString& prompt, const QString& title, const QString&) {
    asked_.push_back({PromptKind::Input, title, prompt, 0, QString()});
    Step step;
    return next(PromptKind::Input, QString(), step) ? step.text : QString();
}

QString ScriptedPrompts::fileDialog(const FileDialogRequest& request) {
    asked_.push_back({PromptKind::File, request.title, request.filter, request.flags, QString(), request});
    Step step;
    return next(PromptKind::File, QString(), step) ? step.text : QString();
}

QString ScriptedPrompts::folderDialog(const QString& title, const QString& initialDir) {
    asked_.push_back({PromptKind::Folder, title, initialDir, 0, QString()});
    Step step;
    return next(PromptKind::Folder, QString(), step) ? step.text : QString();
}

uint32_t ScriptedPrompts::colorDialog(uint32_t startColor, const QString& title) {
    asked_.push_back({PromptKind::Color, title, QString::number(startColor), 0, QString()});
    Step step;
    if (!next(PromptKind::Color, QString(), step) || step.result < 0) return startColor;
    return static_cast<uint32_t>(step.result);
}

int ScriptedPrompts::showModal(ModalWindow& window) {
    asked_.push_back({PromptKind::Window, window.caption(), window.promptText(), 0, window.windowName()});
    Step step;
    if (!next(PromptKind::Window, window.windowName(), step))
        return 0;
    // Without a screen the window is up once the script takes it; on screen it is up once drawn
    // (DriveModal) or once the script takes its form (FormOfModalWindow).
    if (!dynamic_cast<controls::QtWindowHost*>(controls::CurrentWindowHost())) window.opened();
    // next() has already taken this step off the script, so a prompt raised while act works the
    // window gets the step queued after it.
    return step.act(window);
}

} // namespace strovel::test

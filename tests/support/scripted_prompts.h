#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/prompts.h"

namespace strovel::test {

enum class PromptKind { Message, Input, File, Folder, Window, Color };

// What the program asked: the kind, the title (caption), the text and, for message boxes,
// the flags; for windows the text field holds the window's own text and `name` its class.
struct AskedPrompt {
    PromptKind kind;
    QString title;
    QString text;
    int flags = 0;
    QString name;
    // For file dialogs: the whole request (start folder, file name, default extension).
    FileDialogRequest fileRequest = {};
};

// Answers the program's prompts in order from a script and records what was asked. A prompt
// that is not the next one scripted fails the test and gets the cancelling answer, so no test
// blocks on a dialog; scripted answers left unused when it goes fail the test too.
// Installs itself on construction and restores the previous service on destruction.
class ScriptedPrompts : public PromptService {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // The next prompt is a message box answered with `result`; when `textContains` is given
    // the box's text must contain it.
    ScriptedPrompts& answerMessage(int result, const QString& textContains = QString());
    // The next prompt is an input box answered with `text` (empty: Cancel).
    ScriptedPrompts& answerInput(const QString& text);
    // The next prompt is a file dialog answered with `path` (empty: Cancel).
    ScriptedPrompts& answerFile(const QString& path);
    // The next prompt is a folder browser answered with `path` (empty: Cancel).
    ScriptedPrompts& answerFolder(const QString& path);
    // The next prompt is the colour picker answered with a colour (0x00BBGGRR); -1: Cancel.
    ScriptedPrompts& answerColor(int64_t color);
    // The next prompt is the program's window `name`; `act` works its controls and returns
    // the window's result.
    ScriptedPrompts& answerWindow(const QString& name, std::function<int(ModalWindow&)> act);
    ScriptedPrompts& answerWindow(const QString& name, int result);
    // The next prompt is the program's message dialog (frmMsgDialog): presses the shown button
    // with this caption ("OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"), ticking
    // "Don't show this message again" first when asked; when `textContains` is given the
    // message must contain it. `meanwhile` runs while the dialog is open, before the press.
    ScriptedPrompts& answerMsgDialog(const QString& caption, const QString& textContains = QString(),
                                     bool tickDontShowAgain = false, std::function<void()> meanwhile = {});

    const std::vector<AskedPrompt>& asked() const { return asked_; }
    size_t unanswered() const { return script_.size(); }

    int messageBox(const QString& text, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(const FileDialogRequest& request) override;
    QString folderDialog(const QString& title, const QString& initialDir) override;
    int showModal(ModalWindow& window) override;
    uint32_t colorDialog(uint32_t startColor, const QString& title) override;

private:
    struct Step {
        PromptKind kind;
        int result = 0;
        QString text;
        QString name;
        std::function<int(ModalWindow&)> act;
    };
    // Takes the next step when it is of the expected kind (and window name), else fails the test.
    bool next(PromptKind kind, const QString& name, Step& step);

    std::deque<Step> script_;
    std::vector<AskedPrompt> asked_;
    PromptService* previous_;
};

// Installed over the prompt service in use for its life (or until it steps aside), passing every prompt on to that
// service; a subclass answers the prompts it takes itself.
class PromptsPassedOn : public PromptService {
public:
    PromptsPassedOn() : next_(InstallPrompts(this)) {}
    ~PromptsPassedOn() override { StepAside(); }
    PromptsPassedOn(const PromptsPassedOn&) = delete;
    PromptsPassedOn& operator=(const PromptsPassedOn&) = delete;

    int messageBox(const QString& text, int flags, const QString& title) override {
        return next_->messageBox(text, flags, title);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        return next_->inputBox(prompt, title, defaultText);
    }
    QString fileDialog(const FileDialogRequest& request) override { return next_->fileDialog(request); }
    QString folderDialog(const QString& title, const QString& initialDir) override {
        return next_->folderDialog(title, initialDir);
    }
    int showModal(ModalWindow& window) override { return next_->showModal(window); }
    uint32_t colorDialog(uint32_t startColor, const QString& title) override {
        return next_->colorDialog(startColor, title);
    }

protected:
    // Puts the service it was installed over back in use.
    void StepAside() {
        if (!aside_) InstallPrompts(next_);
        aside_ = true;
    }

private:
    PromptService* next_;
    bool aside_ = false;
};

QString PromptKindName(PromptKind kind);

// Presses a button of the program's message dialog as answerMsgDialog does (for a script that looks at
// more than the dialog first).
int PressMsgDialogButton(ModalWindow& window, const QString& caption, const QString& textContains = QString(),
                         bool tickDontShowAgain = false);

} // namespace strovel::test

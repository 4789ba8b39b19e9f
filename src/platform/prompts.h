#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace strovel {

// Message box flags and results as the original platform numbered them.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The buttons of a message box's flags, as result codes in their order on screen.
QList<int> MessageButtons(int flags);
// The result of closing a box without choosing (Escape): Cancel where there is one, else
// the only or the last button.
int MessageCancelResult(int flags);

// Flags of the common file dialog that change what it does.
inline constexpr int cdlOFNOverwritePrompt = 0x2;
inline constexpr int cdlOFNPathMustExist = 0x800;
inline constexpr int cdlOFNFileMustExist = 0x1000;

struct FileDialogRequest {
    bool save = false;
    QString title;
    // "Description|pattern|Description|pattern|" as the original dialog took it.
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
    QString defaultExt;
    int flags = 0;
};

// A window of the program's own that is shown modally (the message dialog and the like).
// Showing it goes through the prompt service so that tests can answer it.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    // The window's class name ("MsgDialog").
    virtual QString windowName() const = 0;
    virtual QString caption() const = 0;
    // The main text shown, for the record of what was asked.
    virtual QString promptText() const { return QString(); }
    // Shows the window modally on screen and returns its result.
    virtual int execOnScreen() = 0;
    // The window is up for its user to answer: the on-screen run calls this once the window is drawn; a
    // service that answers without drawing it calls this before it answers.
    virtual void opened() {}
};

// Everything that waits for the user's answer goes through this service.
class PromptService {
public:
    virtual ~PromptService() = default;
    // A message box; returns vbOK … vbNo.
    virtual int messageBox(const QString& text, int flags, const QString& title) = 0;
    // An input box; returns the typed text, or the empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The common file dialog; returns the chosen path, or the empty text on Cancel.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // The folder browser; returns the chosen folder, or the empty text on Cancel.
    virtual QString folderDialog(const QString& title, const QString& initialDir) = 0;
    // One of the program's own modal windows; returns its result.
    virtual int showModal(ModalWindow& window) = 0;
    // The colour picker, starting from a colour (0x00BBGGRR); returns the chosen colour, or the
    // starting colour on Cancel.
    virtual uint32_t colorDialog(uint32_t startColor, const QString& title) = 0;
};

// The window a dialog opened now stands over and belongs to: the modal window on top (it alone takes the
// operator's input, so whatever opens now opens from it), else the active window; nullptr when there is none.
// The window system stacks the dialog above that window and keeps it there.
QWidget* WindowSpokenOver();

// The service in use: the on-screen one unless another is installed.
PromptService& Prompts();
// Installs a service (nullptr restores the on-screen one); returns the one it replaces.
PromptService* InstallPrompts(PromptService* service);

// The on-screen service over Qt's dialogs.
class QtPrompts : public PromptService {
public:
    int messageBox(const QString& text, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(const FileDialogRequest& request) override;
    QString folderDialog(const QString& title, const QString& initialDir) override;
    int showModal(ModalWindow& window) override;
    uint32_t colorDialog(uint32_t startColor, const QString& title) override;
};

// The original dialog's filter text as a Qt name filter list ("Text Files (*.txt);;…").
QString QtFileFilter(const QString& filter);

// The extension a save dialog puts on a name typed without one: the request's default extension,
// else the selected filter entry's when it is one plain "*.ext" pattern (a project typed as "Pilot"
// becomes "Pilot.tsn", so that the project list shows it); "" otherwise.
QString SaveSuffix(const FileDialogRequest& request);

} // namespace strovel

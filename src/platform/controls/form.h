#pragma once

// The window model: a Form owns (registers) its controls, keeps the focus, and goes through
// Load, Show, Activate, Hide, QueryUnload and Unload as the original's windows did. A window
// class derives from Form and declares its controls as members.

#include "platform/controls/control.h"
#include "platform/prompts.h"

#include <map>
#include <vector>

namespace strovel::controls {

using strovel::ModalWindow;
class CommandButton;

enum class FormKind { Window, Dialog, MdiParent, MdiChild };

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;
// Why a form is being unloaded (QueryUnload's mode).
inline constexpr int vbFormControlMenu = 0;
inline constexpr int vbFormCode = 1;
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;
inline constexpr int vbFormMDIForm = 4;
inline constexpr int vbFormOwner = 5;

// The seam between the models and the screen. The program installs the Qt host (platform/controls/view.h).
// Without one, forms live as models only and a modal show raises an error instead of blocking.
// A modal show first goes to the prompt service (platform/prompts.h) as a ModalWindow named after the form,
// so a test answers it with ScriptedPrompts::answerWindow; the on-screen service runs it through the host.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // A form was shown modeless: make its window appear.
    virtual void ShowModeless(Form& form) = 0;
    // A form is shown modally on screen: return only once it is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;
    // A form was unloaded: drop its window.
    virtual void Closed(Form& form) { (void)form; }
    // A form shown modeless (again) comes to the front as the active window.
    virtual void BringForward(Form& form) { (void)form; }
};
void SetWindowHost(WindowHost* host);
WindowHost* CurrentWindowHost();

// A place in the grid that lays out a container whose children have no coordinates: one control, or
// several side by side, spanning `span` columns (the last cell of a row reaches the last column).
struct LayoutCell {
    LayoutCell(Control& control, int span = 1) : controls{&control}, span(span) {}
    LayoutCell(std::vector<Control*> controls, int span = 1) : controls(std::move(controls)), span(span) {}
    // The cell keeps its room while its controls are hidden, so that showing them moves nothing else.
    LayoutCell& KeepingRoom() {
        keepRoom = true;
        return *this;
    }
    std::vector<Control*> controls;
    int span = 1;
    bool keepRoom = false;
};
using LayoutRow = std::vector<LayoutCell>;

// The loaded forms, in the order they were loaded.
const std::vector<Form*>& LoadedForms();

// The form behind a modal window that the prompt service was asked to show (nullptr for other windows). A
// script that takes the form to work its controls has the window up for it: the show's first Activate runs
// then, if it has not yet (Form::ModalWindowUp).
Form* FormOfModalWindow(ModalWindow& window);

class Form : public Control {
public:
    explicit Form(const QString& name, FormKind kind = FormKind::Window);
    ~Form() override;

    FormKind formKind() const { return formKind_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value);
    int WindowState() const { return windowState_; }
    void SetWindowState(int value);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    // A message box of the program's own (the message dialog): no window the operator comes from or goes to, so
    // that closing it over a window is no new activation of that window.
    bool IsMessageBox() const { return messageBox_; }
    void SetMessageBox(bool value) { messageBox_ = value; }
    // The least width (twips) the user can size the window to; 0 for none.
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int twips) { Assign(minWidth_, twips); }

    bool Loaded() const { return loaded_; }
    // What the views of the form hold of it (see ControlGuard): true while the form shows, false from the moment it
    // starts to unload; it expires once the form has unloaded, and views made after that take the next one.
    std::weak_ptr<const bool> ViewToken() const { return viewToken_; }
    bool ShownModal() const { return modal_; }
    Form* Owner() const { return owner_; }

    // Loads the form once (its Load event); showing loads it too.
    void LoadForm();
    // Shows the form: modeless returns at once, vbModal returns when the form is hidden or unloaded (a form
    // still shown when the prompt service returns is hidden then).
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // Makes the form's window the active one: error 5 unless it is loaded, visible and enabled.
    void SetFocus();
    // Unloads the form: QueryUnload, then Unload; either may cancel, and then false is returned. An MDI parent
    // asks its loaded children (QueryUnload with vbFormMDIForm) after itself, then unloads them, then itself.
    bool UnloadForm(int unloadMode = vbFormCode);

    // What the user does to the window itself.
    bool UserClose() { return UnloadForm(vbFormControlMenu); }
    // The window became the active one: Activate, unless a modal show's first Activate still waits for it.
    void UserActivate();
    // A modal show's window is up for the user: drawn on screen (the host calls this), or reached by a
    // prompt service that answers without drawing. The show's first Activate runs now, so that a question
    // it asks shows over the window it is about; later calls do nothing.
    void ModalWindowUp();
    // The modal show's first Activate waits for its window to be up.
    bool ActivationDue() const { return activationDue_; }
    // A window that opens gives the focus to its first control in tab order that can take it, unless its Load or
    // Activate gave it to another.
    void FocusFirstControl();
    // A mouse button goes down or comes up, or the pointer moves, on the window outside its controls.
    void UserMouseDown(int button, int shift, double x, double y) { Fire(MouseDown, button, shift, x, y); }
    void UserMouseUp(int button, int shift, double x, double y) { Fire(MouseUp, button, shift, x, y); }
    void UserMouseMove(int button, int shift, double x, double y) { Fire(MouseMove, button, shift, x, y); }
    // Enter and Escape: press the default or the cancel button when it can be pressed.
    bool PressEnter();
    bool PressEscape();
    // The window was moved or sized on the screen (twips); Resize runs when the size changed.
    void UserPlaced(int left, int top, int width, int height);

    // The control that has the focus, or nullptr.
    Control* ActiveControl() const { return active_; }
    // A registered control by name and index (-1: not in an array), or nullptr.
    Control* Find(const QString& name, int index = -1) const;
    Control* FindByObjectName(const QString& objectName) const;
    const std::vector<Control*>& Controls() const { return controls_; }
    // The controls directly inside a container (nullptr: on the form itself), in registration order.
    std::vector<Control*> ChildrenOf(const Control* container) const;
    // The controls in tab order: by TabIndex, registration order among equal ones.
    std::vector<Control*> TabOrder() const;
    // Sets the tab order (TabIndex): the controls of `order` first, in that order, then the others in theirs. A
    // label stands before the control it names, so that its access key goes there.
    void SetTabOrder(const std::vector<Control*>& order);

    // The rows, top to bottom, of a container (nullptr: the form) whose children have no coordinates; a
    // tab strip's rows go to the page of their controls. Children named in no row follow, each in a row of
    // its own, a label sharing its row with the control after it.
    void SetLayoutRows(const Control* container, std::vector<LayoutRow> rows);
    const std::vector<LayoutRow>& LayoutRows(const Control* container) const;

    std::function<void()> Load;
    std::function<void()> Activate;
    std::function<void()> Deactivate;
    std::function<void()> Resize;
    std::function<void(bool& cancel, int unloadMode)> QueryUnload;
    std::function<void(bool& cancel)> Unload;
    // The mouse on the window itself (not on a control), the place relative to the window.
    MouseEvent MouseDown;
    MouseEvent MouseUp;
    MouseEvent MouseMove;

    // Runtime plumbing used by the controls.
    void Register(Control* control);
    void Unregister(Control* control);
    void MoveFocus(Control& target);
    // Form-level key preview: returns false when the form's KeyPress cancelled the key.
    bool PreviewKey(int16_t& keyAscii);
    // Form-level KeyDown preview: returns false when the form's KeyDown consumed the key.
    bool PreviewKeyDown(int16_t& keyCode, int16_t shift);
    void SetDefaultButton(CommandButton* button);
    void SetCancelButton(CommandButton* button);
    CommandButton* DefaultButton() const { return default_; }
    CommandButton* CancelButton() const { return cancel_; }

private:
    // The form is unloaded: it leaves the loaded forms and its window goes.
    void Discard();
    // The form starts to unload (its views answer empty from now on), or stays loaded after all.
    void Unloading(bool unloading) { *viewToken_ = !unloading; }

    FormKind formKind_;
    QString caption_;
    int windowState_ = vbNormal;
    bool keyPreview_ = false;
    bool messageBox_ = false;
    int minWidth_ = 0;
    bool loaded_ = false;
    bool modal_ = false;
    bool activationDue_ = false;
    Form* owner_ = nullptr;
    Control* active_ = nullptr;
    CommandButton* default_ = nullptr;
    CommandButton* cancel_ = nullptr;
    std::vector<Control*> controls_;
    std::map<const Control*, std::vector<LayoutRow>> layoutRows_;
    std::shared_ptr<bool> viewToken_ = std::make_shared<bool>(true);
};

} // namespace strovel::controls

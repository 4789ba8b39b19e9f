#pragma once

// Qt views of the control models. Every widget is bound both ways to its model: the model's changes show at
// once, and what the user does reaches the model as a user action (which raises the model's events). Each
// widget's objectName is its control's (`txtName`, `cmbSource_1`), so tests and windows find it by name.

#include "platform/controls/form.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QDialog;
class QKeyEvent;
class QMouseEvent;
class QIcon;
class QPixmap;
class QPushButton;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;

namespace strovel::controls {

// A control as a Qt object of its view holds it: a model, a painter, an event filter, a connection, anything Qt may
// still ask after the control or its window has gone (the accessibility bridge, an input method's query, a late paint,
// a queued event). It gives the control while the control lives and its window shows, and nothing from the moment the
// window starts to unload: the Qt object then answers empty (no rows, no columns, no text) and acts on nothing.
template <class T> class ControlGuard {
public:
    explicit ControlGuard(T& control)
        : control_(&control), life_(control.LifeToken()), shows_(control.form().ViewToken()) {}
    T* get() const {
        if (life_.expired()) return nullptr;
        const std::shared_ptr<const bool> shows = shows_.lock();
        return shows && *shows ? control_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* control_;
    std::weak_ptr<int> life_;
    std::weak_ptr<const bool> shows_;
};

// Builds and binds the widget of one control of any kind; nullptr for kinds without a widget of their own
// (Timer, the data control; menus and toolbars are built by FormView).
QWidget* CreateControlWidget(Control& control, QWidget* parent);

class CommandButton;
class TextBox;
// The text box's view: a one-line box, or a multi-line one.
QWidget* TextWidget(TextBox& box, QWidget* parent);
// A character an input method commits, under a control's per-character rules (`take` runs them on its code, which
// they may change, and tells whether it was taken): as committed where they take it, else, for a full-width or
// ideographic form (as Japanese and Chinese input methods commit digits, points and signs), as the plain character
// it stands for: U+FF01 to U+FF5E as ASCII's, the ideographic full stop as a point, the prolonged sound mark and the
// minus sign as a minus. The code taken, if any.
std::optional<int16_t> TakeCommitted(QChar c, const std::function<bool(int16_t&)>& take);
// A whole commit under a control's per-character rules (TakeCommitted): the characters taken, or nothing where one is
// refused.
QString RuledText(const QString& commit, const std::function<bool(int16_t&)>& take);
class ComboBox;
// What an input method does in an editable list's own box (`w` once editable): its commit meets the form's and the
// list's KeyPress as a whole; a preedit over the box's selected text that ends in nothing taken gives the text and
// its selection back.
void ComposeInList(ComboBox& combo, QComboBox* w);
// Whether the list's own box shows a preedit (or one opens or changes now): its edits are not the list's text then.
bool ComposingInList(const QComboBox* w);
// A control's alignment (0 left, 1 right, 2 centre) as Qt's horizontal alignment.
Qt::Alignment ToAlignment(int alignment);

class Grid;
// The data-bound grid's view: a QTableView over the grid's rows.
QWidget* CreateGridWidget(Grid& grid, QWidget* parent);

// Gives a command button's widget the default look when Enter would press it: when it has the focus, or when it is
// its window's default button and no command button of the window has the focus.
void ShowDefaultLook(const CommandButton& button, QPushButton* w);
// Keeps a widget in step with its model for the widget's lifetime; `refresh` runs now and after every change.
// Safe when either side goes first.
void BindRefresh(Control& control, QWidget* widget, std::function<void()> refresh);
// Ends the bindings of a widget and of everything inside it (a window about to be deleted later).
void UnbindWidgets(QWidget* top);
// Runs a user action on the model only while the model exists and its window shows (ControlGuard).
std::function<void()> WhileAlive(Control& control, std::function<void()> action);
// The same for a menu item's or toolbar button's command. These take no focus, so the cell edit open in the grid
// that has the focus is ended first (its value written), as a key that moves the focus ends it: the command reads
// the grid's record as the operator left it.
std::function<void()> AsCommand(Control& control, std::function<void()> action);
// Ends the cell edit open in the grid that has the focus, writing its value; nothing when none is open.
void EndGridEdit();
// Applies what all widgets share: enabled, visible, tool tip, colours and (when set) the place in twips.
void ApplyCommon(const Control& control, QWidget* widget);
// Lays out the widgets of a container's children that have no coordinates: on each page a grid of the
// rows the form names for the container (Form::SetLayoutRows), then of rows of their own.
void LayOutChildren(const Form& form, const Control* container, const std::vector<Control*>& children,
                    const std::map<Control*, QWidget*>& widgetOf);
// A picture the program draws itself, registered under a name that labels then show (Label::Picture);
// the painter runs once, on first use.
void RegisterPicture(const QString& name, std::function<QPixmap()> paint);
// The icon of a name: a registered picture; the message-box pictures "dialog-error", "dialog-question", "dialog-warning" and
// "dialog-information" from the style (always there), other names from the icon theme or as a file or
// resource path.
QIcon NamedIcon(const QString& name);
// A mouse event as the models take it: the button code (1 left, 2 right, 4 middle, 0 none), the shift state
// (1 Shift, 2 Ctrl, 4 Alt) and the place, in twips, of `at` (pixels in the receiving control).
struct MouseArgs {
    int button = 0;
    int shift = 0;
    double x = 0;
    double y = 0;
};
MouseArgs MouseArgsOf(const QMouseEvent& event, QPoint at);
// Acts on a control as its key does (its access key; Enter for the default button, Esc for the cancel button). As
// on the platform the focus moves to the control first, so the control left validates and runs LostFocus and a
// grid's pending cell edit ends; `act` then runs when the focus arrived (a refusal keeps it in the box left; a
// message the box left shows as it lets the focus go takes the press and gives the box the focus back), or whatever
// the focus did when `whateverTheFocus` is set.
void ActByKey(Control& control, QWidget* widget, const std::function<void()>& act, bool whateverTheFocus = false);
// Enter or Esc pressing the window's default or cancel button (ActByKey): when its click shows a message and leaves
// the window open with the focus on the button, the focus goes back to the control the key was typed in, as the key
// never moved it there (a failure told, the operator corrects what was typed).
void PressByWindowKey(CommandButton& button, QWidget* widget, bool whateverTheFocus);
// The property that marks a control's button whose access key acts through ActByKey (other buttons' keys press them
// at once, Application::notify).
inline constexpr char kActsByKey[] = "strovelActsByKey";
// Alt held with a character key (no Ctrl): a key that an access key or a menu takes, and that types nothing
// when none does.
bool IsAltCharacter(const QKeyEvent& key);
// The control a label's access key moves the focus to: the first after `control` in tab order that can take the
// focus, going round to the first; nullptr when none can.
Control* NextInTabOrder(const Form& form, const Control& control);
// A caption as shown: "&" marks the access letter and "&&" stands for "&".
QString PlainCaption(const QString& caption);
// A text that is data as shown: "&" as it stands, CR LF, LF and CR each break the line.
QString ShownLines(QString text);
// Twips to pixels and back.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// The window of a form with the widgets of all its controls: a QWidget, a QDialog (dialogs and modal
// shows) or a QMainWindow with a QMdiArea (MDI parent). Controls with a size (and lines) are placed by
// their twips; containers whose children have no size lay them out in rows (LayOutChildren).
class FormView {
public:
    explicit FormView(Form& form, bool asDialog = false, QWidget* parent = nullptr);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    Form& form() const { return form_; }
    QWidget* widget() const { return top_; }
    QDialog* dialog() const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // Gives up the window, which the caller then deletes.
    QWidget* ReleaseWidget();
    // A control's widget by its object name (nullptr when it has none).
    template <class W = QWidget> W* find(const QString& objectName) const {
        return top_ ? top_->findChild<W*>(objectName) : nullptr;
    }

private:
    void BuildChildren(const Control* container, QWidget* into);
    void ChainTabOrder();
    void BuildMenus();
    QWidget* PageOf(Control* tabStrip, int page);
    void BindForm();

    Form& form_;
    QPointer<QWidget> top_;
    QMdiArea* mdiArea_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<Control*, QWidget*> widgets_;
};

// The window of the form a widget lies in: the form's top widget inside a child window's frame, else the widget's
// window (a form's own, or one of Qt's dialogs); nullptr for none. A child window's frame itself lies in the main
// window, and a window shown over a child window is a window of its own.
const QWidget* FormWindowOf(const QWidget* widget);
// Makes a child window the active one in its area, restored when it was minimised.
void ActivateChildWindow(QMdiSubWindow* frame);
// Steps the shown child windows of an area down from its top-left corner, each at its own size.
void CascadeChildWindows(QMdiArea* area);

// The host the program installs: modeless forms get a window (MDI children inside the MDI parent's area),
// modal forms run as QDialog::exec().
class QtWindowHost : public WindowHost {
public:
    ~QtWindowHost() override;
    void ShowModeless(Form& form) override;
    void RunModal(Form& form) override;
    void Closed(Form& form) override;
    void BringForward(Form& form) override;
    // The view of a form that is shown, or nullptr.
    FormView* ViewOf(const Form& form) const;

private:
    QWidget* ModalParent(const Form& form) const;

    std::map<const Form*, std::unique_ptr<FormView>> views_;
};

} // namespace strovel::controls

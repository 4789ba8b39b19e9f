/*
 * Implements what all controls share: colours, errors, properties, the focus rule, key input and
 * change notification. A control enters its form's register when built and leaves it when
 * destroyed. Property setters go through Assign, which calls Changed only when the value differs,
 * and Changed runs the observers. Focus moves and keys must first pass CanFocus, and then go
 * through the form before the control's own events run.
 */
#include "platform/controls/control.h"

#include "platform/controls/button_controls.h"
#include "platform/controls/form.h"
#include "platform/error.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace strovel::controls {

QColor ToQColor(OleColor color) {
    // With the top bit set, the low byte selects a system colour, and an index not listed falls
    // back to the window colour. Otherwise red is the lowest byte, so 0x0000FF gives (255, 0, 0).
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFFu) {
        case 0x05:
            return palette.color(QPalette::Base);
        case 0x08:
            return palette.color(QPalette::Text);
        case 0x0F:
            return palette.color(QPalette::Button);
        case 0x11:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 0x12:
            return palette.color(QPalette::ButtonText);
        case 0x16:
            return palette.color(QPalette::Midlight);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void RaiseControlError(long number, const QString& source) {
    QString text;
    switch (number) {
    case errInvalidCall:
        text = "Invalid procedure call or argument";
        break;
    case errNoSuchElement:
        text = "Control array element '" + source + "' doesn't exist";
        break;
    case errAlreadyLoaded:
        text = "Object already loaded";
        break;
    case errInvalidValue:
        text = "Invalid property value";
        break;
    case errInvalidIndex:
        text = "Invalid property array index";
        break;
    case errTextReadOnly:
        text = "'Text' property is read-only";
        break;
    case errAlreadyShown:
        text = "Form already displayed; can't show modally";
        break;
    default:
        text = "Application-defined or object-defined error";
    }
    // Each case ends in this throw, so callers need no return after the call.
    throw StrovelError(number, text, source);
}

static OleColor DefaultForeColor(Kind kind) {
    switch (kind) {
    case Kind::CommandButton:
    case Kind::CheckBox:
    case Kind::OptionButton:
    case Kind::Frame:
    case Kind::Label:
        return vbButtonText;
    default:
        return vbWindowText;
    }
}

static OleColor DefaultBackColor(Kind kind) {
    switch (kind) {
    case Kind::TextBox:
    case Kind::MaskEdBox:
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::Grid:
        return vbWindowBackground;
    default:
        return vbButtonFace;
    }
}

Control::Control(Form& form, Kind kind, const QString& name, int index, Control* container)
    : form_(&form), kind_(kind), name_(name), index_(index), container_(container),
      foreColor_(DefaultForeColor(kind)), backColor_(DefaultBackColor(kind)) {
    // Only the Control part exists at this point, so a virtual call made during Register would
    // reach Control's version, not the derived one.
    if (kind != Kind::Form)
        form.Register(this);
}

Control::~Control() {
    if (kind_ != Kind::Form)
        form_->Unregister(this);
}

// Element 2 of an array "cmd" becomes "cmd_2"; an index of -1 gives the plain name.
QString Control::objectName() const { return index_ < 0 ? name_ : name_ + "_" + QString::number(index_); }

void Control::SetEnabled(bool value) { Assign(enabled_, value); }
void Control::SetVisible(bool value) { Assign(visible_, value); }
void Control::SetTag(const QString& value) { Assign(tag_, value); }
void Control::SetToolTipText(const QString& value) { Assign(toolTip_, value); }
void Control::SetTabIndex(int value) { Assign(tabIndex_, value); }
void Control::SetTabStop(bool value) { Assign(tabStop_, value); }
void Control::SetForeColor(OleColor value) { Assign(foreColor_, value); }
void Control::SetBackColor(OleColor value) { Assign(backColor_, value); }
void Control::SetLeft(int value) { Assign(left_, value); }
void Control::SetTop(int value) { Assign(top_, value); }
void Control::SetWidth(int value) {
    if (value < 0)
        RaiseControlError(errInvalidValue, objectName());
    Assign(width_, value);
}
void Control::SetHeight(int value) {
    if (value < 0)
        RaiseControlError(errInvalidValue, objectName());
    Assign(height_, value);
}

// A negative width or height, the default, keeps the present size instead of raising an error as
// the setters would. Each changed value notifies separately, so observers may see the move half
// done.
void Control::Move(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    if (width >= 0)
        SetWidth(width);
    if (height >= 0)
        SetHeight(height);
}

// Kinds that take the focus say so themselves.
bool Control::Focusable() const { return false; }

namespace {
// A control on a page of a tab control other than the one shown is not shown.
bool OnPageNotShown(const Control& c) {
    const Control* tabs = c.Container();
    // Looks at the direct container only; the kind test is what makes the cast valid.
    return tabs && tabs->kind() == Kind::TabStrip && static_cast<const TabStrip*>(tabs)->Tab() != c.TabPage();
}
} // namespace

bool Control::CanFocus() const {
    if (!Focusable() || !enabled_ || !visible_ || OnPageNotShown(*this))
        return false;
    // Each container is tested for its own page as well: a field in a frame on page 2 is refused
    // while the strip shows page 0.
    for (const Control* c = container_; c; c = c->container_)
        if (!c->enabled_ || !c->visible_ || OnPageNotShown(*c))
            return false;
    // A null container stands for the form, so the loop never reaches it and the form is asked
    // separately.
    return form_->Enabled();
}

void Control::SetFocus() {
    if (!CanFocus())
        RaiseControlError(errInvalidCall, objectName());
    form_->MoveFocus(*this);
}

void Control::Entered() { Fire(GotFocus); }

bool Control::UserKeyPress(int16_t& keyAscii) {
    // The form's preview is skipped when the control can't take keys. The key is passed by
    // reference, so the control's handler gets it as the form left it, and a 0 from that handler
    // makes the result false.
    if (!CanFocus() || !form_->PreviewKey(keyAscii))
        return false;
    Fire(KeyPress, keyAscii);
    return keyAscii != 0;
}

bool Control::UserKeyDown(int16_t& keyCode, int16_t shift) {
    // Same order as UserKeyPress, but the shift state is passed by value, so handlers can consume
    // or change only the key code.
    if (!CanFocus() || !form_->PreviewKeyDown(keyCode, shift))
        return false;
    Fire(KeyDown, keyCode, shift);
    return keyCode != 0;
}

int Control::Observe(std::function<void()> observer) {
    // Ids count up and are not reused, so an outdated id can't remove a later observer.
    const int id = nextObserver_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void Control::Unobserve(int id) { observers_.erase(id); }

void Control::Changed() {
    // Copy first: an observer may add or remove observers while it runs.
    const auto observers = observers_;
    // The lookup in the live map skips an observer removed by an earlier one in this round. One
    // added meanwhile is not in the copy and first runs at the next change.
    for (const auto& [id, observer] : observers)
        if (observers_.count(id))
            observer();
}

} // namespace strovel::controls

/*
 * Holds the state changes and events of the clickable controls. Setters called by code store
 * through Assign, which notifies the views, and fire Click only afterwards, so a handler finds the
 * new state in place. The User methods are the way in for a person's actions: they test whether
 * the control can act, return false when it can't, and otherwise go on to the setter or fire the
 * event themselves. Buttons that are the form's default or cancel button are also recorded in the
 * form, and the two records are kept in step here.
 */
#include "platform/controls/button_controls.h"

#include "platform/controls/form.h"

namespace strovel::controls {

// --- CheckBox ---

CheckBox::CheckBox(Form& form, const QString& name, int index, Control* container)
    : CaptionControl(form, Kind::CheckBox, name, index, container) {}

void CheckBox::SetValue(int value) {
    // RaiseControlError throws, so a bad value leaves value_ and the views untouched.
    if (value < vbUnchecked || value > vbGrayed)
        RaiseControlError(errInvalidValue, objectName());
    if (Assign(value_, value))
        Fire(Click);
}

bool CheckBox::UserClick() {
    if (!CanFocus()) {
        // Nothing changed in the model, but the notification makes views read it again, so one
        // that already shows the click can return to the real value.
        Changed();
        return false;
    }
    SetValue(value_ == vbUnchecked ? vbChecked : vbUnchecked);
    return true;
}

// --- OptionButton ---

OptionButton::OptionButton(Form& form, const QString& name, int index, Control* container)
    : CaptionControl(form, Kind::OptionButton, name, index, container) {}

void OptionButton::SetValue(bool value) {
    if (!value) {
        // Turning a button off leaves its siblings alone, so a group may end with none on.
        Assign(value_, false);
        return;
    }
    if (value_)
        return;
    // Siblings go off before this button goes on. Each Assign notifies observers, which may
    // briefly find no button on, but not the new one beside an old one.
    for (Control* other : form().ChildrenOf(Container()))
        if (other != this && other->kind() == Kind::OptionButton)
            static_cast<OptionButton*>(other)->Assign(static_cast<OptionButton*>(other)->value_, false);
    Assign(value_, true);
    Fire(Click);
}

bool OptionButton::UserClick() {
    if (!CanFocus()) {
        Changed();
        return false;
    }
    SetValue(true);
    return true;
}

// --- CommandButton ---

CommandButton::CommandButton(Form& form, const QString& name, int index, Control* container)
    : CaptionControl(form, Kind::CommandButton, name, index, container) {}

CommandButton::~CommandButton() {
    // The form keeps plain pointers to these buttons, so they are withdrawn before the button is
    // gone.
    if (form().DefaultButton() == this)
        form().SetDefaultButton(nullptr);
    if (form().CancelButton() == this)
        form().SetCancelButton(nullptr);
}

void CommandButton::SetDefault(bool value) {
    if (!Assign(default_, value))
        return;
    if (value)
        form().SetDefaultButton(this);
    else if (form().DefaultButton() == this)
        form().SetDefaultButton(nullptr);
}

void CommandButton::SetCancel(bool value) {
    if (!Assign(cancel_, value))
        return;
    if (value)
        form().SetCancelButton(this);
    else if (form().CancelButton() == this)
        form().SetCancelButton(nullptr);
}

// Stores nothing: each true fires Click again, and CanFocus is not asked, unlike in UserClick.
void CommandButton::SetValue(bool value) {
    if (value)
        Fire(Click);
}

bool CommandButton::UserClick() {
    if (!CanFocus())
        return false;
    Fire(Click);
    return true;
}

bool CommandButton::UserMouseDown(int button, int shift, double x, double y) {
    if (!CanFocus())
        return false;
    // The focus moves before MouseDown fires, so the old control's focus events come ahead of it.
    if (form().ActiveControl() != this)
        SetFocus();
    Fire(MouseDown, button, shift, x, y);
    return true;
}

bool CommandButton::UserMouseUp(int button, int shift, double x, double y) {
    if (!CanFocus())
        return false;
    Fire(MouseUp, button, shift, x, y);
    return true;
}

bool CommandButton::UserMouseMove(int button, int shift, double x, double y) {
    if (!CanFocus())
        return false;
    Fire(MouseMove, button, shift, x, y);
    return true;
}

// --- Frame ---

Frame::Frame(Form& form, const QString& name, int index, Control* container)
    : CaptionControl(form, Kind::Frame, name, index, container) {}

// --- TabStrip ---

TabStrip::TabStrip(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::TabStrip, name, index, container) {
    pages_.resize(3); // the designer's three pages
}

void TabStrip::CheckPage(int page) const {
    if (page < 0 || page >= Tabs())
        RaiseControlError(errInvalidValue, objectName());
}

void TabStrip::SetTabs(int count) {
    if (count < 1)
        RaiseControlError(errInvalidValue, objectName());
    pages_.resize(count);
    // Shrinking from 5 pages to 2 while page 4 is shown selects page 1. Click does not run for
    // this move.
    if (tab_ >= count)
        tab_ = count - 1;
    Changed();
}

void TabStrip::SetTab(int page) {
    CheckPage(page);
    // Assign overwrites tab_, so the old page is kept first for the Click handler.
    const int previous = tab_;
    if (Assign(tab_, page))
        Fire(Click, previous);
}

QString TabStrip::TabCaption(int page) const {
    CheckPage(page);
    return pages_[page].caption;
}

void TabStrip::SetTabCaption(int page, const QString& caption) {
    CheckPage(page);
    Assign(pages_[page].caption, caption);
}

bool TabStrip::TabEnabled(int page) const {
    CheckPage(page);
    return pages_[page].enabled;
}

void TabStrip::SetTabEnabled(int page, bool value) {
    CheckPage(page);
    Assign(pages_[page].enabled, value);
}

bool TabStrip::TabVisible(int page) const {
    CheckPage(page);
    return pages_[page].visible;
}

void TabStrip::SetTabVisible(int page, bool value) {
    CheckPage(page);
    Assign(pages_[page].visible, value);
}

bool TabStrip::UserSelectTab(int page) {
    // The range tests must stand before pages_[page] is read. The control's own flags are tested
    // because CanFocus is false for a kind that doesn't override Focusable.
    if (!Enabled() || !Visible() || page < 0 || page >= Tabs() || !pages_[page].enabled || !pages_[page].visible) {
        Changed();
        return false;
    }
    SetTab(page);
    return true;
}

} // namespace strovel::controls

#pragma once

// Buttons and containers: CheckBox, OptionButton, CommandButton, Frame and TabStrip.

#include "platform/controls/control.h"

#include <vector>

namespace strovel::controls {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// A control with a caption ("&" marks the access letter).
class CaptionControl : public Control {
public:
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value) { Assign(caption_, value); }

    std::function<void()> Click;

protected:
    using Control::Control;

private:
    QString caption_;
};

class CheckBox : public CaptionControl {
public:
    CheckBox(Form& form, const QString& name, Control* container = nullptr) : CheckBox(form, name, -1, container) {}
    CheckBox(Form& form, const QString& name, int index, Control* container = nullptr);

    int Value() const { return value_; }
    // 0, 1 or 2, else error 380; Click runs when the value changes.
    void SetValue(int value);

    // The user clicks: 0 becomes 1, 1 and 2 become 0, and Click runs. Refused when disabled or hidden.
    bool UserClick();

protected:
    bool Focusable() const override { return true; }

private:
    int value_ = vbUnchecked;
};

// Option buttons in one container (the form, a frame or a tab strip) exclude each other.
class OptionButton : public CaptionControl {
public:
    OptionButton(Form& form, const QString& name, Control* container = nullptr)
        : OptionButton(form, name, -1, container) {}
    OptionButton(Form& form, const QString& name, int index, Control* container = nullptr);

    bool Value() const { return value_; }
    // True clears the other buttons of the container (without events) and runs Click, unless the button was
    // already on. False clears it and runs nothing.
    void SetValue(bool value);

    // The user clicks: as SetValue(true). Refused when disabled or hidden.
    bool UserClick();

protected:
    bool Focusable() const override { return true; }

private:
    bool value_ = false;
};

class CommandButton : public CaptionControl {
public:
    CommandButton(Form& form, const QString& name, Control* container = nullptr)
        : CommandButton(form, name, -1, container) {}
    CommandButton(Form& form, const QString& name, int index, Control* container = nullptr);
    ~CommandButton() override;

    // The button Enter presses; one per form.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    // The button Escape presses; one per form.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);
    // Setting Value to True in code presses the button (Click).
    void SetValue(bool value);

    // The user presses the button: Click runs. Refused when disabled or hidden.
    bool UserClick();

    MouseEvent MouseDown;
    MouseEvent MouseUp;
    MouseEvent MouseMove;
    // A mouse button goes down on the button (which takes the focus first), comes up, or the pointer
    // moves; the place is relative to the button. Refused when disabled or hidden.
    bool UserMouseDown(int button, int shift, double x, double y);
    bool UserMouseUp(int button, int shift, double x, double y);
    bool UserMouseMove(int button, int shift, double x, double y);

protected:
    bool Focusable() const override { return true; }

private:
    friend class Form;
    bool default_ = false;
    bool cancel_ = false;
};

// A frame (also the 3-D panel): a captioned container.
class Frame : public CaptionControl {
public:
    Frame(Form& form, const QString& name, Control* container = nullptr) : Frame(form, name, -1, container) {}
    Frame(Form& form, const QString& name, int index, Control* container = nullptr);

    // Where the caption sits along the top edge: 0 left, 1 right, 2 centred.
    int Alignment() const { return alignment_; }
    void SetAlignment(int value) { Assign(alignment_, value); }

private:
    int alignment_ = 0;
};

// A tab control: pages with captions; controls inside it name their page with SetTabPage.
class TabStrip : public Control {
public:
    TabStrip(Form& form, const QString& name, Control* container = nullptr) : TabStrip(form, name, -1, container) {}
    TabStrip(Form& form, const QString& name, int index, Control* container = nullptr);

    int Tabs() const { return int(pages_.size()); }
    void SetTabs(int count);
    // The page shown; setting another one runs Click with the previous page.
    int Tab() const { return tab_; }
    void SetTab(int page);
    QString TabCaption(int page) const;
    void SetTabCaption(int page, const QString& caption);
    bool TabEnabled(int page) const;
    void SetTabEnabled(int page, bool value);
    bool TabVisible(int page) const;
    void SetTabVisible(int page, bool value);
    // The help topic F1 opens while the control has the focus (0: none of its own).
    int HelpContextID() const { return helpContextId_; }
    void SetHelpContextID(int value) { Assign(helpContextId_, value); }

    std::function<void(int previousTab)> Click;

    // The user picks a page; refused when it or the control is disabled.
    bool UserSelectTab(int page);

private:
    struct Page {
        QString caption;
        bool enabled = true;
        bool visible = true;
    };
    void CheckPage(int page) const;
    std::vector<Page> pages_;
    int tab_ = 0;
    int helpContextId_ = 0;
};

} // namespace strovel::controls

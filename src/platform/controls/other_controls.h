#pragma once

// UpDown, Slider, ProgressBar, Timer, menu items and the toolbar.

#include "platform/controls/control.h"

#include <memory>
#include <vector>

class QTimer;

namespace strovel::controls {

// A whole-number value between Min and Max, as the range controls hold it.
class RangeControl : public Control {
public:
    int Value() const { return value_; }
    // Outside Min..Max raises error 380.
    void SetValue(int value);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);

protected:
    RangeControl(Kind kind, Form& form, const QString& name, int index, Control* container, int max);
    // The value moved (code or user); the derived control raises its events.
    virtual void ValueMoved() {}

private:
    int value_ = 0;
    int min_ = 0;
    int max_;
};

// Up and down arrows.
class UpDown : public RangeControl {
public:
    UpDown(Form& form, const QString& name, Control* container = nullptr) : UpDown(form, name, -1, container) {}
    UpDown(Form& form, const QString& name, int index, Control* container = nullptr);

    int Increment() const { return increment_; }
    void SetIncrement(int value) { Assign(increment_, value); }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool value) { Assign(wrap_, value); }

    // Change runs when the value changes (code or arrows).
    std::function<void()> Change;
    std::function<void()> UpClick;
    std::function<void()> DownClick;

    // The user clicks an arrow: the value steps by Increment (stopping at the ends, or wrapping), Change
    // runs when it moved, then UpClick or DownClick. Refused when disabled or hidden.
    bool UserUp();
    bool UserDown();

    // Its two arrows are one Tab stop.
    bool Focusable() const override { return true; }

protected:
    void ValueMoved() override { Fire(Change); }

private:
    bool Step(int direction);
    int increment_ = 1;
    bool wrap_ = false;
};

class Slider : public RangeControl {
public:
    Slider(Form& form, const QString& name, Control* container = nullptr) : Slider(form, name, -1, container) {}
    Slider(Form& form, const QString& name, int index, Control* container = nullptr);

    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value) { Assign(smallChange_, value); }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value) { Assign(largeChange_, value); }
    int TickFrequency() const { return tickFrequency_; }
    void SetTickFrequency(int value) { Assign(tickFrequency_, value); }

    // Change runs when the value changes (code or user); Scroll while the user drags.
    std::function<void()> Change;
    std::function<void()> Scroll;

    // The user moves the thumb to a value (clamped to the range): Scroll, then Change when it moved.
    bool UserSetValue(int value);

protected:
    void ValueMoved() override { Fire(Change); }
    bool Focusable() const override { return true; }

private:
    int smallChange_ = 1;
    int largeChange_ = 5;
    int tickFrequency_ = 1;
};

// Progress bar: a value between Min and Max, no events.
class ProgressBar : public RangeControl {
public:
    ProgressBar(Form& form, const QString& name, Control* container = nullptr)
        : ProgressBar(form, name, -1, container) {}
    ProgressBar(Form& form, const QString& name, int index, Control* container = nullptr);
};

// A line drawn on its container between two points in twips (X1, Y1) and (X2, Y2); no events.
class Line : public Control {
public:
    Line(Form& form, const QString& name, Control* container = nullptr) : Line(form, name, -1, container) {}
    Line(Form& form, const QString& name, int index, Control* container = nullptr);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetX1(int value) { Assign(x1_, value); }
    void SetY1(int value) { Assign(y1_, value); }
    void SetX2(int value) { Assign(x2_, value); }
    void SetY2(int value) { Assign(y2_, value); }
    // Both ends at once.
    void SetEnds(int x1, int y1, int x2, int y2);

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// Timer over QTimer: while Enabled and Interval > 0 the Timer event runs every Interval milliseconds.
class Timer : public Control {
public:
    Timer(Form& form, const QString& name, Control* container = nullptr) : Timer(form, name, -1, container) {}
    Timer(Form& form, const QString& name, int index, Control* container = nullptr);
    ~Timer() override;

    int Interval() const { return interval_; }
    // 0 to 65535, else error 380; a running timer starts counting again.
    void SetInterval(int value);
    // Enabled is True and Interval 0 when created, as in the original: a window that wants a timer off at
    // load disables it before it sets the interval.
    bool Running() const;

    std::function<void()> TimerEvent;

    // Runs the Timer event now, as if the interval had passed (tests drive timers this way).
    void Tick();

private:
    void Restart();
    int interval_ = 0;
    std::unique_ptr<QTimer> timer_;
    int enabledObserver_ = 0;
};

// A menu item; its container is the menu it sits in (nullptr: the menu bar). Caption "-" is a separator.
class Menu : public Control {
public:
    Menu(Form& form, const QString& name, Control* container = nullptr) : Menu(form, name, -1, container) {}
    Menu(Form& form, const QString& name, int index, Control* container = nullptr);
    Menu(Form& form, const QString& name, const QString& caption, Control* container = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value) { Assign(caption_, value); }
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { Assign(checked_, value); }
    // Shortcut as a key sequence text ("Ctrl+N", "F9").
    const QString& Shortcut() const { return shortcut_; }
    void SetShortcut(const QString& value) { Assign(shortcut_, value); }
    bool IsSeparator() const { return caption_ == "-"; }

    std::function<void()> Click;

    // The user picks the item: refused when it or a menu above it is disabled or hidden.
    bool UserClick();

private:
    QString caption_;
    bool checked_ = false;
    QString shortcut_;
};

inline constexpr int tbrDefault = 0;
inline constexpr int tbrCheck = 1;
inline constexpr int tbrButtonGroup = 2;
inline constexpr int tbrSeparator = 3;
inline constexpr int tbrPlaceholder = 4;
inline constexpr int tbrUnpressed = 0;
inline constexpr int tbrPressed = 1;

class Toolbar;

// One toolbar button; buttons are numbered from 1.
class ToolbarButton {
public:
    ToolbarButton(Toolbar& toolbar, int index) : toolbar_(&toolbar), index_(index) {}
    int Index() const { return index_; }
    const QString& Key() const { return key_; }
    void SetKey(const QString& value);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value);
    const QString& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& value);
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Value() const { return value_; }
    void SetValue(int value);
    int Style() const { return style_; }
    void SetStyle(int value);
    // The icon name the view shows (a freedesktop theme name or a resource path).
    const QString& Image() const { return image_; }
    void SetImage(const QString& value);
    // The width in twips; 0 leaves it to the toolbar.
    double Width() const { return width_; }
    void SetWidth(double twips);

private:
    friend class Toolbar;
    template <class T> void Set(T& field, const T& value);
    Toolbar* toolbar_;
    int index_;
    QString key_, caption_, toolTip_, tag_, image_;
    bool enabled_ = true;
    bool visible_ = true;
    int value_ = tbrUnpressed;
    int style_ = tbrDefault;
    double width_ = 0;
};

class Toolbar : public Control {
public:
    Toolbar(Form& form, const QString& name, Control* container = nullptr) : Toolbar(form, name, -1, container) {}
    Toolbar(Form& form, const QString& name, int index, Control* container = nullptr);

    int ButtonCount() const { return int(buttons_.size()); }
    // A button by its number (1-based), else error 381.
    ToolbarButton& Buttons(int index) const;
    // A button by its key, else error 381.
    ToolbarButton& Buttons(const QString& key) const;
    ToolbarButton& AddButton(const QString& key = QString(), const QString& caption = QString(),
                             int style = tbrDefault);

    std::function<void(ToolbarButton& button)> ButtonClick;

    // The user presses a button: a check button toggles its Value first. Refused when the toolbar or the
    // button is disabled or hidden, and for separators.
    bool UserClickButton(int index);

private:
    friend class ToolbarButton;
    void ButtonChanged() { Changed(); }
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

} // namespace strovel::controls

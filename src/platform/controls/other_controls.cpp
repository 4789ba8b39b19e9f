/*
 * Holds the state and rules of the value, line, timer, menu and toolbar controls, and runs their
 * handlers through Fire. Range controls report a moved value through ValueMoved, which UpDown and
 * Slider turn into Change and ProgressBar ignores. The User methods return false when the control
 * cannot be used; a toolbar button or an arrow changes its value before the click handler runs,
 * while the slider runs Scroll first. Timer keeps its QTimer in step by observing its own changes,
 * and toolbar buttons report theirs through the toolbar.
 */
#include "platform/controls/other_controls.h"

#include "platform/controls/form.h"

#include <QTimer>

namespace strovel::controls {

// --- RangeControl ---

RangeControl::RangeControl(Kind kind, Form& form, const QString& name, int index, Control* container, int max)
    : Control(form, kind, name, index, container), max_(max) {}

void RangeControl::SetValue(int value) {
    if (value < min_ || value > max_)
        RaiseControlError(errInvalidValue, objectName());
    // The event hangs on the result of Assign, so setting the value already held runs no Change.
    if (Assign(value_, value))
        ValueMoved();
}

void RangeControl::SetMin(int value) {
    Assign(min_, value);
    // Writes the value directly, because the range check in SetValue could raise while Min is
    // above Max. Moving 0 to 10 up to 20 to 30, Min first, lifts a value of 0 to 20, and it stays
    // there when Max follows.
    if (value_ < min_ && Assign(value_, min_))
        ValueMoved();
}

void RangeControl::SetMax(int value) {
    Assign(max_, value);
    // Lowering Max to 5 pulls a value of 8 down to 5 and reports the move.
    if (value_ > max_ && Assign(value_, max_))
        ValueMoved();
}

// --- UpDown ---

UpDown::UpDown(Form& form, const QString& name, int index, Control* container)
    : RangeControl(Kind::UpDown, form, name, index, container, 10) {}

bool UpDown::Step(int direction) {
    if (!Enabled() || !Visible())
        return false;
    // Wrapping lands on the far end and drops the remainder. In 0 to 10 with an increment of 3, up
    // from 9 gives 12, so 0 with wrap and 10 without; down from 2 gives -1, so 10 or 0. Either way
    // SetValue gets a value in range.
    int next = Value() + direction * increment_;
    if (next > Max())
        next = wrap_ ? Min() : Max();
    if (next < Min())
        next = wrap_ ? Max() : Min();
    SetValue(next);
    // Runs even when the value stayed at an end; a Change has already run inside SetValue.
    Fire(direction > 0 ? UpClick : DownClick);
    return true;
}

bool UpDown::UserUp() { return Step(1); }
bool UpDown::UserDown() { return Step(-1); }

// --- Slider ---

Slider::Slider(Form& form, const QString& name, int index, Control* container)
    : RangeControl(Kind::Slider, form, name, index, container, 10) {}

bool Slider::UserSetValue(int value) {
    if (!CanFocus()) {
        Changed();
        return false;
    }
    // The Scroll handler still reads the old value. The limits are read after it, so a range it
    // changes already counts for the clamp.
    Fire(Scroll);
    SetValue(std::clamp(value, Min(), Max()));
    return true;
}

// --- ProgressBar ---

ProgressBar::ProgressBar(Form& form, const QString& name, int index, Control* container)
    : RangeControl(Kind::ProgressBar, form, name, index, container, 100) {}

// --- Line ---

Line::Line(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Line, name, index, container) {}

void Line::SetEnds(int x1, int y1, int x2, int y2) {
    SetX1(x1);
    SetY1(y1);
    SetX2(x2);
    SetY2(y2);
}

// --- Timer ---

Timer::Timer(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Timer, name, index, container), timer_(std::make_unique<QTimer>()) {
    // The callback uses this object, which owns the timer, so the connection ends with it.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
    enabledObserver_ = Observe([this] { Restart(); });
}

Timer::~Timer() = default;

void Timer::SetInterval(int value) {
    if (value < 0 || value > 65535)
        RaiseControlError(errInvalidValue, objectName());
    interval_ = value;
    // Restart leaves a running timer with the same interval alone, so without this stop setting
    // the same interval again would not begin a new count.
    timer_->stop();
    Changed(); // restarts the count
}

bool Timer::Running() const { return timer_->isActive(); }

void Timer::Restart() {
    const bool run = Enabled() && interval_ > 0;
    if (!run) {
        // start() counts from zero again, so a timer that already runs at this interval is not
        // touched. Otherwise a change every 400 ms would keep a 1000 ms timer from ever firing.
        timer_->stop();
    } else if (!timer_->isActive() || timer_->interval() != interval_) {
        timer_->start(interval_);
    }
}

void Timer::Tick() {
    // Checked again because Tick can also be called directly, without the QTimer.
    if (Enabled() && interval_ > 0)
        Fire(TimerEvent);
}

// --- Menu ---

Menu::Menu(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Menu, name, index, container) {}

Menu::Menu(Form& form, const QString& name, const QString& caption, Control* container) : Menu(form, name, -1, container) {
    caption_ = caption;
}

bool Menu::UserClick() {
    // Each menu holds only its own flags, so a disabled or hidden parent is found by climbing from
    // the item to the top.
    for (const Control* c = this; c; c = c->Container())
        if (!c->Enabled() || !c->Visible())
            return false;
    if (IsSeparator())
        return false;
    Fire(Click);
    return true;
}

// --- Toolbar ---

template <class T> void ToolbarButton::Set(T& field, const T& value) {
    // A button is not a Control itself, so its toolbar announces the change. An equal value
    // announces nothing.
    if (field == value)
        return;
    field = value;
    toolbar_->ButtonChanged();
}

void ToolbarButton::SetKey(const QString& value) { Set(key_, value); }
void ToolbarButton::SetCaption(const QString& value) { Set(caption_, value); }
void ToolbarButton::SetToolTipText(const QString& value) { Set(toolTip_, value); }
void ToolbarButton::SetTag(const QString& value) { Set(tag_, value); }
void ToolbarButton::SetEnabled(bool value) { Set(enabled_, value); }
void ToolbarButton::SetVisible(bool value) { Set(visible_, value); }
void ToolbarButton::SetValue(int value) { Set(value_, value); }
void ToolbarButton::SetStyle(int value) { Set(style_, value); }
void ToolbarButton::SetImage(const QString& value) { Set(image_, value); }
void ToolbarButton::SetWidth(double twips) { Set(width_, twips); }

Toolbar::Toolbar(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Toolbar, name, index, container) {}

ToolbarButton& Toolbar::Buttons(int index) const {
    if (index < 1 || index > ButtonCount())
        RaiseControlError(errInvalidIndex, objectName());
    return *buttons_[index - 1];
}

ToolbarButton& Toolbar::Buttons(const QString& key) const {
    // An empty key finds nothing, since buttons added without a key share it. With duplicate keys
    // the first button wins.
    for (const auto& b : buttons_)
        if (!key.isEmpty() && b->Key() == key)
            return *b;
    // Nothing is returned after this call, so it must not come back.
    RaiseControlError(errInvalidIndex, objectName());
}

ToolbarButton& Toolbar::AddButton(const QString& key, const QString& caption, int style) {
    // The number is taken before the button is stored, so the first one gets 1. Each button has
    // its own allocation, and the returned reference stays valid as the list grows.
    buttons_.push_back(std::make_unique<ToolbarButton>(*this, ButtonCount() + 1));
    ToolbarButton& b = *buttons_.back();
    // The fields are set directly, so that one Changed covers all three.
    b.key_ = key;
    b.caption_ = caption;
    b.style_ = style;
    Changed();
    return b;
}

bool Toolbar::UserClickButton(int index) {
    // The range is tested here because Buttons() would raise an error where a click is just
    // refused.
    if (!Enabled() || !Visible() || index < 1 || index > ButtonCount())
        return false;
    ToolbarButton& b = *buttons_[index - 1];
    if (!b.Enabled() || !b.Visible() || b.Style() == tbrSeparator || b.Style() == tbrPlaceholder)
        return false;
    // Clicking a check button again releases it, while a group button stays pressed. Both are set
    // before ButtonClick, so the handler reads the new value.
    if (b.Style() == tbrCheck)
        b.SetValue(b.Value() == tbrPressed ? tbrUnpressed : tbrPressed);
    else if (b.Style() == tbrButtonGroup)
        b.SetValue(tbrPressed);
    Fire(ButtonClick, b);
    return true;
}

} // namespace strovel::controls

#pragma once

// The base of every control model: the properties all controls share, the focus events,
// the link to the owning form and container, and the change notification the views use.
// The event rules of the runtime are written down in platform/controls/controls.h.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class QColor;

namespace strovel::controls {

class Form;

// Colours as the original kept them: 0x00BBGGRR, or a system colour with the top bit set.
using OleColor = uint32_t;
inline constexpr OleColor vbBlack = 0x000000;
inline constexpr OleColor vbRed = 0x0000FF;
inline constexpr OleColor vbGreen = 0x00FF00;
inline constexpr OleColor vbYellow = 0x00FFFF;
inline constexpr OleColor vbBlue = 0xFF0000;
inline constexpr OleColor vbMagenta = 0xFF00FF;
inline constexpr OleColor vbCyan = 0xFFFF00;
inline constexpr OleColor vbWhite = 0xFFFFFF;
inline constexpr OleColor vbWindowBackground = 0x80000005;
inline constexpr OleColor vbWindowText = 0x80000008;
inline constexpr OleColor vbButtonFace = 0x8000000F;
inline constexpr OleColor vbGrayText = 0x80000011;
inline constexpr OleColor vbButtonText = 0x80000012;
inline constexpr OleColor vb3DLight = 0x80000016;
// The screen colour of an OleColor (system colours from the application palette).
QColor ToQColor(OleColor color);

enum class Kind {
    Form,
    TextBox,
    MaskEdBox,
    Label,
    ComboBox,
    ListBox,
    CheckBox,
    OptionButton,
    CommandButton,
    Frame,
    TabStrip,
    UpDown,
    Slider,
    ProgressBar,
    Timer,
    Menu,
    Toolbar,
    Data,
    Grid,
    Line,
};

inline constexpr int vbAlignNone = 0;
inline constexpr int vbAlignTop = 1;
inline constexpr int vbAlignBottom = 2;

// Error numbers the runtime raises, with the original's texts.
inline constexpr long errInvalidCall = 5;
inline constexpr long errNoSuchElement = 340;
inline constexpr long errAlreadyLoaded = 360;
inline constexpr long errInvalidValue = 380;
inline constexpr long errInvalidIndex = 381;
inline constexpr long errTextReadOnly = 383;
inline constexpr long errAlreadyShown = 400;
[[noreturn]] void RaiseControlError(long number, const QString& source = QString());

class Control {
public:
    // A control registers itself with its form; `index` is its place in a control array (-1: none)
    // and `container` the frame or tab strip that holds it (nullptr: the form).
    Control(Form& form, Kind kind, const QString& name, int index = -1, Control* container = nullptr);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return kind_; }
    Form& form() const { return *form_; }
    Control* Container() const { return container_; }
    const QString& Name() const { return name_; }
    int Index() const { return index_; }
    // The widget's object name: the name, with "_" and the index for an array element.
    QString objectName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& value);
    const QString& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& value);
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor value);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor value);

    // Place and size in twips; a width or height of 0 leaves the placing to the view's layout.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void Move(int left, int top, int width = -1, int height = -1);

    // Docking on an MDI parent window: vbAlignNone, vbAlignTop or vbAlignBottom.
    int Align() const { return align_; }
    void SetAlign(int value) { Assign(align_, value); }

    // The page of its tab strip container that holds the control (0 when not in a tab strip).
    int TabPage() const { return tabPage_; }
    void SetTabPage(int page) { tabPage_ = page; }

    // True when the control can take the focus: a focusable kind, enabled and visible itself and
    // inside enabled, visible containers.
    bool CanFocus() const;
    // Moves the focus here (Validate, LostFocus of the old control, GotFocus of this one);
    // raises error 5 when the control cannot take the focus.
    void SetFocus();
    // The focus came to the control: GotFocus runs. Each move of the form's focus enters its target; the focus
    // coming back to the control that kept the form's focus (its window made active again) is no entry.
    virtual void Entered();
    bool CausesValidation() const { return causesValidation_; }
    void SetCausesValidation(bool value) { causesValidation_ = value; }

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& cancel)> Validate;
    std::function<void(int16_t& keyAscii)> KeyPress;
    // A key goes down: its key code (37 to 40 the arrow keys) and the shift state (1 Shift, 2 Ctrl, 4 Alt);
    // setting the code to 0 consumes the key.
    std::function<void(int16_t& keyCode, int16_t shift)> KeyDown;

    // The user types a key on the control: the form's KeyPress first when KeyPreview is on, then the control's;
    // either may change the key or cancel it (0). False when it was cancelled or the control cannot take keys.
    bool UserKeyPress(int16_t& keyAscii);
    // A key goes down on the control: the form's KeyDown first when KeyPreview is on, then the control's. False
    // when either consumed it (the key then does nothing more) or the control cannot take keys.
    bool UserKeyDown(int16_t& keyCode, int16_t shift = 0);

    // Change notification for views: called after any property of the control changed.
    int Observe(std::function<void()> observer);
    void Unobserve(int id);
    // A token that expires when the control is destroyed, so a view can outlive its model safely.
    std::weak_ptr<int> LifeToken() const { return life_; }

protected:
    void Changed();
    // Setters of the derived models: set the field and notify when the value differs.
    template <class T> bool Assign(T& field, const T& value) {
        if (field == value)
            return false;
        field = value;
        Changed();
        return true;
    }
    virtual bool Focusable() const;

private:
    Form* form_;
    Kind kind_;
    QString name_;
    int index_;
    Control* container_;
    bool enabled_ = true;
    bool visible_ = true;
    QString tag_;
    QString toolTip_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool causesValidation_ = true;
    OleColor foreColor_;
    OleColor backColor_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int tabPage_ = 0;
    int align_ = 0;
    std::map<int, std::function<void()>> observers_;
    int nextObserver_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Mouse events of a control or window: the button (1 left, 2 right, 4 middle), the shift state
// (1 Shift, 2 Ctrl, 4 Alt) and the place in twips from the control's (the window's) top-left corner.
using MouseEvent = std::function<void(int button, int shift, double x, double y)>;

// Calls an event handler when one is set.
template <class F, class... A> void Fire(const F& handler, A&&... args) {
    if (handler)
        handler(std::forward<A>(args)...);
}

// A control array: elements by index, as the original's `cmbVideoSource(1)`. Elements may be
// added at run time with Load and removed with Unload.
template <class T> class ControlArray {
public:
    using ContainerOf = std::function<Control*(int index)>;

    ControlArray(Form& form, const QString& name, std::initializer_list<int> indexes, ContainerOf containerOf = {})
        : form_(form), name_(name), containerOf_(std::move(containerOf)) {
        for (int i : indexes)
            Load(i);
    }
    // An array whose elements all sit in one container.
    ControlArray(Form& form, const QString& name, std::initializer_list<int> indexes, Control* container)
        : ControlArray(form, name, indexes, [container](int) { return container; }) {}

    T& operator()(int index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            RaiseControlError(errNoSuchElement, name_ + "(" + QString::number(index) + ")");
        return *it->second;
    }
    bool Exists(int index) const { return elements_.count(index) != 0; }
    int Count() const { return int(elements_.size()); }
    int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { return elements_.empty() ? 0 : elements_.rbegin()->first; }
    const QString& Name() const { return name_; }

    // Adds an element at run time; it takes the handlers set with On so far.
    T& Load(int index) {
        if (Exists(index))
            RaiseControlError(errAlreadyLoaded, name_ + "(" + QString::number(index) + ")");
        auto element = std::make_unique<T>(form_, name_, index, containerOf_ ? containerOf_(index) : nullptr);
        T& ref = *element;
        elements_.emplace(index, std::move(element));
        for (auto& bind : binders_)
            bind(ref);
        return ref;
    }
    void Unload(int index) {
        if (!Exists(index))
            RaiseControlError(errNoSuchElement, name_ + "(" + QString::number(index) + ")");
        elements_.erase(index);
    }

    // Sets one handler for an event of every element; it receives the element's index first,
    // as the original's array handlers did: `optLines.On(&OptionButton::Click, [this](int i) {...})`.
    template <class C, class... A, class F> void On(std::function<void(A...)> C::*event, F handler) {
        static_assert(std::is_base_of_v<C, T>, "the event belongs to another kind of control");
        auto bind = [event, handler](T& element) {
            const int index = element.Index();
            element.*event = [handler, index](A... args) { handler(index, std::forward<A>(args)...); };
        };
        for (auto& [i, element] : elements_)
            bind(*element);
        binders_.push_back(bind);
    }

    // Iteration over the elements in index order.
    template <class F> void ForEach(F f) const {
        for (auto& [i, element] : elements_)
            f(*element);
    }
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (auto& [i, element] : elements_)
            out.push_back(i);
        return out;
    }

private:
    Form& form_;
    QString name_;
    ContainerOf containerOf_;
    std::map<int, std::unique_ptr<T>> elements_;
    std::vector<std::function<void(T&)>> binders_;
};

} // namespace strovel::controls

/*
 * Takes a window model through loading, showing, focus moves and unloading, and tells a
 * replaceable host what to put on screen. A form joins the loaded list in LoadForm and leaves it
 * in Discard or its destructor; in between, Show passes it to the host or, for a modal show, to
 * the prompt service. Handlers run synchronously inside these steps and can call back into the
 * form, so flags are set before an event fires and often tested again after it. Controls are kept
 * as raw pointers, so Unregister must clear each place that holds one.
 */
#include "platform/controls/form.h"

#include "platform/controls/button_controls.h"
#include "platform/controls/typed_keys.h"
#include "platform/error.h"

#include <QScopeGuard>
#include <algorithm>
#include <optional>

namespace strovel::controls {

namespace {

// Without a host the forms are models only; a modal show cannot wait for anyone and says so.
class HeadlessHost : public WindowHost {
public:
    void ShowModeless(Form&) override {}
    void RunModal(Form& form) override {
        throw StrovelError(errInvalidCall, "No window host to show " + form.Name() + " modally", form.Name());
    }
};

HeadlessHost headless;
// Not owned and never null: SetWindowHost turns nullptr into the headless host, so callers do not
// test it. An installed host must outlive the loaded forms, whose destructors still call Closed.
WindowHost* currentHost = &headless;
// The loaded forms, in the order they were loaded (the original's Forms collection).
std::vector<Form*> loadedForms;

// A modal form as the prompt service sees it.
class FormModal : public ModalWindow {
public:
    explicit FormModal(Form& form) : form_(form) {}
    QString windowName() const override { return form_.Name(); }
    QString caption() const override { return form_.Caption(); }
    int execOnScreen() override {
        CurrentWindowHost()->RunModal(form_);
        return 0;
    }
    void opened() override { form_.ModalWindowUp(); }
    Form& form_;
};

} // namespace

// The Activate handler can run inside this call, so the form returned may already be hidden or
// unloaded.
Form* FormOfModalWindow(ModalWindow& window) {
    auto* modal = dynamic_cast<FormModal*>(&window);
    if (!modal) return nullptr;
    modal->form_.ModalWindowUp();
    return &modal->form_;
}

void SetWindowHost(WindowHost* host) { currentHost = host ? host : &headless; }
WindowHost* CurrentWindowHost() { return currentHost; }

Form::Form(const QString& name, FormKind kind) : Control(*this, Kind::Form, name), formKind_(kind) {
    // A form is hidden until it is shown.
    SetVisible(false);
}

Form::~Form() {
    // A form destroyed while loaded raises neither QueryUnload nor Unload; the derived window's
    // members are already gone here.
    if (loaded_) {
        loadedForms.erase(std::remove(loadedForms.begin(), loadedForms.end(), this), loadedForms.end());
        CurrentWindowHost()->Closed(*this);
    }
}

void Form::SetCaption(const QString& value) { Assign(caption_, value); }

void Form::SetWindowState(int value) {
    if (value < vbNormal || value > vbMaximized)
        RaiseControlError(errInvalidValue, Name());
    // Setting the state it already has raises no Resize.
    if (Assign(windowState_, value))
        Fire(Resize);
}

const std::vector<Form*>& LoadedForms() { return loadedForms; }

void Form::LoadForm() {
    if (loaded_)
        return;
    // Set before Load fires, so a handler that calls LoadForm or Show does not load the form a
    // second time.
    loaded_ = true;
    loadedForms.push_back(this);
    Changed();
    Fire(Load);
}

void Form::Show(int modal, Form* owner) {
    // Keys typed from now on belong to the modal window, also those typed while it loads.
    std::optional<WindowAsked> asked;
    if (modal == vbModal) asked.emplace();
    LoadForm();
    if (!loaded_)
        return; // the Load handler unloaded the form again
    owner_ = owner;
    if (modal == vbModal) {
        // This also catches a form that its own Load handler has just shown modeless.
        if (Visible())
            RaiseControlError(errAlreadyShown, Name());
        modal_ = true;
        SetVisible(true);
        // Activate runs once the window is up (ModalWindowUp), not before it is drawn.
        activationDue_ = true;
        // Runs on a normal return and on an exception, such as the headless host's refusal, so the
        // form never stays marked modal or visible. It stays loaded unless something unloaded it.
        const auto settle = qScopeGuard([this] {
            modal_ = false;
            activationDue_ = false;
            SetVisible(false);
        });
        FormModal window(*this);
        Prompts().showModal(window);
        return;
    }
    // Read before SetVisible changes it. Showing a visible form again only brings it forward and
    // raises Activate; the focus stays where it is.
    const bool wasVisible = Visible();
    SetVisible(true);
    if (!wasVisible)
        CurrentWindowHost()->ShowModeless(*this);
    CurrentWindowHost()->BringForward(*this);
    Fire(Activate);
    if (!wasVisible) FocusFirstControl();
}

void Form::Hide() { SetVisible(false); }

bool Form::UnloadForm(int unloadMode) {
    if (!loaded_)
        return true;
    bool cancel = false;
    Fire(QueryUnload, cancel, unloadMode);
    if (cancel)
        return false;
    // Once no one refused, the window unloads: its views answer empty, whatever asks them, unless an Unload cancels.
    const auto cancelled = [this] {
        Unloading(false);
        return false;
    };
    if (formKind_ == FormKind::MdiParent) {
        // The children are asked first, then unloaded, before the parent itself unloads.
        std::vector<Form*> children;
        // Copied to a list of its own because Discard erases from loadedForms while the children
        // are being unloaded.
        for (Form* f : loadedForms)
            if (f->formKind_ == FormKind::MdiChild)
                children.push_back(f);
        for (Form* child : children) {
            // A refusal here can return directly, as no view token has been switched off yet.
            Fire(child->QueryUnload, cancel, vbFormMDIForm);
            if (cancel)
                return false;
        }
        Unloading(true);
        for (Form* child : children) {
            child->Unloading(true);
            Fire(child->Unload, cancel);
            // Children unloaded earlier stay unloaded. With three children, if the second cancels,
            // the first is gone while the second, the third and the parent stay loaded.
            if (cancel) {
                child->Unloading(false);
                return cancelled();
            }
            // Discard rather than UnloadForm, which would ask QueryUnload a second time.
            child->Discard();
        }
    }
    Unloading(true);
    Fire(Unload, cancel);
    if (cancel)
        return cancelled();
    Discard();
    return true;
}

void Form::Discard() {
    // The views of this showing never answer again; a later showing's views take a token of their own.
    Unloading(true);
    viewToken_ = std::make_shared<bool>(true);
    loadedForms.erase(std::remove(loadedForms.begin(), loadedForms.end(), this), loadedForms.end());
    // The focus is dropped without Validate or LostFocus.
    active_ = nullptr;
    loaded_ = false;
    SetVisible(false);
    Changed();
    // Comes last, so the host finds the form already unloaded and hidden.
    CurrentWindowHost()->Closed(*this);
}

void Form::UserActivate() {
    if (activationDue_) return;
    Fire(Activate);
}

void Form::ModalWindowUp() {
    if (!activationDue_) return;
    // Cleared before Activate fires, so a nested call made by the handler returns at once instead
    // of raising it again.
    activationDue_ = false;
    if (loaded_ && Visible()) Fire(Activate);
    FocusFirstControl();
}

void Form::FocusFirstControl() {
    if (active_ || !loaded_ || !Visible()) return;
    for (Control* c : TabOrder())
        if (c->TabStop() && c->CanFocus()) {
            c->SetFocus();
            return;
        }
}

void Form::SetFocus() {
    if (!loaded_ || !Visible() || !Enabled())
        RaiseControlError(errInvalidCall, Name());
}

bool Form::PressEnter() {
    return default_ && default_->UserClick();
}

bool Form::PressEscape() {
    return cancel_ && cancel_->UserClick();
}

void Form::UserPlaced(int left, int top, int width, int height) {
    // Compared before Move overwrites the old size; a window that only changes place raises no
    // Resize.
    const bool resized = width != Width() || height != Height();
    Move(left, top, width, height);
    if (resized)
        Fire(Resize);
}

// Both name and index must match, so Find("OPTLINES", 2) reaches element 2 of optLines, while the
// default index -1 does not. The first one registered wins.
Control* Form::Find(const QString& name, int index) const {
    for (Control* c : controls_)
        if (c->Index() == index && c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Unlike in Find, upper and lower case must match here.
Control* Form::FindByObjectName(const QString& objectName) const {
    for (Control* c : controls_)
        if (c->objectName() == objectName)
            return c;
    return nullptr;
}

std::vector<Control*> Form::ChildrenOf(const Control* container) const {
    std::vector<Control*> out;
    for (Control* c : controls_)
        if (c->Container() == container)
            out.push_back(c);
    return out;
}

std::vector<Control*> Form::TabOrder() const {
    // Sorts a copy; controls_ keeps the registration order that Find and ChildrenOf go by.
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return order;
}

void Form::SetTabOrder(const std::vector<Control*>& order) {
    // Taken before the loop below overwrites the indexes it is sorted by. With A, B, C, D in tab
    // order and `order` holding C, A, the result is C 0, A 1, B 2, D 3.
    const std::vector<Control*> others = TabOrder();
    int next = 0;
    for (Control* c : order)
        c->SetTabIndex(next++);
    for (Control* c : others)
        if (std::find(order.begin(), order.end(), c) == order.end()) c->SetTabIndex(next++);
}

void Form::SetLayoutRows(const Control* container, std::vector<LayoutRow> rows) {
    layoutRows_[container] = std::move(rows);
}

const std::vector<LayoutRow>& Form::LayoutRows(const Control* container) const {
    static const std::vector<LayoutRow> none;
    auto it = layoutRows_.find(container);
    return it == layoutRows_.end() ? none : it->second;
}

void Form::Register(Control* control) {
    // After a removal the number can repeat: of 0, 1 and 2, drop 1 and the next control also gets
    // 2. The stable sort in TabOrder then puts the older one first.
    control->SetTabIndex(int(controls_.size()));
    controls_.push_back(control);
}

void Form::Unregister(Control* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    layoutRows_.erase(control);
    // A cell emptied here stays in its row; the layout skips cells that have no widgets.
    for (auto& [container, rows] : layoutRows_)
        for (LayoutRow& row : rows)
            for (LayoutCell& cell : row)
                cell.controls.erase(std::remove(cell.controls.begin(), cell.controls.end(), control),
                                    cell.controls.end());
    if (active_ == control)
        active_ = nullptr;
    if (default_ && static_cast<Control*>(default_) == control)
        default_ = nullptr;
    if (cancel_ && static_cast<Control*>(cancel_) == control)
        cancel_ = nullptr;
}

void Form::MoveFocus(Control& target) {
    if (active_ == &target)
        return;
    Control* previous = active_;
    if (previous) {
        if (target.CausesValidation()) {
            bool cancel = false;
            Fire(previous->Validate, cancel);
            if (cancel) {
                Changed(); // the view puts the focus back
                return;
            }
            // Validate moved the focus itself: that move stands.
            if (active_ != previous)
                return;
        }
        // The focus has left before LostFocus runs, so it runs once for this loss; a SetFocus inside it
        // is a move of its own (no control loses the focus there) and then stands.
        active_ = nullptr;
        // If LostFocus throws, the focus still lands on the target, unless the handler moved it
        // elsewhere, so the form is not left without an active control. The target's Entered is
        // not called then.
        try {
            Fire(previous->LostFocus);
        } catch (...) {
            if (!active_)
                active_ = &target;
            Changed();
            throw;
        }
        if (active_)
            return;
    }
    // Set before Entered, so whatever runs there already sees the target as the active control.
    active_ = &target;
    Changed();
    target.Entered();
}

// The handler may also replace the key through the reference: 97 changed to 65 makes the caller go
// on with "A". A key that arrives as 0 is refused even with preview off.
bool Form::PreviewKey(int16_t& keyAscii) {
    if (keyPreview_)
        Fire(KeyPress, keyAscii);
    return keyAscii != 0;
}

bool Form::PreviewKeyDown(int16_t& keyCode, int16_t shift) {
    if (keyPreview_)
        Fire(KeyDown, keyCode, shift);
    return keyCode != 0;
}

void Form::SetDefaultButton(CommandButton* button) {
    if (default_ == button)
        return;
    CommandButton* old = default_;
    // The new button is stored before the old one is switched off, so a call back into the form
    // from SetDefault finds the change already made. nullptr leaves the form without a default
    // button.
    default_ = button;
    if (old)
        old->SetDefault(false);
}

void Form::SetCancelButton(CommandButton* button) {
    if (cancel_ == button)
        return;
    CommandButton* old = cancel_;
    cancel_ = button;
    if (old)
        old->SetCancel(false);
}

} // namespace strovel::controls

#include "platform/controls/typed_keys.h"
#include "platform/controls/clicks_coming.h"
#include "platform/controls/input_method.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace strovel::controls {

namespace {

// How long keys wait for the window given them as one closed, and for what the window manager does with a key it
// took.
constexpr int kGivenMs = 1000;
constexpr int kGrabbedMs = 300;
// How often that wait is lengthened for a window still coming to the keys (a window never put on the screen, as one
// minimized, does not keep them).
constexpr int kGivenWaits = 30;
// How long keys wait for a click made before them that a window manager holds (one it keeps for itself never comes).
constexpr int kClickMs = 2000;
constexpr int kFetchedMs = 20;

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The program's connection to the X server (nullptr off X11).
xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using SystemKey = QWindowSystemInterfacePrivate::KeyEvent;
using SystemMouse = QWindowSystemInterfacePrivate::MouseEvent;

// An input event held, as the window system handed it to Qt: a key, sent on to the window in front when it goes, or
// a click (a press, its moves and its release), sent on to the window it was made on.
struct HeldEvent {
    std::unique_ptr<SystemEvent> event;
    // A key of the input method's own, which goes on as it is.
    bool own = false;
    bool IsKey() const { return event->type == QWindowSystemInterfacePrivate::Key; }
};

// Input held for the window that comes to the front next.
struct Hold {
    // The asks open when it began: it ends with the ask that began it. 0 for a hold that waits for the window given
    // the keys (a window closed, or one came up as the ask ended), which ends when that window takes them.
    int depth = 0;
    // When it began, by the count of windows shown: a window shown since came up for it.
    quint64 begun = 0;
    // The window in front when the ask began, and the window whose closing handed the keys on: neither takes them.
    QPointer<QWidget> below;
    QPointer<QWidget> closing;
    // The window given the keys, and when (by the count of windows shown): the keys wait for it, or for a window
    // shown since.
    QPointer<QWidget> next;
    quint64 given = 0;
    // How often the wait for that window was lengthened as it was still coming.
    int waitedOn = 0;
    std::vector<HeldEvent> events;
    // A press is held: the mouse events after it wait with it, so that the click keeps its moves and release.
    bool clickHeld = false;
    // The window manager took a key (its Alt+F4): the keys after it wait for what it does with the window in front.
    bool grabbed = false;
    bool HasKeys() const {
        return std::any_of(events.begin(), events.end(), [](const HeldEvent& e) { return e.IsKey(); });
    }
};

// The windows that take part in the hand-over: the program's own windows and dialogs, not menus, tips or splashes.
bool IsHandedOver(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The window in front: the modal window on top while one is up (the others take no input then), else the active
// window.
QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Whether a window has a control that can take the keyboard (a progress window has none: keys typed while it shows
// wait for the window after it).
bool TakesKeys(const QWidget* window) {
    if (window->focusPolicy() & Qt::TabFocus) return true;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [window](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabledTo(window) && w->isVisibleTo(window);
    });
}

// The window shown last of those counted, by the count of windows shown (0: not counted).
const char* const kShownAt = "strovelShownAt";
quint64 ShownAt(const QWidget* window) {
    return window ? window->property(kShownAt).toULongLong() : 0;
}

} // namespace

class TypedKeys : public QObject, public QWindowSystemEventHandler, public QAbstractNativeEventFilter {
public:
    // The one holder of the application; nullptr without a widget application.
    static TypedKeys* Instance() {
        if (!Existing() && qobject_cast<QApplication*>(QCoreApplication::instance())) Slot() = new TypedKeys;
        return Existing();
    }
    static TypedKeys* Existing() { return Slot().data(); }

    bool Capturing() const { return hold_.has_value(); }
    bool Waits() const {
        return hold_ || !afterClick_.empty() || !sending_.empty() || text_.Answering() || text_.Unanswered();
    }
    void BusyTakesKeys(int step) { busyTakesKeys_ += step; }

    void Begin(QWidget* runsIn) {
        QWidget* from = runsIn ? runsIn : FrontWindow();
        asks_.emplace_back(from);
        const int depth = int(asks_.size());
        if (!hold_) {
            hold_.emplace();
            hold_->depth = depth;
            hold_->begun = shown_;
            hold_->below = from;
        } else if (hold_->depth == 0) {
            // The keys given to a window wait for the window asked for now instead.
            hold_->depth = depth;
            hold_->begun = shown_;
            hold_->below = hold_->next ? hold_->next.data() : from;
            hold_->next = nullptr;
            hold_->grabbed = false;
            deadline_.stop();
        }
        TakeSending();
    }

    void End() {
        asks_.pop_back();
        if (hold_ && hold_->depth > int(asks_.size())) {
            // A window that came up for the keys and is still to come to the front (a window of its own shown by the
            // command, or the window given the keys as one closed) gets them once it is there; with none they go on
            // to where the focus is.
            QWidget* up = nullptr;
            for (auto it = order_.rbegin(); it != order_.rend() && !up; ++it)
                if (*it && (*it)->isVisible() && ShownAt(*it) > hold_->begun && TakesKeys(*it)) up = *it;
            if (!up && hold_->next && hold_->next->isVisible()) up = hold_->next;
            if (up) {
                hold_->depth = 0;
                hold_->next = up;
                hold_->given = shown_;
                hold_->waitedOn = 0;
                WaitForAskOver(up);
                if (hold_->depth == 0) deadline_.start(kGivenMs);
            } else {
                Release(nullptr);
            }
        }
        TryRelease();
    }

    // A form's modal window takes keys once its first Activate has run.
    void Pending(QWidget* dialog, bool pending) {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [dialog](const QPointer<QWidget>& w) { return !w || w == dialog; }),
                       pending_.end());
        if (pending) pending_.emplace_back(dialog);
        TryRelease();
    }

    // Every event of the window system passes here, one at a time and in the order it came, as Qt comes to act on
    // it: what is held here was made after the key or click that began the hold, however the window system batched
    // them, and whichever window it was aimed at (also one that a modal window being shown blocks, where Qt would
    // drop it).
    bool sendEvent(SystemEvent* event) override {
        if (event->type == QWindowSystemInterfacePrivate::Key && text_.Own(static_cast<SystemKey&>(*event)))
            return PassOwn(static_cast<SystemKey&>(*event));
        if (!WaitsForClick(*event)) return Pass(event);
        HeldEvent held;
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            held.event = std::make_unique<SystemKey>(static_cast<const SystemKey&>(*event));
            afterClick_.push_back(std::move(held));
            return true;
        }
        // A click a window manager held comes after keys typed after it: it goes back in its place among them, and
        // what waited for it may go on.
        held.event = std::make_unique<SystemMouse>(static_cast<const SystemMouse&>(*event));
        const auto later = std::find_if(afterClick_.begin(), afterClick_.end(), [&](const HeldEvent& waiting) {
            return int32_t(uint32_t(TimeOf(waiting)) - uint32_t(TimeOf(held))) > 0;
        });
        afterClick_.insert(later, std::move(held));
        QTimer::singleShot(0, this, [this] { SendAfterClick(); });
        return true;
    }

    // The input method's own key is part of its answer to a key typed before whatever waits now: it goes on as it is,
    // at once (also ahead of the keys held since).
    bool PassOwn(SystemKey& key) {
        if (hold_ && !TakenByBusyWindow()) {
            HeldEvent held;
            held.event = std::make_unique<SystemKey>(key);
            held.own = true;
            hold_->events.insert(hold_->events.begin(), std::move(held));
            return true;
        }
        return SendOwn(key);
    }

    // Hands a key of the input method's own on to Qt as it is.
    bool SendOwn(SystemKey& key) {
        ToWindowInFront(key);
        return QWindowSystemEventHandler::sendEvent(&key);
    }

    static unsigned long TimeOf(const HeldEvent& held) {
        return static_cast<const QWindowSystemInterfacePrivate::UserEvent&>(*held.event).timestamp;
    }

    // An input event that the window system handed over before a click made before it: it waits behind that click,
    // as does all input after it. Input made before the first waiting goes on.
    bool WaitsForClick(const SystemEvent& event) const {
        if (event.type == QWindowSystemInterfacePrivate::Key)
            return !afterClick_.empty() || clicks_.Before(static_cast<const SystemKey&>(event).timestamp);
        if (event.type != QWindowSystemInterfacePrivate::Mouse || afterClick_.empty()) return false;
        const unsigned long time = static_cast<const SystemMouse&>(event).timestamp;
        return int32_t(uint32_t(time) - uint32_t(TimeOf(afterClick_.front()))) > 0;
    }

    // Sends on the input that waited for a click once no click made before it is still to come.
    void SendAfterClick() {
        while (!afterClick_.empty()) {
            const HeldEvent& first = afterClick_.front();
            if (first.IsKey() && clicks_.Before(static_cast<const SystemKey&>(*first.event).timestamp)) return;
            HeldEvent held = std::move(afterClick_.front());
            afterClick_.pop_front();
            if (StillAimed(held)) Pass(held.event.get());
        }
    }

    bool Pass(SystemEvent* event) {
        if (event->type == QWindowSystemInterfacePrivate::Mouse) {
            const auto& mouse = static_cast<const SystemMouse&>(*event);
            if (mouse.buttonType == QEvent::MouseButtonPress || mouse.buttonType == QEvent::MouseButtonRelease) {
                clicks_.HandedOver(mouse.timestamp);
                if (!clicks_.Any()) clickDeadline_.stop();
                // What waited for it goes on once it has acted (in the window it brings up, if any).
                if (!afterClick_.empty()) QTimer::singleShot(0, this, [this] { SendAfterClick(); });
            }
        }
        if (event->type == QWindowSystemInterfacePrivate::Key && grabAfter_) {
            const auto time = xcb_timestamp_t(static_cast<const SystemKey*>(event)->timestamp);
            if (int32_t(time - *grabAfter_) > 0) {
                grabAfter_.reset();
                Grabbed();
            }
        }
        if (hold_ && !TakenByBusyWindow() && Holds(*event)) return true;
        if (WaitsForAnswer(*event)) return true;
        return Dispatch(event);
    }

    // Input that comes while the input method has a key still to answer waits for the answer (its text, or the key
    // handed back) to act first, behind the input that waits for it already; input that comes while input made before
    // it is still being sent on (from a loop that the sending of one of those runs) goes behind that too.
    bool WaitsForAnswer(const SystemEvent& event) {
        if (!text_.Answering() && !text_.Unanswered() && sending_.empty()) return false;
        HeldEvent held;
        if (event.type == QWindowSystemInterfacePrivate::Key)
            held.event = std::make_unique<SystemKey>(static_cast<const SystemKey&>(event));
        else if (event.type == QWindowSystemInterfacePrivate::Mouse)
            held.event = std::make_unique<SystemMouse>(static_cast<const SystemMouse&>(event));
        else
            return false;
        sending_.push_back(std::move(held));
        if (!text_.Answering()) SendOn();
        return true;
    }

    // Keys that reach a control without passing the window system's queue (sent straight to a window, as tests do)
    // are held here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowActivate) {
            auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (widget && IsHandedOver(widget)) {
                Shown(widget, type == QEvent::Show);
                // The window in front may be the one the held keys wait for now.
                if (type == QEvent::WindowActivate) TryRelease();
            }
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        // A key the input method handed back as not taken acts now, in its place among the keys (Qt hands it to the
        // window, then to the control).
        if (text_.Returned(*static_cast<const QKeyEvent*>(event))) returnedKey_ = event;
        const bool returned = event == returnedKey_ && text_.LikeReturned(*static_cast<const QKeyEvent*>(event));
        if (!watched->isWidgetType()) return false;
        // The press that follows the shortcut check taken below is that key itself.
        const bool taken = std::exchange(pressTaken_, false) && type == QEvent::KeyPress;
        // A key that reached a control before the hold began goes on up to its parents as it is.
        if (!Capturing() || event == passed_ || TakenByBusyWindow()) {
            passed_ = event;
            return false;
        }
        if (taken) return true;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A key press is taken at its shortcut check, which comes first. Held, it is no shortcut now; it is one again
        // when it is sent on.
        HeldEvent held;
        held.event = std::make_unique<SystemKey>(
            nullptr, key->timestamp(), type == QEvent::KeyRelease ? QEvent::KeyRelease : QEvent::KeyPress, key->key(),
            key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
            key->isAutoRepeat(), key->count());
        // One handed back by the input method once a hold began was typed before every key held, and goes on as it is.
        held.own = returned;
        hold_->events.insert(returned ? hold_->events.begin() : hold_->events.end(), std::move(held));
        if (type == QEvent::ShortcutOverride) {
            pressTaken_ = true;
            event->accept();
        }
        return true;
    }

    // The window system gives a key to the window that had its focus as the key was typed. A key typed to a window
    // that has left the screen since (closed as a key typed before it acted, or a menu closed by the click that
    // chose its item) goes to the window that has the keys now, or is to have them (KeysComing).
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const uint8_t kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind == XCB_GE_GENERIC) {
            clicks_.Read(message);
            if (clicks_.Any() && !clickDeadline_.isActive()) clickDeadline_.start(kClickMs);
            return false;
        }
        if (kind == XCB_FOCUS_OUT) {
            // The window manager took the keyboard for a key of its own (not a menu of the program's): what it does
            // acts after the keys typed before, before those typed after.
            const auto* out = static_cast<const xcb_focus_out_event_t*>(message);
            const QWindow* focus = QGuiApplication::focusWindow();
            if (out->mode == XCB_NOTIFY_MODE_GRAB && out->detail != XCB_NOTIFY_DETAIL_POINTER && focus &&
                focus->handle() && xcb_window_t(focus->winId()) == out->event && !QApplication::activePopupWidget())
                grabAfter_ = lastKeyTime_;
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        lastKeyTime_ = key->time;
        text_.Read(kind == XCB_KEY_PRESS ? QEvent::KeyPress : QEvent::KeyRelease, key->time, key->detail);
        if (ShownWindow(key->event)) return false;
        QWindow* now = QGuiApplication::focusWindow();
        if (!now)
            if (const QWidget* coming = KeysComing()) now = coming->windowHandle();
        if (now && now->handle()) {
            key->event = xcb_window_t(now->winId());
            key->child = XCB_NONE;
        }
        return false;
    }

private:
    // The window that is to have the keys while no window has the focus: the one held keys wait for, the one in front
    // as the ask holding them began, the one given the keyboard last, else the one in front.
    QWidget* KeysComing() const {
        QWidget* const coming[] = {hold_ ? hold_->next.data() : nullptr, hold_ ? hold_->below.data() : nullptr,
                                   given_.data(), FrontWindow()};
        for (QWidget* w : coming)
            if (w && w->isVisible()) return w;
        return nullptr;
    }

    // Whether a window of the window system is one of the program's shown windows.
    static bool ShownWindow(xcb_window_t id) {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.begin(), windows.end(), [id](const QWindow* w) {
            return w->handle() && xcb_window_t(w->winId()) == id && w->isVisible();
        });
    }

    TypedKeys() : QObject(qApp) {
        qApp->installEventFilter(this);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        if (OnX11()) qApp->installNativeEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (now && now->isVisible()) given_ = nullptr;
            TryRelease();
        });
        // A window made active gets its focused control only after it was told of the activation.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now) TryRelease();
        });
        // The input method has answered: the input that waited for it goes on, after what the answer does.
        text_.answered = [this] { QTimer::singleShot(0, this, [this] { SendOn(); }); };
        clickDeadline_.setSingleShot(true);
        // A click that has not come in a while is not coming. The program may have been busy meanwhile: what the
        // window system has for it is fetched first (a round trip) and handed over (a few turns of the event loop),
        // and only clicks read that long ago are given up.
        QObject::connect(&clickDeadline_, &QTimer::timeout, this, [this] {
            if (xcb_connection_t* connection = X11Connection())
                free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            QTimer::singleShot(kFetchedMs, this, [this] {
                clicks_.ForgetOlderThan(kClickMs);
                SendAfterClick();
                if (clicks_.Any() && !clickDeadline_.isActive()) clickDeadline_.start(clicks_.MsUntilOldest(kClickMs));
            });
        });
        // A window that never takes the keys a closing window left does not keep them: they go where the focus is,
        // or, where no window has it (a window manager refused to make the window given them active), to that window.
        // The program may have been busy meanwhile, or the window manager slow to put the window on the screen: what
        // the window system has for the program is fetched first and handed over, and the keys wait on while the
        // window is still to be put on the screen or has the window system's focus already.
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
            if (!hold_ || hold_->depth != 0) return;
            xcb_connection_t* connection = X11Connection();
            if (connection) free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            QTimer::singleShot(connection ? kFetchedMs : 0, this, [this] {
                if (!hold_ || hold_->depth != 0) return;
                QWidget* next = hold_->next && hold_->next->isVisible() ? hold_->next.data() : nullptr;
                if (next && hold_->waitedOn < kGivenWaits && StillComing(next)) {
                    ++hold_->waitedOn;
                    deadline_.start(kGivenMs);
                    return;
                }
                Release(QGuiApplication::focusWindow() ? nullptr : next);
            });
        });
    }
    ~TypedKeys() override {
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
        qApp->removeNativeEventFilter(this);
    }

    // Keys typed while the window that runs the ask holding them is busy and takes the keys meanwhile (an upload that
    // takes Esc) go to it at once, unless keys held before wait still.
    bool TakenByBusyWindow() const {
        return busyTakesKeys_ > 0 && hold_->depth > 0 && FrontWindow() == hold_->below && !hold_->HasKeys();
    }

    // The keys typed after a key the window manager took wait for what it does with the window in front (closes it
    // as its close box does, or puts another in front), for a short while at most.
    void Grabbed() {
        if (hold_) return;
        hold_.emplace();
        hold_->grabbed = true;
        hold_->next = FrontWindow();
        hold_->given = shown_;
        hold_->waitedOn = 0;
        deadline_.start(kGrabbedMs);
    }

    // Hands an input event on to Qt; a key goes first to the input method, or is composed, for the control it goes to
    // now.
    bool Dispatch(SystemEvent* event) {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto& key = static_cast<SystemKey&>(*event);
            ToWindowInFront(key);
            if (text_.Feed(key) != TypedText::Fed::Deliver) return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    void Dispatch(HeldEvent& held) {
        if (held.own)
            SendOwn(static_cast<SystemKey&>(*held.event));
        else
            Dispatch(held.event.get());
    }

    // Whether held input still has somewhere to go: a click on a window that has gone since goes nowhere; a key whose
    // window has gone goes to the focus.
    static bool StillAimed(HeldEvent& held) {
        auto& input = static_cast<QWindowSystemInterfacePrivate::UserEvent&>(*held.event);
        if (input.window) return true;
        if (!held.IsKey()) return false;
        input.flags |= SystemEvent::NullWindow;
        return true;
    }

    // A key read for a window that a modal window shown since blocks (the window system gave it to the window that
    // had the focus as it was typed, before the modal window's focus came) goes to that modal window, the one in
    // front: Qt would drop it. A key read for a menu that has closed since (the click on its item read with it)
    // goes to the window the menu was over, the one in front: Qt would give it to the menu.
    static void ToWindowInFront(SystemKey& key) {
        const bool toFocus = key.flags & SystemEvent::NullWindow;
        QWindow* window = toFocus ? QGuiApplication::focusWindow() : key.window.data();
        if (window && window->type() == Qt::Popup && !window->isVisible()) {
            QWidget* front = FrontWindow();
            if (front && front->isVisible() && front->windowHandle()) {
                key.window = front->windowHandle();
                key.flags &= ~SystemEvent::NullWindow;
            }
            return;
        }
        QWindow* blocking = nullptr;
        if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) || !blocking) return;
        key.window = blocking;
        key.flags &= ~SystemEvent::NullWindow;
    }

    // Whether an input event of the window system is held: every key while the hold lasts; a click made while keys
    // are held waits behind them, with its moves and its release. A click on a window that takes no keys (a
    // progress window's Cancel) is not for the window the keys wait for and acts at once, as does a click made
    // while no key waits.
    bool Holds(const SystemEvent& event) {
        if (event.type == QWindowSystemInterfacePrivate::Key) {
            Keep(std::make_unique<SystemKey>(static_cast<const SystemKey&>(event)));
            return true;
        }
        if (event.type != QWindowSystemInterfacePrivate::Mouse) return false;
        const auto& mouse = static_cast<const SystemMouse&>(event);
        if (!hold_->clickHeld) {
            if (mouse.buttonType != QEvent::MouseButtonPress || mouse.nonClientArea || !hold_->HasKeys()) return false;
            const QWidget* widget = WindowWidget(mouse.window);
            if (!widget || !TakesKeys(widget)) return false;
            hold_->clickHeld = true;
        }
        Keep(std::make_unique<SystemMouse>(mouse));
        return true;
    }

    void Keep(std::unique_ptr<SystemEvent> event) {
        HeldEvent held;
        held.event = std::move(event);
        hold_->events.push_back(std::move(held));
    }

    // Input being sent on when a hold begins was made before it: it waits with it, ahead of what is held already.
    void TakeSending() {
        for (const HeldEvent& held : sending_)
            if (!held.IsKey()) hold_->clickHeld = true;
        std::vector<HeldEvent>& events = hold_->events;
        events.insert(events.begin(), std::make_move_iterator(sending_.begin()),
                      std::make_move_iterator(sending_.end()));
        sending_.clear();
    }

    // The program's window drawn in a window of the window system (none: a menu, a tip).
    QWidget* WindowWidget(const QWindow* window) const {
        for (const QPointer<QWidget>& w : order_)
            if (w && window && w->windowHandle() == window) return w;
        return nullptr;
    }

    // A window is shown or made active: it is the one in front of the others now, and its closing is watched.
    void Shown(QWidget* widget, bool show) {
        if (show) {
            widget->setProperty(kShownAt, ++shown_);
            // A window of its own that opens while the program has the keys comes to the front with them, as a
            // window manager puts it (without one, nobody would); while a modal window is up it waits for that
            // window to close.
            if ((hold_ || QApplication::activeWindow()) && !widget->isModal() && !QApplication::activeModalWidget() &&
                !widget->testAttribute(Qt::WA_ShowWithoutActivating) && TakesKeys(widget)) {
                widget->raise();
                widget->activateWindow();
            }
        }
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [widget](const QPointer<QWidget>& w) { return !w || w == widget; }),
                     order_.end());
        order_.emplace_back(widget);
        if (QWindow* handle = widget->windowHandle())
            QObject::connect(handle, &QWindow::visibleChanged, this, &TypedKeys::VisibleChanged, Qt::UniqueConnection);
    }

    // A window leaves the screen. It is still up at the window system: when it has the keys (or is a modal window,
    // which has them or is about to), the window next in front gets them now, before the window system has nobody
    // to give a key to; keys typed meanwhile wait for it. A window given the keyboard whose focus has still to come
    // has the keys (while no shown window has the focus).
    void VisibleChanged(bool visible) {
        auto* handle = qobject_cast<QWindow*>(sender());
        if (visible || !handle) return;
        const QWindow* focus = QGuiApplication::focusWindow();
        QWidget* closing = WindowWidget(handle);
        const bool hadKeys = focus == handle || ((!focus || !focus->isVisible()) && closing && given_ == closing);
        if (!closing || !(hadKeys || closing->isModal())) return;
        QWidget* next = NextWindow(closing);
        if (!next) return;
        if (!hold_) {
            hold_.emplace();
            TakeSending();
        }
        if (!hold_->closing) hold_->closing = closing;
        // Keys held for an ask that goes on after the window it was made in has gone (a click on OK, which closed
        // it) wait for what the ask does next: the window uncovered is no window the ask brought up.
        if (hold_->depth > 0 && hold_->below == closing) hold_->below = next;
        hold_->next = next;
        hold_->given = shown_;
        hold_->waitedOn = 0;
        hold_->grabbed = false;
        if (hold_->depth == 0) WaitForAskOver(next);
        if (hold_->depth == 0) deadline_.start(kGivenMs);
        GiveKeyboard(next, closing);
    }

    // Keys given to a window that still runs what asked for the window that had them (a command whose window closed
    // and which goes on, a message its OK or a box it left showed) wait until that has run, for what it does next
    // (the focus back in the box left, another window, the link to the unit back).
    void WaitForAskOver(QWidget* window) {
        const auto asked = std::find(asks_.begin(), asks_.end(), window);
        if (asked == asks_.end()) return;
        hold_->depth = int(asked - asks_.begin()) + 1;
        hold_->begun = shown_;
        hold_->below = window;
    }

    // The window that has the activation when `closing` has gone: the modal window on top while one is up, else the
    // window shown or made active last.
    QWidget* NextWindow(const QWidget* closing) const {
        QWidget* last = nullptr;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            QWidget* w = *it;
            if (!w || w == closing || !w->isVisible() || !TakesKeys(w)) continue;
            if (w->isModal()) return w;
            if (!last) last = w;
        }
        return last;
    }

    // Puts the window in front and gives it the keys. On X11 the focus is set at once (also where a window manager
    // runs, which follows it), so that the window system gives the next key to one of the program's windows and not
    // to nobody: to the window itself, or, while a window manager has still to put a window just shown on the
    // screen, to the window below it until then. The window system serves nobody else from the look at the windows
    // to the focus set: a window manager that puts the window in front (and gives it the focus) does so before, and
    // the focus goes to it, or after, and the focus goes on to it from the window below; never back to the window
    // below once it is there.
    void GiveKeyboard(QWidget* window, const QWidget* closing) {
        given_ = window;
        xcb_connection_t* connection = X11Connection();
        if (connection) {
            xcb_grab_server(connection);
            const auto shown = [&](const QWidget* w) {
                return w && w != closing && w->isVisible() && w->windowHandle() &&
                       Viewable(connection, xcb_window_t(w->windowHandle()->winId()));
            };
            const QWidget* focus = shown(window) ? window : nullptr;
            for (auto it = order_.rbegin(); it != order_.rend() && !focus; ++it)
                if (shown(*it)) focus = *it;
            if (focus)
                xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(focus->windowHandle()->winId()),
                                    XCB_CURRENT_TIME);
            xcb_ungrab_server(connection);
            xcb_flush(connection);
        }
        window->raise();
        window->activateWindow();
        if (connection) xcb_flush(connection);
    }

    // Whether a window given the keys is still coming to them at the window system: not yet put on the screen, or
    // given the focus there that the program has still to hear of.
    static bool StillComing(const QWidget* window) {
        xcb_connection_t* connection = X11Connection();
        if (!connection || !window->windowHandle()) return false;
        const auto id = xcb_window_t(window->windowHandle()->winId());
        if (!Viewable(connection, id)) return true;
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const bool focused = focus && focus->focus == id;
        free(focus);
        return focused && QGuiApplication::focusWindow() != window->windowHandle();
    }

    // Whether the window system shows a window (a window manager may not have mapped one just shown yet).
    static bool Viewable(xcb_connection_t* connection, xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

    // The held keys go to the window in front once it is up for the operator: not the window they were typed over,
    // a form once its first Activate has run, on X11 once it has the focus, and once a control of it has the focus.
    void TryRelease() {
        if (!hold_) return;
        QWidget* front = FrontWindow();
        if (!front || !front->isVisible() || front == hold_->closing || !TakesKeys(front)) return;
        // The window's control has the focus: what it takes before its focus comes is taken as it comes.
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != front) return;
        // While the ask runs, the keys wait for the window asked for (the window below gets them when the ask has
        // ended, as a message that came and went leaves it in front).
        if (front == hold_->below && hold_->depth > 0) return;
        // Keys given to a window wait for it while it is up, not for one made active meanwhile; a window shown since
        // came up for them. Keys typed after a key the window manager took wait while the window they were typed over
        // is in front.
        if (hold_->grabbed) {
            if (front == hold_->next) return;
        } else if (hold_->next && hold_->next->isVisible() && front != hold_->next && ShownAt(front) <= hold_->given) {
            return;
        }
        if (std::find(pending_.begin(), pending_.end(), front) != pending_.end()) return;
        if (OnX11() && (!front->windowHandle() || QGuiApplication::focusWindow() != front->windowHandle())) return;
        Release(front);
    }

    void Release(QWidget* to) {
        std::vector<HeldEvent> events = std::move(hold_->events);
        hold_.reset();
        deadline_.stop();
        Deliver(std::move(events), to);
    }

    // Sends held input on, in the order made, as the window system's own: a key to the window in front (where it is
    // a shortcut again), a click to the window it was made on. One at a time, so that one that asks for a window
    // leaves the rest held for that window.
    void Deliver(std::vector<HeldEvent> events, QWidget* to) {
        QWindow* keysTo = to && to->isVisible() ? to->windowHandle() : QGuiApplication::focusWindow();
        for (HeldEvent& held : events) {
            if (held.IsKey()) {
                // No window to give the keys to now: each goes to the window that has the focus as Qt acts on it.
                auto& key = static_cast<SystemKey&>(*held.event);
                key.window = keysTo;
                if (keysTo)
                    key.flags &= ~SystemEvent::NullWindow;
                else
                    key.flags |= SystemEvent::NullWindow;
            }
            sending_.push_back(std::move(held));
        }
        SendOn();
    }

    // Sends on the input being sent, one event at a time, while the input method answers no key (input after one it
    // has waits for its answer).
    void SendOn() {
        for (;;) {
            // A key the input method dropped (its call failed) goes on first, as typed: the input after it waited. One
            // whose wait had ended goes before the key the input method has now.
            if (std::optional<SystemKey> key = text_.TakeUnanswered()) {
                if (text_.Compose(*key)) QWindowSystemEventHandler::sendEvent(&*key);
                continue;
            }
            if (text_.Answering() || sending_.empty()) break;
            HeldEvent held = std::move(sending_.front());
            sending_.pop_front();
            if (StillAimed(held)) Dispatch(held);
        }
    }

    static QPointer<TypedKeys>& Slot();
    // The asks open, outermost first: the window in front as each began.
    std::vector<QPointer<QWidget>> asks_;
    std::optional<Hold> hold_;
    // The count of windows shown.
    quint64 shown_ = 0;
    // Forms' modal windows whose first Activate has not run yet.
    std::vector<QPointer<QWidget>> pending_;
    // The program's windows, the one shown or made active last at the end.
    std::vector<QPointer<QWidget>> order_;
    QTimer deadline_;
    std::deque<HeldEvent> sending_;
    // Clicks the window system has still to hand over, the input that waits for them, and how long it waits.
    ClicksComing clicks_{X11Connection()};
    std::deque<HeldEvent> afterClick_;
    QTimer clickDeadline_;
    // What each key becomes as it is delivered: the desktop's input method's, or the program's composing.
    TypedText text_;
    // The key event the input method handed back last, as Qt hands it on.
    const QEvent* returnedKey_ = nullptr;
    // The window last given the keyboard, until a shown window has the focus.
    QPointer<QWidget> given_;
    // Windows busy that take the keys meanwhile (WindowTakesKeys).
    int busyTakesKeys_ = 0;
    bool pressTaken_ = false;
    const QEvent* passed_ = nullptr;
    // The time of the last key read from the window system, and of the last key before the window manager took the
    // keyboard (the keys after it wait for what it does).
    xcb_timestamp_t lastKeyTime_ = 0;
    std::optional<xcb_timestamp_t> grabAfter_;
};

QPointer<TypedKeys>& TypedKeys::Slot() {
    static QPointer<TypedKeys> instance;
    return instance;
}

void WatchTypedKeys() { TypedKeys::Instance(); }

bool TypedKeysHeld() {
    const TypedKeys* keys = TypedKeys::Existing();
    return keys && keys->Capturing();
}

bool TypedInputWaits() {
    const TypedKeys* keys = TypedKeys::Existing();
    return keys && keys->Waits();
}

WindowTakesKeys::WindowTakesKeys() {
    if (TypedKeys* keys = TypedKeys::Instance()) keys->BusyTakesKeys(1);
}

WindowTakesKeys::~WindowTakesKeys() {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->BusyTakesKeys(-1);
}

WindowAsked::WindowAsked(QWidget* runsIn) : keys_(TypedKeys::Instance()) {
    if (keys_) keys_->Begin(runsIn);
}

WindowAsked::~WindowAsked() {
    // The holder goes only with the application.
    if (keys_ && TypedKeys::Existing() == keys_) keys_->End();
}

ModalWindowKeys::ModalWindowKeys(QWidget* dialog) : dialog_(dialog) {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Pending(dialog, true);
}

ModalWindowKeys::~ModalWindowKeys() {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Pending(dialog_, false);
}

void ModalWindowKeys::Activated() {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Pending(dialog_, false);
}

} // namespace strovel::controls

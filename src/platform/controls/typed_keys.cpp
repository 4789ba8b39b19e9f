#include "platform/controls/typed_keys.h"
#include "platform/controls/key_line.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A key held: on X11 the window system's event (also for a key Qt had already taken from it), else Qt's event.
struct HeldKey {
    xcb_key_press_event_t native{};
    std::unique_ptr<QKeyEvent> qt;
    // Taken from Qt: it passed the window system before the keys taken from there in the same hold.
    bool fromQt = false;
    QPointer<QObject> receiver;
    // The modal window the key is held for (none: where the focus is when it is sent on).
    QPointer<QWidget> to;
};

// Keys held for the window that comes to the front next.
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
    std::vector<HeldKey> keys;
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

class TypedKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // The one holder of the application; nullptr without a widget application.
    static TypedKeys* Instance() {
        if (!Existing() && qobject_cast<QApplication*>(QCoreApplication::instance())) Slot() = new TypedKeys;
        return Existing();
    }
    static TypedKeys* Existing() { return Slot().data(); }

    bool Capturing() const { return hold_.has_value(); }

    void Begin() {
        ++asks_;
        if (!hold_) {
            hold_.emplace();
            hold_->depth = asks_;
            hold_->begun = shown_;
            hold_->below = FrontWindow();
        } else if (hold_->depth == 0) {
            // The keys given to a window wait for the window asked for now instead.
            hold_->depth = asks_;
            hold_->begun = shown_;
            hold_->below = hold_->next ? hold_->next.data() : FrontWindow();
            hold_->next = nullptr;
            deadline_.stop();
        }
        TakeWaiting();
    }

    // Keys being sent on, or waiting in the line to Qt, when a hold begins were typed before it: they wait with it.
    void TakeWaiting() {
        std::vector<HeldKey>& keys = hold_->keys;
        keys.insert(keys.begin(), std::make_move_iterator(sending_.begin()), std::make_move_iterator(sending_.end()));
        sending_.clear();
        if (!line_) return;
        for (LineKey& waiting : line_->TakeWaiting()) {
            HeldKey held;
            held.native = waiting.native;
            keys.push_back(std::move(held));
        }
    }

    void End() {
        --asks_;
        if (hold_ && hold_->depth > asks_) {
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
                deadline_.start();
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
        if (!watched->isWidgetType()) return false;
        if (line_) line_->Seen(*static_cast<const QKeyEvent*>(event));
        // The press that follows the shortcut check taken below is that key itself.
        const bool taken = std::exchange(pressTaken_, false) && type == QEvent::KeyPress;
        if (!Capturing()) return false;
        if (taken) return true;
        const auto* key = static_cast<const QKeyEvent*>(event);
        HeldKey held;
        held.fromQt = true;
        held.receiver = watched;
        // A key press is taken at its shortcut check, which comes first and reaches the window even where the modal
        // window being shown blocks it (Qt drops the press itself then). Held, it is no shortcut now; on X11 it is
        // one again when it is sent on.
        const bool press = type != QEvent::KeyRelease;
        if (OnX11() && key->nativeScanCode() != 0) {
            held.native.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
            held.native.detail = xcb_keycode_t(key->nativeScanCode());
            held.native.time = xcb_timestamp_t(key->timestamp());
            held.native.state = uint16_t(key->nativeModifiers());
            held.native.same_screen = 1;
        } else if (press) {
            held.qt = std::make_unique<QKeyEvent>(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                  key->isAutoRepeat(), key->count());
            held.qt->setTimestamp(key->timestamp());
        } else {
            held.qt.reset(key->clone());
        }
        hold_->keys.push_back(std::move(held));
        if (type == QEvent::ShortcutOverride) {
            pressTaken_ = true;
            event->accept();
        }
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !line_) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        return line_->Filter(reinterpret_cast<xcb_key_press_event_t*>(event));
    }

private:
    TypedKeys() : QObject(qApp) {
        qApp->installEventFilter(this);
        if (OnX11()) {
            line_ = new KeyLine(
                this, [this] { return Capturing(); },
                [this](const xcb_key_press_event_t& key) {
                    HeldKey held;
                    held.native = key;
                    hold_->keys.push_back(std::move(held));
                });
            qApp->installNativeEventFilter(this);
        }
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { TryRelease(); });
        // A window that never takes the keys a closing window left does not keep them: they go where the focus is.
        deadline_.setSingleShot(true);
        deadline_.setInterval(1000);
        QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
            if (hold_ && hold_->depth == 0) Release(nullptr);
        });
    }
    // The window keys are sent to goes with the program's connection to the window system.
    ~TypedKeys() override { qApp->removeNativeEventFilter(this); }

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
    // to give a key to; keys typed meanwhile wait for it.
    void VisibleChanged(bool visible) {
        auto* handle = qobject_cast<QWindow*>(sender());
        if (visible || !handle) return;
        const bool hadKeys = QGuiApplication::focusWindow() == handle;
        QWidget* closing = nullptr;
        for (const QPointer<QWidget>& w : order_)
            if (w && w->windowHandle() == handle) closing = w;
        if (!closing || !(hadKeys || closing->isModal())) return;
        QWidget* next = NextWindow(closing);
        if (!next) return;
        if (!hold_) {
            hold_.emplace();
            TakeWaiting();
        }
        if (!hold_->closing) hold_->closing = closing;
        hold_->next = next;
        hold_->given = shown_;
        if (hold_->depth == 0) deadline_.start();
        GiveKeyboard(next, closing);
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
    // screen, to the window below it until then.
    void GiveKeyboard(QWidget* window, const QWidget* closing) {
        if (xcb_connection_t* connection = X11Connection()) {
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
        }
        window->raise();
        window->activateWindow();
        Flush();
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
    // a form once its first Activate has run, on X11 once it has the focus (so that keys sent on reach it).
    void TryRelease() {
        if (!hold_) return;
        QWidget* front = FrontWindow();
        if (!front || !front->isVisible() || front == hold_->below || front == hold_->closing || !TakesKeys(front))
            return;
        // Keys given to a window wait for it while it is up, not for one made active meanwhile; a window shown since
        // came up for them.
        if (hold_->next && hold_->next->isVisible() && front != hold_->next && ShownAt(front) <= hold_->given) return;
        if (std::find(pending_.begin(), pending_.end(), front) != pending_.end()) return;
        if (OnX11() && (!front->windowHandle() || QGuiApplication::focusWindow() != front->windowHandle())) return;
        Release(front);
    }

    void Release(QWidget* to) {
        std::vector<HeldKey> keys = std::move(hold_->keys);
        hold_.reset();
        deadline_.stop();
        Deliver(std::move(keys), to);
    }

    // Sends keys on, in the order typed: on X11 through the window system, so that they reach Qt's focus window as
    // typed keys do, one at a time, and a key typed meanwhile comes after them. Without it a key sent on that asks for
    // a window leaves the rest held for that window.
    void Deliver(std::vector<HeldKey> keys, QWidget* to) {
        if (line_) {
            std::stable_sort(keys.begin(), keys.end(), [](const HeldKey& a, const HeldKey& b) {
                const int32_t apart = int32_t(a.native.time - b.native.time);
                return apart < 0 || (apart == 0 && a.fromQt && !b.fromQt);
            });
            std::vector<LineKey> line;
            for (const HeldKey& key : keys)
                line.push_back({key.native, to});
            line_->Send(std::move(line));
            return;
        }
        for (HeldKey& key : keys) {
            key.to = to;
            sending_.push_back(std::move(key));
        }
        while (!sending_.empty()) {
            HeldKey key = std::move(sending_.front());
            sending_.pop_front();
            SendQt(key);
        }
    }

    static void SendQt(const HeldKey& key) {
        QWidget* target = QApplication::focusWidget();
        if (key.to && key.to->isVisible() && (!target || target->window() != key.to))
            target = key.to->focusWidget() ? key.to->focusWidget() : key.to.data();
        QObject* receiver = target ? static_cast<QObject*>(target) : key.receiver.data();
        if (receiver) QApplication::sendEvent(receiver, key.qt.get());
    }

    static void Flush() {
        if (xcb_connection_t* connection = X11Connection()) xcb_flush(connection);
    }

    static QPointer<TypedKeys>& Slot();
    int asks_ = 0;
    std::optional<Hold> hold_;
    // The count of windows shown.
    quint64 shown_ = 0;
    // Forms' modal windows whose first Activate has not run yet.
    std::vector<QPointer<QWidget>> pending_;
    // The program's windows, the one shown or made active last at the end.
    std::vector<QPointer<QWidget>> order_;
    QTimer deadline_;
    // The window system's keys on their way to Qt (X11 only).
    KeyLine* line_ = nullptr;
    std::deque<HeldKey> sending_;
    bool pressTaken_ = false;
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

WindowAsked::WindowAsked() : keys_(TypedKeys::Instance()) {
    if (keys_) keys_->Begin();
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

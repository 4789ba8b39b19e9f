#include "platform/controls/typed_keys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace strovel::controls {

namespace {

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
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

// The keys held for one window being asked for.
struct Hold {
    // The asks open when it began: it ends with the ask that began it.
    int depth = 0;
    // The modal window up when it began; a later one is the window asked for.
    QPointer<QWidget> modalBefore;
    // The modal window that took it, and whether that window's first Activate has run.
    bool claimed = false;
    QPointer<QWidget> owner;
    bool activated = false;
    // Its keys went to the window that came up; keys typed from then on go there directly.
    bool released = false;
    std::vector<HeldKey> keys;
};

} // namespace

class TypedKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // The one holder of the application; nullptr without a widget application.
    static TypedKeys* Instance() {
        if (!Existing() && qobject_cast<QApplication*>(QCoreApplication::instance())) Slot() = new TypedKeys;
        return Existing();
    }
    static TypedKeys* Existing() { return Slot().data(); }

    bool Capturing() const { return !holds_.empty() && !holds_.back().released; }

    void Begin() {
        ++asks_;
        if (holds_.empty() || holds_.back().released || holds_.back().claimed) {
            Hold hold;
            hold.depth = asks_;
            hold.modalBefore = QApplication::activeModalWidget();
            holds_.push_back(std::move(hold));
        }
        // Keys being sent on when a window is asked for were typed before the ask: they wait for that window too.
        std::vector<HeldKey>& keys = holds_.back().keys;
        keys.insert(keys.begin(), std::make_move_iterator(sending_.begin()), std::make_move_iterator(sending_.end()));
        sending_.clear();
    }

    void End() {
        --asks_;
        while (!holds_.empty() && holds_.back().depth > asks_) {
            Hold hold = std::move(holds_.back());
            holds_.pop_back();
            if (hold.released || hold.keys.empty()) continue;
            // No window came up for them: they wait for the window still being asked for, else go on now.
            if (!holds_.empty() && !holds_.back().released) {
                std::vector<HeldKey>& below = holds_.back().keys;
                below.insert(below.end(), std::make_move_iterator(hold.keys.begin()),
                             std::make_move_iterator(hold.keys.end()));
            } else {
                Deliver(std::move(hold.keys), nullptr);
            }
        }
        TryRelease();
    }

    // The window asked for last is this modal window.
    void Claim(QWidget* dialog) {
        holds_.back().claimed = true;
        holds_.back().owner = dialog;
    }

    void Activated(QWidget* dialog) {
        for (Hold& hold : holds_)
            if (hold.claimed && hold.owner == dialog) hold.activated = true;
        TryRelease();
    }

    // The window closed: its ask, while it lasts, waits for the next window again.
    void Closed(QWidget* dialog) {
        for (Hold& hold : holds_)
            if (hold.claimed && hold.owner == dialog) {
                hold.claimed = false;
                hold.owner = nullptr;
                hold.activated = false;
                hold.released = false;
                hold.modalBefore = QApplication::activeModalWidget();
            }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        if (!watched->isWidgetType()) return false;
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
        holds_.back().keys.push_back(std::move(held));
        if (type == QEvent::ShortcutOverride) {
            pressTaken_ = true;
            event->accept();
        }
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const bool ours = (event->response_type & 0x80) && postbox_ != XCB_NONE && key->child == postbox_;
        if (ours) --outstanding_;
        if (Capturing()) {
            HeldKey held;
            held.native = *key;
            holds_.back().keys.push_back(std::move(held));
            return true;
        }
        if (!ours) {
            if (outstanding_ <= 0) return false;
            // Typed while keys sent on are on their way: it follows them.
            HeldKey held;
            held.native = *key;
            Resend(held);
            Flush();
            return true;
        }
        // A key sent on goes where the focus is now, as a key typed now would.
        key->child = XCB_NONE;
        if (QWindow* focus = QGuiApplication::focusWindow()) key->event = xcb_window_t(focus->winId());
        return false;
    }

private:
    TypedKeys() : QObject(qApp) {
        qApp->installEventFilter(this);
        if (OnX11()) qApp->installNativeEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { TryRelease(); });
    }
    // The window keys are sent to goes with the program's connection to the window system.
    ~TypedKeys() override { qApp->removeNativeEventFilter(this); }

    // The keys of the hold on top go to its window once that window is up for the operator: a modal window that
    // took the hold, once its first Activate has run, else any other modal window that came up since (the file
    // dialog, an input box); on X11 once it has the focus, so that keys sent on reach it.
    void TryRelease() {
        if (holds_.empty() || holds_.back().released) return;
        Hold& hold = holds_.back();
        QWidget* to = nullptr;
        if (hold.claimed) {
            if (!hold.owner || !hold.activated) return;
            to = hold.owner;
        } else {
            to = QApplication::activeModalWidget();
            if (!to || to == hold.modalBefore) return;
        }
        if (OnX11() && (!to->windowHandle() || QGuiApplication::focusWindow() != to->windowHandle())) return;
        hold.released = true;
        Deliver(std::exchange(hold.keys, {}), to);
    }

    // Sends keys on, in the order typed: on X11 through the window system, so that they reach Qt's focus window
    // as typed keys do and a key typed meanwhile comes after them. A key sent on that asks for a window (on X11
    // that cannot happen here) leaves the rest held for that window.
    void Deliver(std::vector<HeldKey> keys, QWidget* to) {
        if (OnX11())
            std::stable_sort(keys.begin(), keys.end(), [](const HeldKey& a, const HeldKey& b) {
                const auto at = [](const HeldKey& k) {
                    return k.qt ? xcb_timestamp_t(k.qt->timestamp()) : k.native.time;
                };
                const int32_t apart = int32_t(at(a) - at(b));
                return apart < 0 || (apart == 0 && a.fromQt && !b.fromQt);
            });
        for (HeldKey& key : keys) {
            key.to = to;
            sending_.push_back(std::move(key));
        }
        while (!sending_.empty()) {
            HeldKey key = std::move(sending_.front());
            sending_.pop_front();
            if (key.qt)
                SendQt(key);
            else
                Resend(key);
        }
        Flush();
    }

    static void SendQt(const HeldKey& key) {
        QWidget* target = QApplication::focusWidget();
        if (key.to && key.to->isVisible() && (!target || target->window() != key.to))
            target = key.to->focusWidget() ? key.to->focusWidget() : key.to.data();
        QObject* receiver = target ? static_cast<QObject*>(target) : key.receiver.data();
        if (receiver) QApplication::sendEvent(receiver, key.qt.get());
    }

    void Resend(const HeldKey& held) {
        xcb_connection_t* connection = X11Connection();
        if (!connection) return;
        if (postbox_ == XCB_NONE) {
            // The keys are sent to a window of our own that lives as long as the program, so that each comes back
            // even when the window it is for has gone meanwhile.
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            root_ = screen->root;
            postbox_ = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, postbox_, root_, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        xcb_key_press_event_t key = held.native;
        key.response_type &= 0x7f;
        if (key.root == XCB_NONE) key.root = root_;
        if (held.to && held.to->windowHandle())
            key.event = xcb_window_t(held.to->windowHandle()->winId());
        else if (QWindow* focus = QGuiApplication::focusWindow())
            key.event = xcb_window_t(focus->winId());
        // The mark that tells a key sent on from a typed one (Qt does not read a key's child window).
        key.child = postbox_;
        xcb_send_event(connection, 0, postbox_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        ++outstanding_;
    }

    static void Flush() {
        if (xcb_connection_t* connection = OnX11() ? X11Connection() : nullptr) xcb_flush(connection);
    }

    static QPointer<TypedKeys>& Slot();
    int asks_ = 0;
    std::vector<Hold> holds_;
    std::deque<HeldKey> sending_;
    int outstanding_ = 0;
    bool pressTaken_ = false;
    xcb_window_t postbox_ = XCB_NONE;
    xcb_window_t root_ = XCB_NONE;
};

QPointer<TypedKeys>& TypedKeys::Slot() {
    static QPointer<TypedKeys> instance;
    return instance;
}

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
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Claim(dialog);
}

ModalWindowKeys::~ModalWindowKeys() {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Closed(dialog_);
}

void ModalWindowKeys::Activated() {
    if (TypedKeys* keys = TypedKeys::Existing()) keys->Activated(dialog_);
}

} // namespace strovel::controls

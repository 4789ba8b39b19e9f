/*
 * Moves X key presses on to Qt through three states: nothing on its way, a key sent round through
 * the X server, a key in Qt's hands. Filter sorts each arriving event into held, waiting or let
 * through. Seen, the two timers or the key's own return bring the state back to Idle, and Pump
 * then sends the front of waiting_ round, to arrive in Filter again as a new event. Pump does
 * nothing while keys are held, so it has to be called once holding ends.
 */
#include "platform/controls/key_line.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace strovel::controls {

xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

KeyLine::KeyLine(QObject* parent, std::function<bool()> held, std::function<void(const xcb_key_press_event_t&)> hold)
    : QObject(parent), held_(std::move(held)), hold_(std::move(hold)) {
    inQtEnds_.setSingleShot(true);
    inQtEnds_.setInterval(0);
    // A zero timer fires once the events already queued are handled. If no control has reported
    // the key by then, the line stops waiting for it.
    QObject::connect(&inQtEnds_, &QTimer::timeout, this, [this] {
        if (state_ != State::InQt) return;
        state_ = State::Idle;
        Pump();
    });
    roundEnds_.setSingleShot(true);
    roundEnds_.setInterval(500);
    QObject::connect(&roundEnds_, &QTimer::timeout, this, [this] {
        if (state_ != State::SentRound) return;
        state_ = State::Idle;
        Pump();
    });
}

KeyLine::~KeyLine() = default;

bool KeyLine::Filter(xcb_key_press_event_t* key) {
    // The X server sets the top bit on events sent by a program, and the child window tells this
    // line's own from others. Until the first Resend there is no postbox, and a sent event without
    // a child would match.
    const bool round = (key->response_type & 0x80) && postbox_ != XCB_NONE && key->child == postbox_;
    if (round && state_ == State::SentRound) {
        state_ = State::Idle;
        roundEnds_.stop();
    }
    if (held_()) {
        hold_(*key);
        return true;
    }
    // With A in Qt and B waiting, a typed C goes behind B. Even when Idle, a typed key must queue
    // if others wait, or it would overtake them.
    if (state_ != State::Idle || (!round && !waiting_.empty())) {
        // A key sent round comes back ahead of those waiting behind it.
        LineKey waiting{*key, nullptr};
        if (round) {
            waiting_.push_front(waiting);
        } else {
            waiting_.push_back(waiting);
        }
        Pump();
        return true;
    }
    state_ = State::InQt;
    current_ = *key;
    inQtEnds_.start();
    if (round) {
        // A key sent round goes where the focus is now, as a key typed now would.
        key->child = XCB_NONE;
        if (QWindow* focus = QGuiApplication::focusWindow()) key->event = xcb_window_t(focus->winId());
    }
    return false;
}

void KeyLine::Seen(const QKeyEvent& key) {
    // Code and server time together name the key, so a repeat of the same key with another time
    // does not free the line.
    if (state_ != State::InQt || key.nativeScanCode() != current_.detail || xcb_timestamp_t(key.timestamp()) != current_.time)
        return;
    state_ = State::Idle;
    inQtEnds_.stop();
    Pump();
}

void KeyLine::Send(std::vector<LineKey> keys) {
    for (LineKey& key : keys)
        waiting_.push_back(std::move(key));
    Pump();
}

std::vector<LineKey> KeyLine::TakeWaiting() {
    // A key already sent round is not in waiting_; Filter holds it on its return if holding is
    // still on.
    std::vector<LineKey> keys(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    return keys;
}

void KeyLine::Pump() {
    if (state_ != State::Idle || waiting_.empty() || held_()) return;
    const LineKey key = waiting_.front();
    waiting_.pop_front();
    Resend(key);
    state_ = State::SentRound;
    current_ = key.native;
    roundEnds_.start();
}

void KeyLine::Resend(const LineKey& held) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    // Made at first use and never mapped, so nothing shows on screen.
    if (postbox_ == XCB_NONE) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root_ = screen->root;
        postbox_ = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, postbox_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    xcb_key_press_event_t key = held.native;
    key.response_type &= 0x7f;
    if (key.root == XCB_NONE) key.root = root_;
    // This names the window Qt gives the key to, though the event itself is sent to the postbox.
    // With neither a target nor a focus window, the key keeps its old one.
    if (held.to && held.to->windowHandle())
        key.event = xcb_window_t(held.to->windowHandle()->winId());
    else if (QWindow* focus = QGuiApplication::focusWindow())
        key.event = xcb_window_t(focus->winId());
    // The mark that tells a key sent round from a typed one (Qt does not read a key's child window).
    key.child = postbox_;
    // With an empty mask the server delivers to the program that created the window. Without the
    // flush the event could sit in the output buffer while roundEnds_ runs.
    xcb_send_event(connection, 0, postbox_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    xcb_flush(connection);
}

} // namespace strovel::controls

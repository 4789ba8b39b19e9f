#pragma once

// The line by which the X server's keys reach Qt: one key at a time, in the order typed.
//
// The window system hands the program its events in batches, and Qt acts on the keys of a batch only once it has read
// the whole batch. A key that acts (a menu key that opens a window, the key that closes one) would so act only after
// the keys typed behind it had gone past the program's key holder, on to the window they were typed over. So a key
// goes on to Qt only once Qt has acted on the key before it; a key typed meanwhile waits in the line and is sent round
// through the window system when its turn comes, as are the keys the holder sends on.

#include <QPointer>
#include <QTimer>
#include <xcb/xcb.h>

#include <deque>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace strovel::controls {

// The program's connection to the X server (nullptr off X11).
xcb_connection_t* X11Connection();

struct LineKey {
    xcb_key_press_event_t native{};
    // The window the key is for (none: where the focus is when it goes on).
    QPointer<QWidget> to;
};

class KeyLine : public QObject {
public:
    // `held` says whether keys are being held now, `hold` takes a key to hold.
    KeyLine(QObject* parent, std::function<bool()> held, std::function<void(const xcb_key_press_event_t&)> hold);
    ~KeyLine() override;

    // A key event of the window system: false when it goes on to Qt now, true when it was taken (held, or waiting in
    // the line).
    bool Filter(xcb_key_press_event_t* key);
    // Qt has reached a key (a control got it): the key on its way to Qt is there.
    void Seen(const QKeyEvent& key);
    // Sends keys on, behind those waiting.
    void Send(std::vector<LineKey> keys);
    // Takes out the keys waiting in the line (they are held from now on).
    std::vector<LineKey> TakeWaiting();
    // The keys may move on (holding has ended).
    void Pump();

private:
    enum class State { Idle, SentRound, InQt };
    void Resend(const LineKey& key);

    std::function<bool()> held_;
    std::function<void(const xcb_key_press_event_t&)> hold_;
    std::deque<LineKey> waiting_;
    State state_ = State::Idle;
    // The key on its way, round the window system or to Qt.
    xcb_key_press_event_t current_{};
    // Qt drops a key whose window a modal window blocks: the key is no longer on its way once Qt has read on.
    QTimer inQtEnds_;
    // A key sent round that never comes back (Qt took it out of its queue as a key's repeat) stops the line no longer.
    QTimer roundEnds_;
    // The window keys are sent round to: the program's own, so that each comes back even when the window it is for
    // has gone meanwhile; it marks them as sent round.
    xcb_window_t postbox_ = XCB_NONE;
    xcb_window_t root_ = XCB_NONE;
};

} // namespace strovel::controls

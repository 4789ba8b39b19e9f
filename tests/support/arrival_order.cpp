/*
 * Records key and button presses in the order X events reach the application, each with its server
 * time. The constructor hooks the object into Qt's native event filters and the destructor unhooks
 * it; in between, nativeEventFilter fills the list and counters that ClickOvertaken and the
 * getters read.
 */
#include "support/arrival_order.h"

#include "platform/controls/clicks_coming.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace strovel::test {

namespace {

xcb_connection_t* Connection() {
    // Null without an application, or when Qt runs on a platform other than X11.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// The application object must exist already: its instance is used unchecked here.
ArrivalOrder::ArrivalOrder() : xinput_(controls::XInputCode(Connection())) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ArrivalOrder::~ArrivalOrder() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void ArrivalOrder::Restart() {
    handed_.clear();
    keyPresses_ = 0;
    releases_ = 0;
}

QString ArrivalOrder::ClickOvertaken() const {
    for (size_t i = 0; i < handed_.size(); ++i) {
        if (handed_[i].key) continue;
        int later = 0;
        // X times are 32-bit and wrap, so the signed difference decides: a key at 5 counts as
        // later than a click at 0xFFFFFFFE (difference 7).
        for (size_t j = 0; j < i; ++j)
            if (handed_[j].key && int32_t(handed_[j].time - handed_[i].time) > 0) ++later;
        if (later > 0)
            return QStringLiteral("the window system handed over a click after %1 key(s) typed after it").arg(later);
    }
    return {};
}

bool ArrivalOrder::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; masked off, those count too.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        handed_.push_back({true, static_cast<const xcb_key_press_event_t*>(message)->time});
        ++keyPresses_;
        break;
    case XCB_BUTTON_PRESS:
        handed_.push_back({false, static_cast<const xcb_button_press_event_t*>(message)->time});
        break;
    case XCB_BUTTON_RELEASE:
        ++releases_;
        break;
    case XCB_GE_GENERIC:
        // Qt reads clicks as XInput 2 events; each comes from the device that made it and from the pointer that device
        // moves, which is the one Qt acts on and the one a window manager's grab holds back.
        if (const auto button = controls::ReadButton(message, xinput_); button && !button->fromDevice) {
            if (button->press)
                handed_.push_back({false, button->time});
            else
                ++releases_;
        }
        break;
    default:
        break;
    }
    // False lets Qt go on to handle the event, so watching changes nothing.
    return false;
}

} // namespace strovel::test

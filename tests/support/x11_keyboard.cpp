#include "support/x11_keyboard.h"

#include "platform/controls/typed_keys.h"
#include "support/pump_until.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

namespace strovel::test {

namespace {

xcb_connection_t* X11() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The first event code of the keyboard extension on the program's connection (0: none).
uint8_t KeyboardExtensionEvent() {
    xcb_connection_t* connection = X11();
    if (!connection) return 0;
    static const char kName[] = "XKEYBOARD";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, uint16_t(sizeof kName - 1), kName), nullptr);
    const uint8_t first = reply && reply->present ? reply->first_event : 0;
    free(reply);
    return first;
}

// Counts the notices of a changed keymap that reach the program: the core one, or the keyboard extension's, which
// a program that uses the extension (Qt does) gets in its place.
class MapChanges : public QAbstractNativeEventFilter {
public:
    MapChanges() : keyboardEvent_(KeyboardExtensionEvent()) { qApp->installNativeEventFilter(this); }
    ~MapChanges() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t code = event->response_type & 0x7f;
        // The extension's kind of event is in its second byte: a new keyboard (0) or a changed map (1); its state
        // notices (modifiers pressed) are none of these.
        if (code == XCB_MAPPING_NOTIFY || (keyboardEvent_ != 0 && code == keyboardEvent_ && event->pad0 <= 1)) ++count;
        return false;
    }
    int count = 0;

private:
    const uint8_t keyboardEvent_;
};

void SetLayout(const QString& layout) {
    QProcess::execute(QStringLiteral("setxkbmap"), {"-display", qEnvironmentVariable("DISPLAY"), layout});
}

// The key symbols on every key of the display's keymap, and how many each key has.
struct Keymap {
    std::vector<xcb_keysym_t> symbols;
    int perKey = 0;
    xcb_keycode_t first = 0;
};
Keymap ReadKeymap(xcb_connection_t* connection) {
    Keymap map;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    map.first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    if (!reply) return map;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    map.perKey = reply->keysyms_per_keycode;
    map.symbols.assign(symbols, symbols + count * map.perKey);
    free(reply);
    return map;
}

// Makes the changes sent take effect and waits until the program has read the changed map: one notice at least
// (`before` counted already), then none for a while, as a layout set comes in several.
bool Settle(xcb_connection_t* connection, const MapChanges& changes, int before) {
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const bool changed = PumpUntil([&] { return changes.count > before; });
    int seen = changes.count;
    QElapsedTimer quiet;
    quiet.start();
    PumpUntil(
        [&] {
            if (changes.count != seen) {
                seen = changes.count;
                quiet.restart();
            }
            return quiet.elapsed() > 150;
        });
    return changed;
}

} // namespace

void NoKeyRepeat() {
    xcb_connection_t* connection = X11();
    if (!connection) return;
    // The core keyboard's setting: the display applies it to every keyboard attached to it, XTest's too.
    const uint32_t off[] = {XCB_AUTO_REPEAT_MODE_OFF};
    free(xcb_request_check(connection, xcb_change_keyboard_control_checked(connection, XCB_KB_AUTO_REPEAT_MODE, off)));
}

bool TypedWaitOver(const QElapsedTimer& clock, int ms) {
    return clock.elapsed() > ms && (clock.elapsed() > ms + 15000 || !controls::TypedInputWaits());
}

void TypeInTurn(const QStringList& xdotoolArguments) {
    static QPointer<QProcess> last;
    if (last && last->state() != QProcess::NotRunning) last->waitForFinished(kStallMs);
    // One still running after that is left to end (killed, it could leave a key held down).
    if (last && last->state() == QProcess::NotRunning) delete last;
    last = new QProcess(qApp);
    last->start(QStringLiteral("xdotool"), xdotoolArguments);
}

KeyboardLayout::KeyboardLayout(const QString& layout, const QStringList& symbols) {
    xcb_connection_t* connection = X11();
    if (!connection) return;
    MapChanges changes;
    SetLayout(layout);
    Settle(connection, changes, 0);
    const Keymap map = ReadKeymap(connection);
    if (map.perKey == 0) return;
    const int before = changes.count;
    for (const QString& name : symbols) {
        const xcb_keysym_t symbol = xkb_keysym_from_name(name.toLatin1().constData(), XKB_KEYSYM_NO_FLAGS);
        if (symbol == XKB_KEY_NoSymbol) return;
        // On a key already, unshifted or shifted (xdotool presses Shift; a third level such as AltGr's it may not).
        bool onAKey = false;
        for (size_t at = 0; at < map.symbols.size() && !onAKey; ++at)
            onAKey = map.symbols[at] == symbol && int(at % size_t(map.perKey)) < 2;
        if (onAKey) continue;
        // The free key code nearest the top, not taken already.
        const int keys = int(map.symbols.size()) / map.perKey;
        int spare = -1;
        for (int i = keys - 1; i >= 0 && spare < 0; --i) {
            const auto code = xcb_keycode_t(map.first + i);
            const bool unused = std::all_of(map.symbols.begin() + i * map.perKey,
                                            map.symbols.begin() + (i + 1) * map.perKey,
                                            [](xcb_keysym_t k) { return k == 0; });
            if (unused && std::find(taken_.begin(), taken_.end(), code) == taken_.end()) spare = i;
        }
        if (spare < 0) return;
        const xcb_keysym_t both[2] = {symbol, symbol};
        const auto code = xcb_keycode_t(map.first + spare);
        xcb_change_keyboard_mapping(connection, 1, code, 2, both);
        taken_.push_back(code);
    }
    ready_ = taken_.empty() || Settle(connection, changes, before);
}

KeyboardLayout::~KeyboardLayout() {
    xcb_connection_t* connection = X11();
    if (!connection) return;
    MapChanges changes;
    const xcb_keysym_t none[2] = {0, 0};
    for (const unsigned char code : taken_)
        xcb_change_keyboard_mapping(connection, 1, code, 2, none);
    if (!taken_.empty()) Settle(connection, changes, changes.count);
    const int before = changes.count;
    SetLayout(QStringLiteral("us"));
    Settle(connection, changes, before);
}

} // namespace strovel::test

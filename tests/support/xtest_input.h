#pragma once

// The X server's keyboard and pointer, driven through the XTest extension on a connection of their own: the X server
// makes of them the events a keyboard and a mouse make. Needs libxcb-xtest (link PkgConfig::XCB_XTEST).

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace strovel::test {

class XTestInput {
public:
    // X keysyms of the modifier keys (a Latin-1 character's keysym is its code).
    static constexpr uint32_t kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9;

    XTestInput() : x_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(x_)) return;
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(x_, &xcb_test_id);
        if (!xtest || !xtest->present) return;
        const xcb_setup_t* setup = xcb_get_setup(x_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            x_, xcb_get_keyboard_mapping(x_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!map) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        const int columns = map->keysyms_per_keycode;
        // Each keysym on the first key that has it, unshifted before shifted.
        for (int column : {1, 0})
            for (int i = count - 1; i >= 0; --i)
                if (column < columns && syms[i * columns + column])
                    keys_[syms[i * columns + column]] = {uint8_t(setup->min_keycode + i), column == 1};
        free(map);
    }
    ~XTestInput() { xcb_disconnect(x_); }
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // Why it cannot type `text`; empty when it can.
    std::string WhyNot(const QString& text = QString()) const {
        if (xcb_connection_has_error(x_)) return "no X display";
        if (keys_.empty()) return "the X server has no XTest extension";
        for (const QChar c : text)
            if (!keys_.count(c.unicode())) return "no key types '" + QString(c).toStdString() + "'";
        return {};
    }
    bool HasKey(uint32_t sym) const { return keys_.count(sym) > 0; }
    // Whether the keysym's key types it with Shift held.
    bool Shifted(uint32_t sym) const { return HasKey(sym) && keys_.at(sym).shifted; }

    // Presses or releases the key of a keysym (false when the keyboard has none).
    bool Key(uint32_t sym, bool down) {
        const auto key = keys_.find(sym);
        if (key == keys_.end()) return false;
        xcb_test_fake_input(x_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key->second.code, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        return true;
    }
    // Types each character, Shift held for those that need it (false when one has no key).
    bool Type(const QString& text) {
        bool typed = true;
        for (const QChar c : text) {
            const bool shifted = Shifted(c.unicode());
            if (shifted) Key(kShift, true);
            typed = Key(c.unicode(), true) && Key(c.unicode(), false) && typed;
            if (shifted) Key(kShift, false);
        }
        return typed;
    }
    // The pointer to a place of the screen, and a click of its left button there.
    void Click(int x, int y) {
        xcb_test_fake_input(x_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), int16_t(x), int16_t(y), 0);
        xcb_test_fake_input(x_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // Returns once the X server has taken all that was sent.
    void Sync() { free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

    xcb_connection_t* connection() const { return x_; }
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root; }

private:
    struct KeyCode {
        uint8_t code = 0;
        bool shifted = false;
    };
    xcb_connection_t* x_;
    std::map<xcb_keysym_t, KeyCode> keys_;
};

} // namespace strovel::test

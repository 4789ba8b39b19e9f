/*
 * Keeps a list of button presses and releases announced by a device but not yet handed over,
 * matched by their X server time. Read adds entries and HandedOver removes them, while Before
 * tells whether an earlier one is still outstanding. ForgetOlderThan drops entries that waited too
 * long, and MsUntilOldest gives the wait until the first reaches that age.
 */
#include "platform/controls/clicks_coming.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace strovel::controls {

namespace {

// An XInput 2 button event: its kind, device, time, button and the device behind it, at fixed places.
constexpr uint16_t kButtonPress = 4;
constexpr uint16_t kButtonRelease = 5;
constexpr int kKindAt = 8;
constexpr int kDeviceAt = 10;
constexpr int kTimeAt = 12;
constexpr int kButtonAt = 16;
constexpr int kSourceAt = 56;

template <class T> T At(const void* event, int offset) {
    // Copying the bytes avoids reading through a pointer that may be misaligned for T.
    T value;
    std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof value);
    return value;
}

} // namespace

uint8_t XInputCode(xcb_connection_t* connection) {
    // A code of 0 makes ReadButton reject every event, so without a connection the list stays
    // empty.
    if (!connection) return 0;
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, uint16_t(std::strlen(name)), name), nullptr);
    const uint8_t code = reply && reply->present ? reply->major_opcode : 0;
    // xcb hands the reply to the caller to free; the code was copied out first.
    std::free(reply);
    return code;
}

std::optional<ButtonEvent> ReadButton(const void* event, uint8_t xinput) {
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    // The mask drops the top bit, which marks events sent by another client. Extensions share the
    // generic type, so the extension code must match too.
    if (!xinput || (generic->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != xinput) return {};
    const auto kind = At<uint16_t>(event, kKindAt);
    if (kind != kButtonPress && kind != kButtonRelease) return {};
    return ButtonEvent{kind == kButtonPress, At<uint32_t>(event, kTimeAt), At<uint32_t>(event, kButtonAt),
                       At<uint16_t>(event, kDeviceAt) == At<uint16_t>(event, kSourceAt)};
}

ClicksComing::ClicksComing(xcb_connection_t* connection) : xinput_(XInputCode(connection)) {}

void ClicksComing::Read(const void* event) {
    const std::optional<ButtonEvent> button = ReadButton(event, xinput_);
    // The left, middle and right buttons (a wheel's steps come otherwise for Qt), from the device that made them.
    if (button && button->fromDevice && button->button >= 1 && button->button <= 3) {
        coming_.push_back({button->time, {}});
        coming_.back().read.start();
    }
}

void ClicksComing::HandedOver(unsigned long time) {
    const auto it = std::find_if(coming_.begin(), coming_.end(), [time](const Coming& c) { return c.time == time; });
    if (it != coming_.end()) coming_.erase(it);
}

bool ClicksComing::Before(unsigned long time) const {
    // The signed difference survives the wrap of the 32-bit clock: 0x10 less 0xFFFFFFF0 is 32, so
    // that click counts as earlier. Equal times do not.
    return std::any_of(coming_.begin(), coming_.end(),
                       [time](const Coming& c) { return int32_t(uint32_t(time) - c.time) > 0; });
}

void ClicksComing::ForgetOlderThan(int ms) {
    coming_.erase(std::remove_if(coming_.begin(), coming_.end(), [ms](const Coming& c) { return c.read.hasExpired(ms); }),
                  coming_.end());
}

int ClicksComing::MsUntilOldest(int ms) const {
    if (coming_.empty()) return 0;
    // Entries are appended in reading order, so the front is the oldest. With ms 500 and 180
    // elapsed the result is 320; an overdue entry gives 1, since 0 means none.
    return std::max(1, ms - int(coming_.front().read.elapsed()));
}

} // namespace strovel::controls

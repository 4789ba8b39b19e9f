#pragma once

#include <array>
#include <cstdint>

namespace strovel {

// One box of a capture-matrix row as the editor holds it: its value (0, 1 checked, 2 greyed)
// and whether it is enabled.
struct CaptureBox {
    int value = 0;
    bool enabled = false;
    bool operator==(const CaptureBox&) const = default;
};
// A stimulus row: the Start Event, End Event and Start Next Event boxes.
struct CaptureRow {
    CaptureBox start, end, next;
    bool operator==(const CaptureRow&) const = default;
};

// The stored capture-map value of a row: 4, 2, 1 for a Start, End, Start Next box whose value is
// not 0, plus 64, 32, 16 for the same boxes enabled (0 to 119).
int16_t CaptureMapValue(const CaptureRow& row);
// The row a stored value stands for: checked from bits 2, 1, 0, enabled from bits 6, 5, 4.
CaptureRow CaptureRowOfValue(int16_t value);

// The capture-matrix rows: the Encoder's trigger codes and the Glimmercast's plus 30.
inline constexpr std::array<int, 17> kCaptureRows{1, 3, 5, 6, 8, 9, 10, 12, 13, 31, 33, 35, 38, 41, 42, 43, 44};

} // namespace strovel

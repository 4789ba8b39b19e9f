/*
 * Packs a capture-matrix row into one number and unpacks it; greyed and checked share a bit, so an
 * enabled Start box of value 2 packs to 68 and comes back as 1.
 */
#include "configuration/capture_map.h"

namespace strovel {

int16_t CaptureMapValue(const CaptureRow& row) {
    int16_t v = 0;
    if (row.start.value != 0) v += 4;
    if (row.end.value != 0) v += 2;
    if (row.next.value != 0) v += 1;
    if (row.start.enabled) v += 64;
    if (row.end.enabled) v += 32;
    if (row.next.enabled) v += 16;
    return v;
}

CaptureRow CaptureRowOfValue(int16_t value) {
    CaptureRow row;
    row.start = {(value & 4) ? 1 : 0, (value & 64) != 0};
    row.end = {(value & 2) ? 1 : 0, (value & 32) != 0};
    row.next = {(value & 1) ? 1 : 0, (value & 16) != 0};
    return row;
}

} // namespace strovel

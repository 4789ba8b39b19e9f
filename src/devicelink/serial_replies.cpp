/*
 * Sorts serial bytes, fed one at a time in order, by matching the header and then counting down
 * the rest of the packet.
 */
#include "devicelink/serial_replies.h"

#include <utility>

namespace strovel {

PacketSorter::PacketSorter(QByteArray header, int packetSize) : header_(std::move(header)), packetSize_(packetSize) {}

bool PacketSorter::Outside(uint8_t byte) {
    if (packetLeft_ > 0) {
        --packetLeft_;
        return false;
    }
    // The byte that breaks a header is tried again as its first byte.
    if (matched_ > 0 && byte != static_cast<uint8_t>(header_[matched_])) matched_ = 0; // no packet after all
    if (header_.isEmpty() || byte != static_cast<uint8_t>(header_[matched_])) return true;
    if (++matched_ == header_.size()) {
        packetLeft_ = packetSize_ - matched_;
        matched_ = 0;
    }
    return false;
}

} // namespace strovel

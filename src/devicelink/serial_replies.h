#pragma once

#include <QByteArray>
#include <cstdint>

namespace strovel {

// Tells the bytes of the broadcast packets that a streaming unit sends from the other bytes on the
// serial line, so that an answer byte between two packets is read as the answer and the packets
// around it are not taken for noise. A packet begins with the broadcast header and runs for its
// whole size; bytes that begin a header and then break off belong to no packet.
class PacketSorter {
public:
    PacketSorter(QByteArray header, int packetSize);

    // Takes the next byte read from the line: true when it lies outside every packet.
    bool Outside(uint8_t byte);
    // True while a header has begun and not been completed.
    bool HeaderOpen() const { return matched_ > 0; }

private:
    QByteArray header_;
    int packetSize_;
    int matched_ = 0;    // header bytes seen so far
    int packetLeft_ = 0; // bytes of the current packet still to come
};

} // namespace strovel

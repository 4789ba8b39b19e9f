#pragma once

#include <QByteArray>

namespace strovel {

// Where the serial reader takes its bytes from: the serial port, or a buffer in a benchmark.
class PacketSource {
public:
    virtual ~PacketSource() = default;
    virtual int waiting() = 0;
    // Reads at most n bytes.
    virtual QByteArray read(int n) = 0;
    virtual void clear() = 0;
    virtual int lastEvent() { return 0; }
};

// Bytes held in memory, read like the serial port (used to replay a recorded stream).
class BufferSource : public PacketSource {
public:
    explicit BufferSource(QByteArray bytes = {}) : bytes_(std::move(bytes)) {}
    void append(const QByteArray& bytes) { bytes_ += bytes; }
    void rewind() { position_ = 0; }
    int waiting() override { return static_cast<int>(bytes_.size() - position_); }
    QByteArray read(int n) override {
        const QByteArray part = bytes_.mid(position_, n);
        position_ += part.size();
        return part;
    }
    void clear() override { position_ = bytes_.size(); }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
};

// Reads the next broadcast packet of the current device into gaBroadcast; true when one was placed.
bool GetBroadcastPacket();
bool GetBroadcastPacketCOM();
bool GetBroadcastPacketNET();

// The serial reader over any source: resynchronises on the header, skips stale time packets
// (3 a call, 10 in capture mode with more than 3000 bytes waiting), throws the whole input away
// when more than 3000 bytes wait outside capture mode, and never hands over error or text packets.
bool ReadSerialBroadcastPacket(PacketSource& source, bool captureOn);
// Turns a datagram into the 53-byte layout in gaBroadcast; true for a packet that may be decoded.
bool TakeBroadcastDatagram(const QByteArray& datagram);

} // namespace strovel

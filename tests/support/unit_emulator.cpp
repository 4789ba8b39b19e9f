/*
 * Plays the device end of the link on a thread of its own: run() polls a pseudo terminal and up to
 * four UDP sockets, sends status packets at the frame rate and answers what comes in.
 * handleSerialBytes cuts frames out of the serial bytes and handleDatagram unpacks datagrams; both
 * end in dispatch, which records the command, picks an answer from the test's settings and writes
 * it. Discovery and peer datagrams have handlers of their own. mutex_ guards the recorded commands
 * and the packet, and changed_ wakes whoever waits on them. Open the descriptors before start(),
 * since run() reads them without the lock.
 */
#include "support/unit_emulator.h"
#include "support/raw_pty.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace strovel::test {

namespace {

constexpr uint8_t kAck = 4, kNak = 5, kLocal = 6;
// How long dispatch keeps the stream quiet around a serial answer when the answer pause is on.
constexpr int64_t kStreamHoldMs = 100;


// The value that brings the sum of the bytes and itself to a multiple of 256: a sum of 259 gives
// 253. The outer remainder turns 256 into 0 when the sum is already a multiple. Callers pass 1 to
// leave the leading 0x02 out.
uint8_t Checksum(const QByteArray& bytes, int from) {
    unsigned sum = 0;
    for (int i = from; i < bytes.size(); ++i)
        sum += static_cast<uint8_t>(bytes[i]);
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

// The high bytes of the hardware IDs of the Glimmercast models (2048, 2560, 512 and 517, 8192 and
// 8197, 26624).
bool IsGlimmercastHigh(uint8_t high) {
    return high == 0x08 || high == 0x0A || high == 0x02 || high == 0x20 || high == 0x68;
}

// Queries are answered with data instead of a bare acknowledge. They are also left out of the
// refusal count and of the presets in dispatch, so a new query must be listed here as well as in
// queryReply.
bool IsQuery(const UnitEmulator::Command& c) {
    if (c.addr == 15 && c.id == 0)
        return c.cmd == 0x34 || c.cmd == 0x35 || c.cmd == 0x36 || c.cmd == 0x38 || c.cmd == 0x3A || c.cmd == 0xD1;
    if (c.addr == 2 && c.id == 8) return c.cmd == 0x06 || c.cmd == 0x32;
    return c.cmd == 0x06 && ((c.addr == 1 && c.id == 5) || (c.addr == 0 && c.id == 1));
}

// The packet bytes of running codes at a frame count from the start: the video time code, the audio
// time code locked to it (as a synchronised sound transfer runs) and the frame counter.
void StampRunningCodes(std::array<uint8_t, 53>& packet, int64_t frames, int framesPerSecond) {
    const int64_t rate = std::max(1, framesPerSecond);
    // Frames, seconds, minutes and hours. The hours run from 1 to 23 and never show 0. At 25
    // frames a second, frame 1534 is 9 frames, 1 second, 1 minute, hour 1.
    const int64_t parts[] = {frames % rate, frames / rate % 60, frames / (rate * 60) % 60,
                             1 + frames / (rate * 3600) % 23};
    for (int i = 0; i < 4; ++i) {
        // Binary coded decimal: 27 becomes 0x27.
        const auto bcd = static_cast<uint8_t>(parts[i] / 10 * 16 + parts[i] % 10);
        packet[size_t(7 + i)] = bcd;
        packet[size_t(25 + i)] = bcd;
    }
    // At 30 frames a second the counter advances 24 for every 30 frames; at other rates it is the
    // frame number itself. Its low byte goes first.
    const int64_t counter = rate == 30 ? frames * 4 / 5 : frames;
    for (int i = 0; i < 3; ++i)
        packet[size_t(41 + i)] = static_cast<uint8_t>(counter >> (8 * i));
}

} // namespace

// Taken from the steady clock, so a change of the system time cannot stretch or cut a deadline.
int64_t UnitEmulator::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

UnitEmulator::UnitEmulator() {
    // The second byte is the length, 0x32 = 50: the packet bytes from offset 2 to 51, without the
    // checksum that serialPacket adds.
    const uint8_t header[5] = {0x02, 0x32, 0x0F, 0x00, 0xBB};
    std::copy(header, header + 5, packet_.begin());
    // The literal is split before the A because a hexadecimal escape would otherwise take that
    // letter as one more digit.
    for (int b = 0; b < 6; ++b)
        // Build 0102 of 15 January 2026 (date bytes YY MM DD), newer than every minimum the program knows.
        firmware_[b] = QByteArray("V3.10.0") + char('0' + b) + QByteArray("\x01\x01\x02" "A" "\x26\x01\x15", 7);
    environment_.push_back({"BPS", "57600"});
    program_.reset(MakeProgramSide());
}

UnitEmulator::~UnitEmulator() {
    // The thread is joined first, as it polls and writes the descriptors closed below.
    stop();
    if (ownLog_) std::fclose(log_);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    if (udp_ >= 0) ::close(udp_);
    if (discovery_ >= 0) ::close(discovery_);
    if (discoveryBroadcast_ >= 0) ::close(discoveryBroadcast_);
    if (peer_ >= 0) ::close(peer_);
}

bool UnitEmulator::openSerial() {
    return OpenRawPty(master_, slave_, slaveName_);
}

namespace {

// Returns -1 when the socket cannot be made or bound, with nothing left open. boundAddress is
// written on success only, in network byte order.
int BoundSocket(const QString& address, uint16_t port, uint32_t* boundAddress = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1;
    }
    if (boundAddress) *boundAddress = local.sin_addr.s_addr;
    return fd;
}

void SendTo(int fd, const QByteArray& bytes, uint32_t address, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    ::sendto(fd, bytes.constData(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// The length is given because the bytes start with zeros, where a plain C string would end.
const QByteArray kDiscoveryMagic("\x00\x00\xD1\x5C", 4);

} // namespace

// Binds the unit's own address and, when a mask is given, the subnet's broadcast address too,
// since a socket bound to one address does not receive what is sent to the broadcast address.
// Returns false when either bind fails; the first socket then stays open if it was bound.
bool UnitEmulator::openDiscovery(const QString& address, uint16_t port, const QString& subnetMask) {
    std::lock_guard lock(mutex_);
    if (discovery_ >= 0) ::close(discovery_);
    if (discoveryBroadcast_ >= 0) ::close(discoveryBroadcast_);
    // Cleared before the early returns, so that the closed descriptor is not polled or closed
    // again.
    discoveryBroadcast_ = -1;
    discovery_ = BoundSocket(address, port, &unitAddress_);
    if (discovery_ < 0) return false;
    if (subnetMask.isEmpty()) return true;
    in_addr mask{};
    if (::inet_pton(AF_INET, subnetMask.toLatin1().constData(), &mask) != 1) return false;
    in_addr broadcast{};
    // Both values are in network byte order, so they combine without conversion: where the mask
    // byte is 0 the address byte becomes 255.
    broadcast.s_addr = unitAddress_ | ~mask.s_addr;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &broadcast, text, sizeof text);
    discoveryBroadcast_ = BoundSocket(QString::fromLatin1(text), port);
    return discoveryBroadcast_ >= 0;
}

bool UnitEmulator::openPeerComputer(const QString& address, uint16_t port) {
    std::lock_guard lock(mutex_);
    if (peer_ >= 0) ::close(peer_);
    peer_ = BoundSocket(address, port);
    return peer_ >= 0;
}

void UnitEmulator::setDiscoveryKind(uint8_t kind) {
    std::lock_guard lock(mutex_);
    discoveryKind_ = kind;
}
void UnitEmulator::setSystemIdent(uint8_t ident) {
    std::lock_guard lock(mutex_);
    systemIdent_ = ident;
}
// The address is kept in network byte order, which lets announcement copy its bytes in written
// order.
void UnitEmulator::setOwner(const QString& address, uint16_t port) {
    in_addr a{};
    ::inet_pton(AF_INET, address.toLatin1().constData(), &a);
    std::lock_guard lock(mutex_);
    ownerAddress_ = a.s_addr;
    ownerPort_ = port;
}
void UnitEmulator::setConflicts(bool identConflict, bool addressConflict) {
    std::lock_guard lock(mutex_);
    identConflict_ = identConflict;
    addressConflict_ = addressConflict;
}
void UnitEmulator::setDiscoveryAnswers(bool on) {
    std::lock_guard lock(mutex_);
    discoveryAnswers_ = on;
}
// A negative code leaves challenges unanswered; they are still recorded.
void UnitEmulator::setPeerChallengeReply(int code) {
    std::lock_guard lock(mutex_);
    peerReply_ = code;
}
std::vector<QByteArray> UnitEmulator::discoveryReceived() const {
    std::lock_guard lock(mutex_);
    return discoveryIn_;
}
std::vector<QByteArray> UnitEmulator::peerReceived() const {
    std::lock_guard lock(mutex_);
    return peerIn_;
}

// Goes out through the peer socket, so openPeerComputer must have succeeded, and the receiver sees
// that socket's address and port as the sender.
void UnitEmulator::sendFromPeer(const QByteArray& datagram, const QString& address, uint16_t port) {
    in_addr a{};
    ::inet_pton(AF_INET, address.toLatin1().constData(), &a);
    SendTo(peer_, datagram, a.s_addr, port);
}

// Builds the 27 bytes of a discovery answer from the current settings. It takes mutex_ itself, so
// the caller must not hold it.
QByteArray UnitEmulator::announcement(uint8_t type) const {
    std::lock_guard lock(mutex_);
    QByteArray d(27, '\0');
    d.replace(0, 4, kDiscoveryMagic);
    d[4] = char(type);
    d[5] = char(discoveryKind_);
    // The top bit carries the ident conflict: ident 3 with a conflict is sent as 0x83.
    d[6] = char(systemIdent_ | (identConflict_ ? 0x80 : 0));
    const auto* unit = reinterpret_cast<const uint8_t*>(&unitAddress_);
    const auto* owner = reinterpret_cast<const uint8_t*>(&ownerAddress_);
    // The unit's address is split: its last byte stands here and its first three at 18 to 20,
    // while the owner's four stay together from 21.
    d[9] = char(unit[3]);
    d[17] = char(addressConflict_ ? 0x01 : 0);
    for (int i = 0; i < 3; ++i)
        d[18 + i] = char(unit[i]);
    for (int i = 0; i < 4; ++i)
        d[21 + i] = char(owner[i]);
    // High byte first: port 5000 is sent as 0x13 0x88.
    d[25] = char(ownerPort_ >> 8);
    d[26] = char(ownerPort_ & 0xFF);
    return d;
}

void UnitEmulator::handleDiscovery(const QByteArray& d, const sockaddr_in& from) {
    bool answers;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any check, so a test also sees datagrams that are malformed or left
        // unanswered.
        discoveryIn_.push_back(d);
        answers = discoveryAnswers_;
    }
    changed_.notify_all();
    if (!answers || d.size() < 6 || d.left(4) != kDiscoveryMagic) return;
    const uint8_t type = static_cast<uint8_t>(d[4]);
    // Type 5 is answered with 6 and type 1 with 0, each to the address and port the datagram came
    // from. Other types get no answer.
    if (type == 5) SendTo(discovery_, announcement(6), from.sin_addr.s_addr, ntohs(from.sin_port));
    if (type == 1) SendTo(discovery_, announcement(0), from.sin_addr.s_addr, ntohs(from.sin_port));
}

void UnitEmulator::handlePeer(const QByteArray& d, const sockaddr_in& from) {
    int reply;
    {
        std::lock_guard lock(mutex_);
        peerIn_.push_back(d);
        reply = peerReply_;
    }
    changed_.notify_all();
    // A challenge is type 3 and needs 11 bytes, because the reply code is written at offset 10.
    // The rest of it is echoed unchanged in the answer of type 4.
    if (reply < 0 || d.size() < 11 || d.left(4) != kDiscoveryMagic || d[4] != 3) return;
    QByteArray answer = d;
    answer[4] = 4;
    answer[10] = char(reply);
    SendTo(peer_, answer, from.sin_addr.s_addr, ntohs(from.sin_port));
}

// Datagrams go to programAddress at this same port number, not to whatever port a command came
// from.
bool UnitEmulator::openUdp(const QString& address, uint16_t port, const QString& programAddress) {
    if (udp_ >= 0) ::close(udp_);
    udp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (udp_ < 0) return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr);
    if (::bind(udp_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(udp_);
        udp_ = -1;
        return false;
    }
    in_addr program{};
    ::inet_pton(AF_INET, programAddress.toLatin1().constData(), &program);
    programAddress_ = program.s_addr;
    udpPort_ = port;
    return true;
}

void UnitEmulator::start() {
    if (running_) return;
    // Set before the thread exists, since run() leaves its loop as soon as it reads false.
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

// running_ changes under the lock so that a dispatch waiting on held answers cannot miss the
// wake-up; without it the join could wait for ever. A second call finds no thread to join.
void UnitEmulator::stop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void UnitEmulator::setAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}
// Queries use up the count as well; a command left silent does not.
void UnitEmulator::nakNext(int count) {
    std::lock_guard lock(mutex_);
    nakCount_ = count;
}
// Commands are still recorded while held. dispatch waits on the emulator's thread, so the stream
// stops too until the answers are released.
void UnitEmulator::holdAnswers(bool held) {
    {
        std::lock_guard lock(mutex_);
        answersHeld_ = held;
    }
    changed_.notify_all();
}
void UnitEmulator::setTrailingByteAfterAck(bool on) {
    std::lock_guard lock(mutex_);
    trailingByte_ = on;
}
// Precedes single-byte answers on the serial line only; data replies and datagrams go out without
// it.
void UnitEmulator::setBytesBeforeAnswer(const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    beforeAnswer_ = bytes;
}
void UnitEmulator::setNoiseBeforeReply(bool on) {
    std::lock_guard lock(mutex_);
    noiseBeforeReply_ = on;
}
void UnitEmulator::setAnswerPause(bool on) {
    answerPause_ = on;
}
// The same byte is given by the 0x35 query and by the stream, so both are changed under one lock.
void UnitEmulator::setHardwareIdHigh(uint8_t high) {
    std::lock_guard lock(mutex_);
    hardwareHigh_ = high;
    packet_[6] = high;
}
void UnitEmulator::setOptions(uint8_t mask) {
    std::lock_guard lock(mutex_);
    options_ = mask;
}
void UnitEmulator::setVideoStandard(uint8_t code) {
    std::lock_guard lock(mutex_);
    videoStandard_ = code;
}
void UnitEmulator::setVideoStandardReply(const QByteArray& reply) {
    std::lock_guard lock(mutex_);
    videoStandardReply_ = reply;
}
// Replies are used in order and the last one repeats; an empty optional means silence. With
// silence followed by a reply, the first query goes unanswered and each later one gets the reply.
void UnitEmulator::setHeadOffsetReplies(uint8_t cmd, std::vector<std::optional<QByteArray>> replies) {
    std::lock_guard lock(mutex_);
    headOffsetReplies_[cmd] = std::move(replies);
}
// Counts commands that are not queries. With n = 3 two pass and the third is refused, and so are
// its exact repeats, until a different command arrives. Zero turns this off.
void UnitEmulator::refuseAcknowledged(int n) {
    std::lock_guard lock(mutex_);
    acknowledgedUntilRefusal_ = n;
    refusedCommand_.clear();
}
void UnitEmulator::setCharWindowsOn(bool on) {
    std::lock_guard lock(mutex_);
    charOn_ = on;
}
void UnitEmulator::setFirmwareVersion(uint8_t board, const QByteArray& text) {
    std::lock_guard lock(mutex_);
    if (board < firmware_.size()) firmware_[board] = text;
}
void UnitEmulator::setEnvironmentVariable(const QByteArray& name, const QByteArray& value) {
    std::lock_guard lock(mutex_);
    for (auto& [key, current] : environment_)
        if (key == name) {
            current = value;
            return;
        }
    environment_.push_back({name, value});
}
void UnitEmulator::setFrameRate(int fps) {
    std::lock_guard lock(mutex_);
    // At least 1, because run() divides by it.
    fps_ = std::max(1, fps);
}
void UnitEmulator::setPacketType(uint8_t type) {
    std::lock_guard lock(mutex_);
    packet_[5] = type;
}
void UnitEmulator::setPacketByte(int offset, uint8_t value) {
    std::lock_guard lock(mutex_);
    // The five header bytes stay fixed, and offset 52 is left out because the checksum is computed
    // on sending.
    if (offset >= 5 && offset < 52) packet_[offset] = value;
}
void UnitEmulator::setStreaming(bool on) {
    streaming_ = on;
}
void UnitEmulator::setRunningCodes(bool on) {
    std::lock_guard lock(mutex_);
    runningCodes_ = on;
    runningFrame_ = 0;
}

// The length counts the three header bytes and the data, so at most 252 data bytes fit. The
// checksum covers everything after the 0x02: address 15, id 0, command 0x21 without data gives 02
// 03 0F 00 21 CD.
QByteArray UnitEmulator::Frame(uint8_t addr, uint8_t id, uint8_t cmd, const QByteArray& data) {
    QByteArray frame;
    frame.append('\x02');
    frame.append(static_cast<char>(data.size() + 3));
    frame.append(static_cast<char>(addr));
    frame.append(static_cast<char>(id));
    frame.append(static_cast<char>(cmd));
    frame.append(data);
    frame.append(static_cast<char>(Checksum(frame, 1)));
    return frame;
}

QByteArray UnitEmulator::packetBody() const {
    std::lock_guard lock(mutex_);
    return QByteArray(reinterpret_cast<const char*>(packet_.data()), 52);
}

QByteArray UnitEmulator::serialPacket() const {
    QByteArray packet = packetBody();
    packet.append(static_cast<char>(Checksum(packet, 1)));
    return packet;
}

// A zero byte replaces the 0x02 and the length, and there is no checksum: 51 bytes in all.
QByteArray UnitEmulator::datagramPacket() const {
    return QByteArray(1, '\0') + packetBody().mid(2);
}

std::vector<UnitEmulator::Command> UnitEmulator::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

// Compares the command byte alone, so commands to different addresses or ids count together.
int UnitEmulator::commandCount(uint8_t cmd) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(commands_.begin(), commands_.end(), [cmd](const Command& c) { return c.cmd == cmd; }));
}

void UnitEmulator::clearCommands() {
    std::lock_guard lock(mutex_);
    commands_.clear();
}

// Counts what was recorded since the last clearCommands, including commands that came before this
// call. A command is recorded before its answer is written, so use waitAnswered when the answer
// matters.
bool UnitEmulator::waitForCommands(size_t n, int ms) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return commands_.size() >= n; });
}

void UnitEmulator::setTakingSerial(bool taking) {
    {
        std::lock_guard lock(mutex_);
        takingSerial_ = taking;
    }
    changed_.notify_all();
}

// True once the terminal holds no unread bytes and none are being handled. Both are needed: bytes
// already read no longer show as unread while their answer is still being made. False after
// kStallMs.
bool UnitEmulator::waitAnswered() const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(kStallMs), [this] {
        int unread = 0;
        return !takingSerial_ && (master_ < 0 || (::ioctl(master_, FIONREAD, &unread) == 0 && unread == 0));
    });
}

void UnitEmulator::writeSerial(const QByteArray& bytes) {
    if (master_ < 0) return;
    qsizetype done = 0;
    // A reader that takes nothing must not hang the emulator: after two seconds the rest is
    // dropped.
    const int64_t deadline = NowMs() + 2000;
    while (done < bytes.size() && NowMs() < deadline) {
        const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else {
            // Waits briefly for room when the terminal took nothing, instead of spinning.
            pollfd fd{master_, POLLOUT, 0};
            ::poll(&fd, 1, 10);
        }
    }
}

void UnitEmulator::sendDatagram(const QByteArray& bytes) {
    if (udp_ < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(udpPort_);
    to.sin_addr.s_addr = programAddress_;
    ::sendto(udp_, bytes.constData(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

void UnitEmulator::sendRaw(const QByteArray& bytes) {
    if (master_ >= 0)
        writeSerial(bytes);
    else
        sendDatagram(bytes);
}

// Joined into one buffer, so the packets arrive back to back. They are identical, as only
// sendPacket advances the running codes.
void UnitEmulator::sendBurst(int packets) {
    QByteArray burst;
    for (int i = 0; i < packets; ++i)
        burst += serialPacket();
    writeSerial(burst);
}

void UnitEmulator::queueTriggers(const std::vector<uint8_t>& codes) {
    std::lock_guard lock(mutex_);
    triggers_.insert(triggers_.end(), codes.begin(), codes.end());
}

void UnitEmulator::setHelpCode(uint8_t board, uint8_t code) {
    std::lock_guard lock(mutex_);
    helpCodes_[board & 0x0F] = code;
}

// Sends one packet on each open line. A queued trigger borrows the type byte for this packet
// alone; the lock is released before sending because packetBody takes it.
void UnitEmulator::sendPacket() {
    uint8_t type = 0;
    bool oneShot = false;
    {
        std::lock_guard lock(mutex_);
        // One frame per packet: the stream's clock is the packet rate.
        if (reel_) {
            reel_->stamp(packet_, reelNext_);
            const auto due = scheduled_.find(reelNext_);
            // Triggers due on this frame go ahead of those already queued. They are copied before
            // the next line erases their entry.
            if (due != scheduled_.end()) triggers_.insert(triggers_.begin(), due->second);
            // Entries for earlier frames go as well, so a trigger whose frame was passed over does
            // not fire late.
            scheduled_.erase(scheduled_.begin(), scheduled_.upper_bound(reelNext_));
            // A stopped reel repeats the same frame.
            if (!reel_->options().stopped) ++reelNext_;
        } else if (runningCodes_) {
            StampRunningCodes(packet_, runningFrame_++, fps_);
        }
        if (!triggers_.empty()) {
            type = packet_[5];
            packet_[5] = triggers_.front();
            triggers_.erase(triggers_.begin());
            oneShot = true;
        }
    }
    if (master_ >= 0) writeSerial(serialPacket());
    if (udp_ >= 0) sendDatagram(datagramPacket());
    if (oneShot) {
        std::lock_guard lock(mutex_);
        packet_[5] = type;
    }
}

// Gives the data of a query's answer, without its frame. It takes mutex_, so dispatch calls it
// after releasing the lock; queries without a case of their own get eight zero bytes.
QByteArray UnitEmulator::queryReply(const Command& c) {
    std::lock_guard lock(mutex_);
    if (c.addr == 15 && c.cmd == 0x35) return QByteArray() + char(hardwareHigh_) + char(options_);
    if (c.addr == 15 && c.cmd == 0x34) {
        if (!videoStandardReply_.isEmpty()) return videoStandardReply_;
        if (!IsGlimmercastHigh(hardwareHigh_)) return QByteArray(1, char(videoStandard_));
        // The Glimmercast's answer: the standard, its rate flag (set for a whole-number rate) and
        // whether its output is high definition (the standards from 1080i on).
        const bool whole = !(videoStandard_ == 1 || videoStandard_ == 2 || videoStandard_ == 6 ||
                             videoStandard_ == 9 || videoStandard_ == 11);
        // Standard 3 gives 03 40 00 00, and standard 6 gives 06 00 00 01.
        return QByteArray() + char(videoStandard_) + char(whole ? 0x40 : 0) + '\0' + char(videoStandard_ >= 6 ? 1 : 0);
    }
    if (c.addr == 15 && c.cmd == 0x36) {
        const int board = c.data.isEmpty() ? 0 : static_cast<uint8_t>(c.data[0]);
        // A board number past the table gets 14 zero bytes instead of a version.
        return board < static_cast<int>(firmware_.size()) ? firmware_[board] : QByteArray(14, '\0');
    }
    if (c.addr == 15 && c.cmd == 0xD1) {
        const QByteArray name = c.data.left(c.data.indexOf('\0'));
        for (const auto& [key, value] : environment_)
            if (key == name) return value;
        return {};
    }
    if (c.addr == 2 && c.cmd == 0x32) return QByteArray(1, charOn_ ? 1 : 0);
    // Masked as in setHelpCode, so a board and the id of its query meet in the same entry.
    if (c.cmd == 0x06) return QByteArray(1, char(helpCodes_[c.id & 0x0F]));
    return QByteArray(8, '\0');
}

// Settles the answer in one locked block, then writes it with the lock released, since the writers
// and queryReply may wait or lock. Later rules override earlier ones: the standing answer, a
// scripted silence, the refusal count, the refused command, then faultedAnswer.
void UnitEmulator::dispatch(const Command& c, bool udp) {
    Answer answer;
    bool trailing, noise;
    QByteArray before;
    std::optional<QByteArray> scripted;
    {
        std::lock_guard lock(mutex_);
        // Recorded whatever the answer will be, so that silent and refused commands show up too.
        commands_.push_back(c);
        answer = answer_;
        if (c.addr == 15 && c.id == 0) {
            const auto it = headOffsetReplies_.find(c.cmd);
            if (it != headOffsetReplies_.end() && !it->second.empty()) {
                scripted = it->second.front();
                // The last reply stays in place and serves all later queries.
                if (it->second.size() > 1) it->second.erase(it->second.begin());
                if (!scripted) answer = Answer::Silent;
            }
        }
        if (nakCount_ > 0 && answer != Answer::Silent) {
            --nakCount_;
            answer = Answer::Nak;
        }
        if (!IsQuery(c)) {
            const QByteArray bytes = QByteArray() + char(c.addr) + char(c.id) + char(c.cmd) + c.data;
            if (!refusedCommand_.isEmpty() && bytes == refusedCommand_) {
                answer = Answer::Nak;
            } else if (acknowledgedUntilRefusal_ > 0 && --acknowledgedUntilRefusal_ == 0) {
                // Remembered with its data, so a repeat is refused again while the same command
                // with other data passes.
                refusedCommand_ = bytes;
                answer = Answer::Nak;
            } else {
                refusedCommand_.clear();
            }
        }
        answer = faultedAnswer(answer);
        // After the answer is final: a refused or unanswered preset leaves the reel as it was.
        if (answer == Answer::Ack && !IsQuery(c)) applyPreset(c);
        logCommand(c, answer, IsQuery(c));
        trailing = trailingByte_;
        noise = noiseBeforeReply_;
        before = beforeAnswer_;
    }
    changed_.notify_all();
    {
        std::unique_lock lock(mutex_);
        // Waking on running_ as well lets stop() end a thread whose answers are still held.
        changed_.wait(lock, [this] { return !answersHeld_ || !running_; });
    }
    if (!udp && c.addr == 15 && c.id == 0 && c.cmd == 0x23 && answer == Answer::Ack && !programmingTaken()) return;
    if (answer == Answer::Silent) return;
    // Set before the answer is written, so the quiet time covers the answer itself; run() sends no
    // packet until it has passed.
    if (!udp && streaming_ && answerPause_) streamHoldUntilMs_ = NowMs() + kStreamHoldMs;
    auto single = [&](uint8_t code) {
        if (udp)
            sendDatagram(QByteArray() + '\0' + char(code));
        else
            writeSerial(before + QByteArray(1, char(code)));
    };
    if (answer == Answer::Nak || answer == Answer::Local) {
        single(answer == Answer::Nak ? kNak : kLocal);
        return;
    }
    if (IsQuery(c)) {
        const QByteArray data = scripted ? *scripted : queryReply(c);
        if (udp) {
            if (noise) single(kAck);
            sendDatagram(QByteArray() + '\0' + char(c.addr) + char(c.id) + char(c.cmd) + data);
        } else {
            // Noise is a stray acknowledge and a well-formed frame for the next command number,
            // which the program must pass over to find the true reply.
            if (noise)
                writeSerial(QByteArray(1, char(kAck)) + Frame(c.addr, c.id, static_cast<uint8_t>(c.cmd + 1), data));
            writeSerial(Frame(c.addr, c.id, c.cmd, data));
        }
        return;
    }
    const bool select = c.addr == 15 && c.id == 0 && c.cmd == 0x21;
    const bool broadcasting = c.addr == 15 && c.id == 0 && c.cmd == 0x22;
    // 0x21 stops the stream before its acknowledge goes out and 0x22 starts it only afterwards, so
    // the acknowledge marks the change.
    if (select) streaming_ = false;
    // The stray byte goes out with the acknowledge, so it follows it at once however late this thread runs.
    if (trailing && !udp)
        writeSerial(before + QByteArray(1, char(kAck)) + QByteArray(1, '\0'));
    else
        single(kAck);
    if (broadcasting) streaming_ = true;
    // Only after the acknowledge, which still belongs to the command link; the bytes that follow
    // go to the programming side.
    if (!udp && c.addr == 15 && c.id == 0 && c.cmd == 0x23) enterProgramState();
}

// Called from dispatch with mutex_ held, so it must not lock. It needs a reel and five data bytes,
// a register and four values; anything else changes nothing.
void UnitEmulator::applyPreset(const Command& c) {
    if (!reel_ || c.addr != 1 || c.id != 5 || c.data.size() < 5) return;
    const auto byte = [&c](int i) { return static_cast<uint8_t>(c.data[i]); };
    const uint8_t reg = byte(0);
    ReelOptions options = reel_->options();
    if (c.cmd == 0xA7 && (reg == 0x20 || reg == 0x22)) {
        // Frames, seconds, minutes and hours in BCD; the reel's next frame shows this code.
        const auto number = [&byte](int i) { return int64_t(byte(i) >> 4) * 10 + (byte(i) & 0x0F); };
        const int64_t rate = options.videoRate();
        const int64_t code = number(1) + rate * (number(2) + 60 * (number(3) + 60 * number(4)));
        const int64_t day = 86400 * rate;
        // Works back from the next frame to the code at frame 0: at 25 frames a second, one hour
        // is 90000, and with frame 100 next the start is 89900. The second remainder keeps it from
        // going negative: code 0 there gives 2159900.
        const int64_t start = ((code - reelNext_) % day + day) % day;
        (reg == 0x20 ? options.startTimeCode : options.audioStartTimeCode) = start;
    } else if (c.cmd == 0xA8 && (reg == 0x21 || reg == 0x23)) {
        // The pairs last one first, as the packet carries them.
        const uint32_t bits =
            uint32_t(byte(1)) | uint32_t(byte(2)) << 8 | uint32_t(byte(3)) << 16 | uint32_t(byte(4)) << 24;
        (reg == 0x21 ? options.videoUserBits : options.audioUserBits) = bits;
    } else {
        return;
    }
    // The reel is rebuilt with the new options, but reelNext_ is untouched, so playback goes on
    // from the same frame.
    reel_.emplace(options);
}

// Collects bytes until whole frames are there and dispatches each in turn. An incomplete frame
// stays in serialIn_ for the next read, since one read may end anywhere. The programming side is
// offered the bytes first.
void UnitEmulator::handleSerialBytes(const QByteArray& bytes) {
    if (programBytes(bytes)) return;
    serialIn_ += bytes;
    for (;;) {
        const qsizetype stx = serialIn_.indexOf('\x02');
        if (stx < 0) {
            serialIn_.clear();
            return;
        }
        serialIn_.remove(0, stx);
        if (serialIn_.size() < 2) return;
        const int length = static_cast<uint8_t>(serialIn_[1]);
        // Besides the counted bytes there are the 0x02, the length and the checksum: length 3
        // needs 6 bytes.
        if (serialIn_.size() < length + 3) return;
        const QByteArray frame = serialIn_.left(length + 3);
        if (length < 3 || Checksum(frame.left(length + 2), 1) != static_cast<uint8_t>(frame[length + 2])) {
            // Only the 0x02 is dropped, because a bad frame may have begun at a stray byte with a
            // true frame inside it.
            serialIn_.remove(0, 1);
            continue;
        }
        // Removed before dispatch, so that what remains is exactly what followed the frame.
        serialIn_.remove(0, length + 3);
        Command c{static_cast<uint8_t>(frame[2]), static_cast<uint8_t>(frame[3]), static_cast<uint8_t>(frame[4]),
                  frame.mid(5, length - 3)};
        dispatch(c, false);
        // A frame that put the unit into a transfer or its boot monitor hands what follows it to that side, in the
        // order the bytes came (a late "Programming" and the CAN behind it).
        if (programming() && !serialIn_.isEmpty()) {
            // The buffer is emptied as it is handed over, so these bytes are not read again as
            // commands later.
            programBytes(std::exchange(serialIn_, QByteArray()));
            return;
        }
    }
}

// One datagram is one command: a zero, three header bytes and the data. Its own size marks the
// end, so there is no length or checksum to test.
void UnitEmulator::handleDatagram(const QByteArray& d) {
    if (d.size() < 4 || d[0] != '\0') return;
    Command c{static_cast<uint8_t>(d[1]), static_cast<uint8_t>(d[2]), static_cast<uint8_t>(d[3]), d.mid(4)};
    dispatch(c, true);
}

void UnitEmulator::run() {
    int64_t nextFrame = NowMs();
    while (running_) {
        programTick();
        int fps;
        {
            std::lock_guard lock(mutex_);
            fps = fps_;
        }
        const int64_t now = NowMs();
        if (streaming_ && now >= nextFrame && now >= streamHoldUntilMs_) {
            sendPacket();
            // The pace is kept from the planned time, but a late thread does not send a burst to
            // catch up: at 30 frames a second, planned 1000 and now 1500 gives 1500, not 1033.
            nextFrame = std::max(nextFrame + 1000 / fps, now);
        } else if (!streaming_) {
            // Kept current while the stream is off, so its first packet goes out at once when it
            // is turned on.
            nextFrame = now;
        }
        pollfd fds[5];
        int n = 0;
        if (master_ >= 0) fds[n++] = {master_, POLLIN, 0};
        if (udp_ >= 0) fds[n++] = {udp_, POLLIN, 0};
        if (discovery_ >= 0) fds[n++] = {discovery_, POLLIN, 0};
        if (discoveryBroadcast_ >= 0) fds[n++] = {discoveryBroadcast_, POLLIN, 0};
        if (peer_ >= 0) fds[n++] = {peer_, POLLIN, 0};
        // At most 5 ms, so that programTick runs regularly and a change of running_ or streaming_
        // is soon seen.
        const int wait = streaming_ ? static_cast<int>(std::clamp<int64_t>(nextFrame - NowMs(), 0, 5)) : 5;
        if (::poll(fds, n, wait) <= 0) continue;
        for (int i = 0; i < n; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            char buffer[2048];
            if (fds[i].fd == master_) {
                // Set before the read: between the read and a later mark, waitAnswered would find
                // nothing unread and return too early.
                setTakingSerial(true);
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) handleSerialBytes(QByteArray(buffer, got));
                setTakingSerial(false);
            } else if (fds[i].fd == udp_) {
                const ssize_t got = ::recv(udp_, buffer, sizeof buffer, 0);
                if (got > 0) handleDatagram(QByteArray(buffer, got));
            } else {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t got =
                    ::recvfrom(fds[i].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (got <= 0) continue;
                if (fds[i].fd == discovery_ || fds[i].fd == discoveryBroadcast_)
                    handleDiscovery(QByteArray(buffer, got), from);
                else
                    handlePeer(QByteArray(buffer, got), from);
            }
        }
    }
}

} // namespace strovel::test

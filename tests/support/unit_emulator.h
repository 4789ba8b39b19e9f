#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <map>
#include <memory>
#include <QStringList>
#include <optional>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "support/film_reel.h"
#include "support/stall.h"

struct sockaddr_in;

namespace strovel::test {

struct ProgramSide;
struct ProgramSideDeleter {
    void operator()(ProgramSide* side) const;
};
ProgramSide* MakeProgramSide();

// A stand-in for an Encoder or Glimmercast unit. It runs on its own thread (the program's
// senders busy-wait on the user-interface thread), speaks the units' serial protocol over a
// pseudo-terminal pair and their network protocol over UDP, answers commands and queries, and
// streams broadcast packets at a chosen frame rate.
class UnitEmulator {
public:
    // How the unit answers commands.
    enum class Answer { Ack, Nak, Local, Silent };

    struct Command {
        uint8_t addr = 0, id = 0, cmd = 0;
        QByteArray data;
    };

    UnitEmulator();
    ~UnitEmulator();
    UnitEmulator(const UnitEmulator&) = delete;
    UnitEmulator& operator=(const UnitEmulator&) = delete;

    // Opens a pseudo-terminal pair; the program opens serialDevice().
    bool openSerial();
    QString serialDevice() const { return slaveName_; }
    // Binds the unit's UDP socket (the program's port number on another loopback address);
    // packets and answers go to the program at programAddress:port.
    bool openUdp(const QString& address = QStringLiteral("127.0.0.2"), uint16_t port = 47000,
                 const QString& programAddress = QStringLiteral("127.0.0.1"));
    // Binds the unit's discovery socket (address:port). It answers an owner query with an
    // ownership response and a ping with an announcement, from the settings below. With a subnet
    // mask it also takes the requests sent to its subnet's broadcast address, as a unit on a network
    // does (on one computer the program's own socket holds the port at its address, so the unit
    // cannot take the port at the any-address); it answers them from its own address.
    bool openDiscovery(const QString& address, uint16_t port, const QString& subnetMask = QString());
    void setDiscoveryKind(uint8_t kind);
    void setSystemIdent(uint8_t ident);
    void setOwner(const QString& address, uint16_t port);
    void setConflicts(bool identConflict, bool addressConflict);
    void setDiscoveryAnswers(bool on);
    // The datagram the unit would answer a ping with (27 bytes).
    QByteArray announcement(uint8_t type) const;
    // A second computer running the program on another address: it answers ownership challenges
    // with `code` (-1: it does not answer).
    bool openPeerComputer(const QString& address, uint16_t port);
    void setPeerChallengeReply(int code);
    // Datagrams received on the unit's discovery socket and by the second computer.
    std::vector<QByteArray> discoveryReceived() const;
    std::vector<QByteArray> peerReceived() const;
    // Sends a datagram from the second computer to address:port.
    void sendFromPeer(const QByteArray& datagram, const QString& address, uint16_t port);

    // Starts and stops the unit's thread.
    void start();
    void stop();

    // Answers to commands. The next `count` commands are answered with NAK first.
    void setAnswer(Answer answer);
    void nakNext(int count);
    // While held, the unit takes commands and keeps its answers back until they are let go (a unit that answers late,
    // for a test that needs the program to wait for an answer).
    void holdAnswers(bool held);
    // An acknowledge is followed by stray bytes within 20 ms (the program must not take it).
    void setTrailingByteAfterAck(bool on);
    // Bytes written just before each single-byte answer on the serial line (a stream caught mid-way).
    void setBytesBeforeAnswer(const QByteArray& bytes);
    // A serial query reply is preceded by an acknowledge byte and a reply for another command.
    void setNoiseBeforeReply(bool on);
    // Whether the stream pauses after an answer on the serial line (the default), so that the answer
    // stays the last byte on the line for a while; off, packets go on at their rate around answers,
    // as a unit's stream does.
    void setAnswerPause(bool on);

    // Identity and query answers.
    void setHardwareIdHigh(uint8_t high);
    void setOptions(uint8_t mask);
    void setVideoStandard(uint8_t code);
    // The whole reply to "Sense Video Standard" (1, 2 or 4 bytes); empty: the code set above.
    void setVideoStandardReply(const QByteArray& reply);
    // The replies to "Sense Head Offset Stats" (0x38) or "Sense TC Head Offset Stats" (0x3A), one a
    // query (a retry included) in turn, the last one repeated; a reply of none is no answer at all.
    // Without any the unit answers eight zero bytes.
    void setHeadOffsetReplies(uint8_t cmd, std::vector<std::optional<QByteArray>> replies);
    // The n-th acknowledged command from now on (1 the next) is refused on every try, the tries
    // being the same bytes sent again; 0 refuses none.
    void refuseAcknowledged(int n);
    void setCharWindowsOn(bool on);
    void setFirmwareVersion(uint8_t board, const QByteArray& text);
    void setEnvironmentVariable(const QByteArray& name, const QByteArray& value);

    // The broadcast stream: frames per second, the packet type or trigger code (offset 5) and
    // the other data bytes (offsets 6 to 51).
    void setFrameRate(int fps);
    void setPacketType(uint8_t type);
    void setPacketByte(int offset, uint8_t value);
    void setStreaming(bool on);
    // Running codes: every streamed packet carries the next frame of a video time code from
    // 01:00:00:00 (offsets 7 to 10, BCD frames to hours, as many frames a second as packets), the
    // audio time code locked to it (offsets 25 to 28) and a film frame counter (offsets 41 to 43, low byte first; 24 film frames to 30 video frames).
    void setRunningCodes(bool on);
    // The next streamed packets carry these trigger codes at offset 5, one packet each, then the
    // packet type set before comes back.
    void queueTriggers(const std::vector<uint8_t>& codes);
    // The reel of film the stream plays from now on, from its first frame: every packet carries the
    // next video frame's time codes, KeyKode, ink, perfs, frame counter, status and pulldown field
    // (replacing the running codes above). stopReel() leaves the bytes as the last frame had them.
    // A stopped reel (its options' `stopped`) stands: every packet carries its current frame. A
    // "Preset Time Code Number" (video or audio register) or "Preset Time Code User Bits" that the
    // unit acknowledges sets the codes of the next packet, and the reel runs on from them.
    void playReel(const ReelOptions& options = {});
    void stopReel();
    // The reel's video frame of the last packet sent (-1 before the first).
    int64_t reelFrame() const;
    // The packet of the reel's video frame carries this trigger code (a frame already sent is
    // never reached).
    void scheduleTrigger(int64_t videoFrame, uint8_t code);
    // Faults on demand: from the n-th command received from now on (1: the next) every command
    // is answered with NAK, LOCAL or nothing, until recoverAfterMs milliseconds after the first
    // faulted command (0: for good); clearFault() answers normally at once.
    void setFault(Answer answer, int fromCommand, int recoverAfterMs = 0);
    void clearFault();
    bool faultActive() const;
    // Writes one line for every frame received (its command name and data bytes) to the file, or
    // to standard error for an empty path or "-"; false when the file cannot be opened.
    bool logCommands(const QString& path);
    // The message code the board (its bID: 8, 5 or 1) answers to "Sense Help Status".
    void setHelpCode(uint8_t board, uint8_t code);
    bool streaming() const { return streaming_; }
    // Writes raw bytes on the serial line, or sends them as one datagram.
    void sendRaw(const QByteArray& bytes);
    // Writes n whole packets at once (a backlog the program has to catch up with).
    void sendBurst(int packets);

    // The 53-byte serial packet and the 51-byte datagram the unit sends now.
    QByteArray serialPacket() const;
    QByteArray datagramPacket() const;
    // Serial frame of a command or reply.
    static QByteArray Frame(uint8_t addr, uint8_t id, uint8_t cmd, const QByteArray& data);

    // The commands received so far, in order.
    std::vector<Command> commands() const;
    int commandCount(uint8_t cmd) const;
    void clearCommands();
    // Waits until n commands have been received; false when they stalled (or, with a time given, did not come
    // within it).
    bool waitForCommands(size_t n, int ms = kStallMs) const;
    // Waits until the unit has read every byte written to its serial line and written its answers; false when that
    // stalled.
    bool waitAnswered() const;

    // Firmware upgrades (unit_emulator_program.cpp). After an acknowledged "Programming" the unit's
    // firmware asks for an XMODEM image with a NAK every nakIntervalMs until the first block comes,
    // checks each block (number, complement, checksum) and answers ACK or NAK, keeps the image and
    // after EOT sends "BOOTING" and answers commands again. A unit in its boot monitor answers no
    // command; it answers CR with "BOOT>", "UPGRADE" CR with "Upgrade firmware? [Y/N]", "Y" with
    // XMODEM requests (and "BOOT>" after the image), "BOOT" CR with "BOOTING", leaving the monitor.
    // The KeyKode reader's flash loader answers its handshake, its erase and every record with XON.
    enum class TransferFault { None, Nak, Can, Unknown, Silence };
    void setProgramNakInterval(int ms);
    void setBootMonitor(bool on);
    // The firmware leaves "Programming" unanswered and drops into its boot monitor.
    void setProgrammingRefused(bool on);
    void setReaderLoader(bool on);
    // From block (XMODEM) or record (loader) `from` on, 1 the first: Nak and Unknown answer `count`
    // tries of that block with NAK or a meaningless byte, Can answers it with CAN, Silence answers
    // nothing more (a loader gives no XON; its erase counts as record 0).
    void setTransferFault(TransferFault fault, int from, int count = 1);
    // Forgets what the transfers received and the fault.
    void clearTransfer();
    // The data bytes of the accepted blocks, padding included.
    QByteArray receivedImage() const;
    // The block numbers as they came on the line (every try), and the control bytes after them
    // ("EOT", "CAN").
    std::vector<int> blockNumbers() const;
    QStringList transferEnds() const;
    // The text the unit received while in its boot monitor or loader (loader lines without CR LF).
    QStringList monitorInput() const;
    // The loader's records in order (handshake and erase excluded) and whether it erased.
    std::vector<QByteArray> loaderRecords() const;
    bool loaderErased() const;
    // The line settings of the pseudo-terminal now ("57600,n,8,1"), and when the first block or
    // the loader's handshake came.
    QString lineSettings() const;
    QString transferLineSettings() const;
    // Whether the unit is in its Program state, boot monitor or loader.
    bool programming() const;
    // The firmware takes, late, a "Programming" whose wait the program has given up: it asks for the image (its
    // acknowledge is long overdue and left out).
    void takeProgrammingLate();

private:
    // True when the bytes went to the firmware transfer instead of the command parser.
    bool programBytes(const QByteArray& bytes);
    // Periodic work of the transfer: the repeated requests.
    void programTick();
    // "Programming" came: false when the unit refuses it (and sits in its boot monitor).
    bool programmingTaken();
    // "Programming" was acknowledged.
    void enterProgramState();

    void run();
    void handleSerialBytes(const QByteArray& bytes);
    void setTakingSerial(bool taking);
    void handleDatagram(const QByteArray& datagram);
    void handleDiscovery(const QByteArray& datagram, const sockaddr_in& from);
    void handlePeer(const QByteArray& datagram, const sockaddr_in& from);
    void dispatch(const Command& command, bool udp);
    // An acknowledged preset of the reel's time codes or user bits; the mutex is held.
    void applyPreset(const Command& command);
    QByteArray queryReply(const Command& command);
    void writeSerial(const QByteArray& bytes);
    void sendDatagram(const QByteArray& bytes);
    void sendPacket();
    QByteArray packetBody() const;
    // The answer to a command received now, after the fault on demand.
    Answer faultedAnswer(Answer answer);
    void logCommand(const Command& command, Answer answer, bool query);
    static int64_t NowMs();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> streaming_{false};
    // The unit's thread is taking bytes off its serial line; guarded by the mutex.
    bool takingSerial_ = false;

    int master_ = -1;
    int slave_ = -1;
    QString slaveName_;
    int udp_ = -1;
    int discovery_ = -1;
    int discoveryBroadcast_ = -1;
    int peer_ = -1;
    uint32_t unitAddress_ = 0;
    uint8_t discoveryKind_ = 9;
    uint8_t systemIdent_ = '1';
    uint32_t ownerAddress_ = 0;
    uint16_t ownerPort_ = 47000;
    bool identConflict_ = false;
    bool addressConflict_ = false;
    bool discoveryAnswers_ = true;
    int peerReply_ = 2;
    std::vector<QByteArray> discoveryIn_;
    std::vector<QByteArray> peerIn_;
    uint32_t programAddress_ = 0;
    uint16_t udpPort_ = 0;
    bool udpMode_ = false;

    QByteArray serialIn_;
    std::vector<Command> commands_;
    Answer answer_ = Answer::Ack;
    int nakCount_ = 0;
    bool answersHeld_ = false;
    bool trailingByte_ = false;
    bool noiseBeforeReply_ = false;
    QByteArray beforeAnswer_;
    uint8_t hardwareHigh_ = 0x41;
    uint8_t options_ = 0;
    uint8_t videoStandard_ = 1;
    QByteArray videoStandardReply_;
    std::map<uint8_t, std::vector<std::optional<QByteArray>>> headOffsetReplies_;
    int acknowledgedUntilRefusal_ = 0;
    QByteArray refusedCommand_;
    bool charOn_ = true;
    std::array<QByteArray, 6> firmware_;
    std::vector<std::pair<QByteArray, QByteArray>> environment_;
    int fps_ = 25;
    bool runningCodes_ = false;
    int64_t runningFrame_ = 0;
    std::vector<uint8_t> triggers_;
    std::array<uint8_t, 16> helpCodes_{};
    std::array<uint8_t, 53> packet_{};
    // After answering a command on the serial line while it streams, the unit sends its next
    // packet no sooner than this: the answer stays the last byte on the line for a while, where
    // the program's acknowledge wait looks for it.
    std::atomic<int64_t> streamHoldUntilMs_{0};
    std::atomic<bool> answerPause_{true};
    std::optional<FilmReel> reel_;
    int64_t reelNext_ = 0;
    std::map<int64_t, uint8_t> scheduled_;
    struct Fault {
        bool armed = false;
        Answer answer = Answer::Ack;
        int from = 0;
        int seen = 0;
        int recoverMs = 0;
        int64_t startedMs = -1;
    } fault_;
    FILE* log_ = nullptr;
    bool ownLog_ = false;
    std::unique_ptr<ProgramSide, ProgramSideDeleter> program_;
};

} // namespace strovel::test

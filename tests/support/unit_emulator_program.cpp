// The unit emulator's side of firmware upgrades: the Program state's XMODEM receiver, the boot
// monitor's dialogue and the KeyKode reader's flash loader.
#include "support/unit_emulator.h"

#include <poll.h>
#include <termios.h>

namespace strovel::test {

namespace {

// Plays the unit's end of a firmware upgrade over the serial line. Bytes come in through
// programBytes, which declines them while the mode is Off and otherwise takes them as XMODEM
// blocks or as lines of text; programTick repeats the request until the first block comes. Both
// work on one ProgramSide under the emulator's mutex, and write their answers only after letting
// it go. The setters choose the mode and the fault, and the getters copy out what was received.
constexpr char kSoh = 0x01, kEot = 0x04, kAckByte = 0x06, kXon = 0x11, kNakByte = 0x15, kCan = 0x18;

// Line settings as "57600,n,8,1" from a terminal's attributes.
QString SettingsText(int fd) {
    termios t{};
    // An empty result also means "not recorded yet" to programBytes, which then tries again with
    // the next block.
    if (fd < 0 || ::tcgetattr(fd, &t) != 0) return QString();
    struct Rate {
        speed_t code;
        int rate;
    };
    static const Rate rates[] = {{B9600, 9600},   {B19200, 19200},   {B38400, 38400},
                                 {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
    // A speed missing from the table is shown as 0.
    int baud = 0;
    for (const Rate& r : rates)
        if (cfgetospeed(&t) == r.code) baud = r.rate;
    const char parity = !(t.c_cflag & PARENB) ? 'n' : (t.c_cflag & PARODD) ? 'o' : 'e';
    const int bits = (t.c_cflag & CSIZE) == CS7 ? 7 : (t.c_cflag & CSIZE) == CS6 ? 6 : (t.c_cflag & CSIZE) == CS5 ? 5 : 8;
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(bits).arg(t.c_cflag & CSTOPB ? 2 : 1);
}

} // namespace

// Firmware only receives blocks, Loader only reads lines, and Monitor switches between the two by
// way of `receiving`.
enum class ProgramMode { Off, Firmware, Monitor, Loader };

struct ProgramSide {
    ProgramMode mode = ProgramMode::Off;
    // Receiving an XMODEM image (asking with NAKs until the first block).
    bool receiving = false;
    // Set while no whole block has come yet; programTick sends NAKs only as long as it holds.
    bool requesting = false;
    int64_t nextRequestMs = 0;
    int nakIntervalMs = 200;
    // Bytes not used yet; a block cut off by the end of a read waits here for its rest.
    QByteArray in;
    QByteArray image;
    // The number as sent on the line, which wraps after 255; `accepted` does not wrap, and faults
    // are counted by it.
    int lastBlock = 0;
    int accepted = 0;
    std::vector<int> numbers;
    QStringList ends;
    // The boot monitor's typed line and whether it asked its question.
    QByteArray line;
    bool asked = false;
    QStringList monitorInput;
    std::vector<QByteArray> records;
    bool erased = false;
    QString transferSettings;
    UnitEmulator::TransferFault fault = UnitEmulator::TransferFault::None;
    int faultFrom = 0;
    int faultCount = 0;
    // Once set, blocks and records are still noted but get no answer, until setTransferFault or
    // clearTransfer resets it.
    bool silent = false;
    bool refuseProgramming = false;
};

// The header only declares ProgramSide, so it has to be made and deleted here, where the type is
// complete.
void ProgramSideDeleter::operator()(ProgramSide* side) const {
    delete side;
}

ProgramSide* MakeProgramSide() {
    return new ProgramSide;
}

void UnitEmulator::setProgramNakInterval(int ms) {
    std::lock_guard lock(mutex_);
    program_->nakIntervalMs = std::max(1, ms);
}

void UnitEmulator::setBootMonitor(bool on) {
    std::lock_guard lock(mutex_);
    program_->mode = on ? ProgramMode::Monitor : ProgramMode::Off;
    program_->receiving = program_->requesting = program_->asked = false;
    // Switching the monitor off again does not restart the stream.
    if (on) streaming_ = false;
}

void UnitEmulator::setProgrammingRefused(bool on) {
    std::lock_guard lock(mutex_);
    program_->refuseProgramming = on;
}

// A true result changes nothing here; entering the Program state is left to enterProgramState,
// after the acknowledge.
bool UnitEmulator::programmingTaken() {
    std::lock_guard lock(mutex_);
    if (!program_->refuseProgramming) return true;
    program_->mode = ProgramMode::Monitor;
    program_->receiving = program_->requesting = program_->asked = false;
    program_->line.clear();
    streaming_ = false;
    return false;
}

void UnitEmulator::setReaderLoader(bool on) {
    std::lock_guard lock(mutex_);
    program_->mode = on ? ProgramMode::Loader : ProgramMode::Off;
    if (on) streaming_ = false;
}

void UnitEmulator::setTransferFault(TransferFault fault, int from, int count) {
    std::lock_guard lock(mutex_);
    program_->fault = fault;
    program_->faultFrom = from;
    program_->faultCount = count;
    program_->silent = false;
}

void UnitEmulator::clearTransfer() {
    std::lock_guard lock(mutex_);
    ProgramSide& p = *program_;
    p.image.clear();
    p.numbers.clear();
    p.ends.clear();
    p.monitorInput.clear();
    // Loader faults go by the length of this list, so emptying it restarts their count at 1.
    p.records.clear();
    p.erased = false;
    p.transferSettings.clear();
    p.fault = TransferFault::None;
    p.silent = false;
}

QByteArray UnitEmulator::receivedImage() const {
    std::lock_guard lock(mutex_);
    return program_->image;
}

std::vector<int> UnitEmulator::blockNumbers() const {
    std::lock_guard lock(mutex_);
    return program_->numbers;
}

QStringList UnitEmulator::transferEnds() const {
    std::lock_guard lock(mutex_);
    return program_->ends;
}

QStringList UnitEmulator::monitorInput() const {
    std::lock_guard lock(mutex_);
    return program_->monitorInput;
}

std::vector<QByteArray> UnitEmulator::loaderRecords() const {
    std::lock_guard lock(mutex_);
    return program_->records;
}

bool UnitEmulator::loaderErased() const {
    std::lock_guard lock(mutex_);
    return program_->erased;
}

QString UnitEmulator::lineSettings() const {
    // The program opens this same terminal, so its latest settings are read here, not a stored
    // copy.
    return SettingsText(slave_);
}

QString UnitEmulator::transferLineSettings() const {
    std::lock_guard lock(mutex_);
    return program_->transferSettings;
}

bool UnitEmulator::programming() const {
    std::lock_guard lock(mutex_);
    return program_->mode != ProgramMode::Off;
}

void UnitEmulator::enterProgramState() {
    std::lock_guard lock(mutex_);
    ProgramSide& p = *program_;
    p.mode = ProgramMode::Firmware;
    p.receiving = p.requesting = true;
    // Only the pending input and the block counting start afresh. The image, block numbers and
    // ends of an earlier transfer stay, and new blocks are appended to them, until clearTransfer.
    p.in.clear();
    p.lastBlock = 0;
    p.accepted = 0;
    p.nextRequestMs = NowMs() + p.nakIntervalMs;
}

void UnitEmulator::takeProgrammingLate() {
    enterProgramState();
}

void UnitEmulator::programTick() {
    // The unit reads its line before it asks again: a block already sent to it is its answer, however late the
    // emulator's thread got round to it on a busy machine.
    pollfd line{master_, POLLIN, 0};
    if (master_ >= 0 && ::poll(&line, 1, 0) > 0 && (line.revents & POLLIN)) return;
    bool request = false;
    {
        std::lock_guard lock(mutex_);
        ProgramSide& p = *program_;
        if (p.requesting && NowMs() >= p.nextRequestMs) {
            request = true;
            // Counted from now rather than from the missed time, so a late thread sends one
            // request and not a burst.
            p.nextRequestMs = NowMs() + p.nakIntervalMs;
        }
    }
    if (request) writeSerial(QByteArray(1, kNakByte));
}

// Returns false only when the mode is Off on entry, leaving the bytes to the command parser. Reads
// may split the input anywhere, so the loop uses what is complete and keeps the rest for the next
// call.
bool UnitEmulator::programBytes(const QByteArray& bytes) {
    QByteArray out;
    QByteArray leftover;
    bool handled = true;
    {
        std::lock_guard lock(mutex_);
        ProgramSide& p = *program_;
        if (p.mode == ProgramMode::Off) return false;
        p.in += bytes;
        while (!p.in.isEmpty()) {
            if (p.mode == ProgramMode::Off) {
                // The unit booted: what follows is for its command parser.
                leftover = p.in;
                p.in.clear();
                break;
            }
            if (p.receiving) {
                const char first = p.in[0];
                if (first == kEot || first == kCan) {
                    p.in.remove(0, 1);
                    p.ends << (first == kEot ? QStringLiteral("EOT") : QStringLiteral("CAN"));
                    // Three CANs arriving together count as one cancel; the other two would
                    // otherwise be taken as text or commands.
                    if (first == kCan && p.in.startsWith(QByteArray(2, kCan))) p.in.remove(0, 2);
                    p.receiving = p.requesting = false;
                    if (first == kEot) out += kAckByte;
                    if (p.mode == ProgramMode::Monitor) {
                        out += "\r\nBOOT>";
                    } else {
                        // EOT and CAN both leave the Program state, but only a finished image is
                        // followed by the boot message.
                        if (first == kEot) out += "\r\nBOOTING\r\n";
                        p.mode = ProgramMode::Off;
                    }
                    continue;
                }
                // Anything but SOH is dropped byte by byte until a block start turns up.
                if (first != kSoh) {
                    p.in.remove(0, 1);
                    continue;
                }
                // A block is SOH, number, complement, 128 data bytes and checksum: 3 + 128 + 1 =
                // 132.
                if (p.in.size() < 132) break;
                const QByteArray block = p.in.left(132);
                p.in.remove(0, 132);
                p.requesting = false;
                if (p.transferSettings.isEmpty()) p.transferSettings = SettingsText(slave_);
                const int number = uint8_t(block[1]);
                p.numbers.push_back(number);
                // The block due next, counted from 1. Tries of a refused block keep the same
                // index, since only acceptance moves it.
                const int index = p.accepted + 1;
                if (p.silent) continue;
                if (p.fault != TransferFault::None && index >= p.faultFrom) {
                    if (p.fault == TransferFault::Silence) {
                        p.silent = true;
                        continue;
                    }
                    if (p.fault == TransferFault::Can) {
                        // CAN is sent once; the unit stays in receiving, so a block sent again is
                        // checked normally.
                        p.fault = TransferFault::None;
                        out += kCan;
                        continue;
                    }
                    // With Nak from 2 and a count of 2, the first two tries of block 2 are
                    // refused, the third is checked, and later blocks pass because the count is
                    // used up.
                    if (p.faultCount > 0) {
                        --p.faultCount;
                        out += p.fault == TransferFault::Nak ? kNakByte : char(0x55);
                        continue;
                    }
                }
                unsigned sum = 0;
                for (int i = 3; i < 131; ++i)
                    sum += uint8_t(block[i]);
                // Block 1 needs the complement 254. The checksum is the low byte of the sum: 128
                // bytes of 0xFF add up to 0x7F80, so 0x80 is expected.
                const bool sound = uint8_t(block[2]) == 255 - number && uint8_t(block[131]) == (sum & 0xFF);
                // The first block is 1, as lastBlock starts at 0, and 255 is followed by 0.
                if (sound && number == ((p.lastBlock + 1) & 0xFF)) {
                    p.image += block.mid(3, 128);
                    p.lastBlock = number;
                    ++p.accepted;
                    out += kAckByte;
                } else if (sound && p.accepted > 0 && number == p.lastBlock) {
                    // The data is not stored twice. Without the test on `accepted`, a block
                    // numbered 0 would pass as a repeat before any had come.
                    out += kAckByte; // the block again: its ACK was lost
                } else {
                    out += kNakByte;
                }
                continue;
            }
            // Text: the boot monitor's commands and the loader's records, a line at a time.
            const char c = p.in[0];
            p.in.remove(0, 1);
            // Y counts at once, without a CR, but only while the question stands and nothing else
            // is typed; otherwise it joins the line.
            if (p.mode == ProgramMode::Monitor && c == 'Y' && p.asked && p.line.isEmpty()) {
                p.monitorInput << QStringLiteral("Y");
                p.asked = false;
                p.receiving = p.requesting = true;
                p.lastBlock = 0;
                p.accepted = 0;
                p.nextRequestMs = NowMs() + p.nakIntervalMs;
                continue;
            }
            // Monitor lines end at CR, so the LF of a CR LF must not count as a second, empty
            // line.
            if (c == '\n' && p.mode == ProgramMode::Monitor) continue;
            // A loader record starts at its ':'; whatever came before it on the line (the program's
            // frames before the handshake) is no part of it.
            if (p.mode == ProgramMode::Loader && c == ':') p.line.clear();
            if (c != '\r' && c != '\n') {
                p.line += c;
                continue;
            }
            // Loader lines end at LF instead, and the CR before it is skipped.
            if (p.mode == ProgramMode::Loader && c == '\r') continue;
            const QByteArray command = p.line;
            p.line.clear();
            p.monitorInput << QString::fromLatin1(command);
            if (p.mode == ProgramMode::Monitor) {
                if (command == "UPGRADE") {
                    out += "\r\nUpgrade firmware? [Y/N]";
                    p.asked = true;
                } else if (command == "BOOT") {
                    out += "\r\nBOOTING\r\n";
                    p.mode = ProgramMode::Off;
                    break;
                } else {
                    // An empty line lands here too, which is how a bare CR brings up the prompt.
                    out += "\r\nBOOT>";
                }
                continue;
            }
            // The loader: handshake, erase, records.
            if (command == ":01000000FF01") {
                // Each handshake overwrites the settings, whereas XMODEM keeps those of its first
                // block.
                p.transferSettings = SettingsText(slave_);
                out += kXon;
            } else if (command == ":01000000FF00") {
                p.erased = true;
                // The erase counts as record 0, so only a `from` of 0 or less silences it.
                if (p.fault == TransferFault::Silence && p.faultFrom <= 0) p.silent = true;
                if (!p.silent) out += kXon;
            } else if (command.startsWith(':')) {
                p.records.push_back(command);
                // With Silence from 3, records 1 and 2 get their XON; the third and later ones are
                // stored but not answered.
                const int index = int(p.records.size());
                if (p.fault == TransferFault::Silence && index >= p.faultFrom) p.silent = true;
                if (!p.silent) out += kXon;
            }
        }
        handled = true;
    }
    changed_.notify_all();
    if (!out.isEmpty()) writeSerial(out);
    // Passed on last, so the boot message goes out before any answer to the bytes behind the EOT
    // or CAN.
    if (!leftover.isEmpty()) handleSerialBytes(leftover);
    return handled;
}

} // namespace strovel::test

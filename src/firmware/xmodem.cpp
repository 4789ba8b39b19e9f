/*
 * Puts file data on the serial port piece by piece and holds each piece back until the other end
 * has answered the one before. The block and record senders drive this loop themselves: write,
 * wait for a one-byte answer through ReadCommByte, update the window, repeat. Their waits are cut
 * into short slices with events pumped in between, so Cancel works in the middle of a transfer.
 * upload_txt leaves the loop to SendTextFileLines and steps in through two callbacks. The window's
 * text boxes double as counters that are read back and increased, and gsXmodemStatus holds the
 * latest status or trace text.
 */
#include "firmware/xmodem.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "devicelink/link_host.h"
#include "devicelink/text_file_sender.h"
#include "devicelink/trace_text.h"
#include "firmware/frmfiletrsf.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/pump.h"
#include "platform/serial.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modXmodem");

// Turns a missing port into an exception, so the senders that start here can use the reference
// without testing for null.
SerialPort& Port() {
    SerialPort* port = Host().Comm1();
    if (!port) throw StrovelError(8018, QStringLiteral("Operation valid only when the port is open"), kModule);
    return *port;
}

// One two-character group of a HEX record from position `at` (0-based): its leading hexadecimal
// digits, 0 when it has none.
int HexGroup(const QByteArray& line, qsizetype at) {
    return HexToInt(QString::fromLatin1(line.mid(at, 2)));
}

// "12K of 345K": the count in whole kilobytes and the file's size text.
QString KOf(qint64 count, const QString& fileLen) {
    return QString::number(count / 1024) + QStringLiteral("K of ") + fileLen;
}

// The progress bar at a share of the file, scaled to its range.
void SetProgressShare(frmFileTrsf& f, qint64 count, qint64 length) {
    // An empty file counts as fully sent, which also avoids dividing by zero. The cap at 1.0 is
    // needed because the count adds one for each line end and can pass the file's length. With a
    // range of 0 to 200, a third of the file gives 33 percent and the value 66.
    const double share = length > 0 ? std::min(1.0, double(count) / double(length)) : 1.0;
    const int percent = int(std::nearbyint(share * 100));
    const int max = f.prgLoading.Max(), min = f.prgLoading.Min();
    f.prgLoading.SetValue(std::clamp(min + (max - min) * percent / 100, min, max));
}

// The box itself is the counter. Text that is not a number reads as 0, so the first call on an
// empty box shows 1.
void AddOne(controls::TextBox& box) {
    box.SetText(QString::number(box.Text().toLongLong() + 1));
}

void SetStatus(const QString& text) {
    gsXmodemStatus = text;
    LogAll(kModule, QStringLiteral("upload_Xmodem"), text);
}

// Waits for the receiver's first NAK, dropping other bytes, letting events run so that Cancel
// can end the wait; bounded by the window's wait.
bool WaitForRequest(frmFileTrsf& f, SerialPort& port) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (ReadCommByte() == kNAK) return true;
        if (port.waitForInput(50)) continue;
        PumpEvents();
        if (f.Cancelled()) {
            SetStatus(QStringLiteral("User Cancel"));
            f.txtError.SetText(QStringLiteral("User Cancelled"));
            return false;
        }
        if (timer.elapsed() >= f.waits.firstRequestMs) {
            SetStatus(QStringLiteral("Timeout"));
            f.txtError.SetText(QStringLiteral("Timeout"));
            return false;
        }
    }
}

// Waits up to `ms` for a byte to arrive, keeping the window answering: the clock runs and Cancel is taken at
// once. False when the operator cancelled meanwhile.
bool WaitServingWindow(frmFileTrsf& f, SerialPort& port, int ms) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Input is tested before Cancel, so a byte that has already arrived is reported even when
        // the operator has just cancelled.
        if (port.inBufferCount() > 0) return true;
        PumpEvents();
        if (f.Cancelled()) return false;
        const int left = ms - int(timer.elapsed());
        // Running out of time also gives true. The caller then finds the buffer empty, and
        // ReadCommByte hands it 0, which upload_Xmodem treats as a timeout.
        if (left <= 0) return true;
        // Slices of at most 50 ms bound how long a click on Cancel can go unnoticed.
        port.waitForInput(std::min(left, 50));
    }
}

enum class Pace { Xon, Cancelled, Timeout };

// Up to `ms` for the loader's XON; other bytes are dropped.
Pace WaitForXon(frmFileTrsf& f, SerialPort& port, int ms) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Cancel is looked at first on every round, so it wins over an XON that is already
        // waiting. That is also why the result of WaitServingWindow below can be ignored.
        if (f.Cancelled()) return Pace::Cancelled;
        if (ReadCommByte() == kXON) return Pace::Xon;
        const int left = ms - int(timer.elapsed());
        if (left <= 0) return Pace::Timeout;
        WaitServingWindow(f, port, left);
    }
}

} // namespace

int ReadCommByte() {
    SerialPort& port = Port();
    if (port.inBufferCount() == 0) return 0;
    const QByteArray text = port.input();
    return text.isEmpty() ? 0 : uint8_t(text[0]);
}

bool WaitForCommByte(int ms, uint8_t byte) {
    SerialPort& port = Port();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Waiting bytes are read before the time is checked, so even a wait of 0 ms finds a byte
        // that is already in the buffer. Unlike the waits above, this one does not look at Cancel.
        while (port.inBufferCount() > 0)
            if (ReadCommByte() == byte) return true;
        const int left = ms - int(timer.elapsed());
        if (left <= 0) return false;
        port.waitForInput(left);
    }
}

int CheckHexRecord(const QByteArray& line) {
    // Character 0 is the colon, so the groups start at 1: byte count at 1, address at 3 and 5,
    // record type at 7, data from 9. For ":0300300002337A1E" the groups 03, 00, 30, 00, 02, 33, 7A
    // and 1E add up to 256, and the record passes.
    const int count = HexGroup(line, 1);
    int sum = count + HexGroup(line, 3) + HexGroup(line, 5) + HexGroup(line, 7);
    bool allFF = true;
    for (int i = 0; i < count; ++i) {
        const int byte = HexGroup(line, 9 + 2 * i);
        allFF = allFF && byte == 0xFF;
        sum += byte;
    }
    sum += HexGroup(line, 9 + 2 * count);
    if (sum % 256 != 0) return 1;
    // Only type 0 can give -1. The end record ":00000001FF" has no data bytes, which leaves allFF
    // true, but its type 1 makes the result 0.
    return HexGroup(line, 7) == 0 && allFF ? -1 : 0;
}

QByteArray XmodemBlock(int blockNumber, const QByteArray& data) {
    QByteArray padded = data.left(128);
    padded.append(QByteArray(128 - padded.size(), char(kPad)));
    // The number wraps after 255: block 256 goes out as 0 and block 257 as 1, followed by its
    // complement 254.
    const auto number = uint8_t(blockNumber & 0xFF);
    QByteArray block;
    block.append(char(kSOH)).append(char(number)).append(char(255 - number)).append(padded);
    // The sum covers the 128 padded bytes and not the three header bytes. A single data byte 01
    // with 127 pads of 1A gives 3303, of which the low byte E7 is sent. The whole block is 132
    // bytes long.
    unsigned sum = 0;
    for (char c : padded)
        sum += uint8_t(c);
    block.append(char(sum & 0xFF));
    return block;
}

bool upload_Xmodem(frmFileTrsf& f, const QByteArray& image) {
    const QString procedure = QStringLiteral("upload_Xmodem");
    SerialPort& port = Port();
    SerialTransferSettings kept(&port);
    const ReceivedHeld quiet(&port);
    LogInfo(kModule, procedure, QString());
    int block = 1;
    int tries = 0;
    qint64 position = 0;
    bool complete = false;
    bool aborted = false;

    f.txtError.SetText(QStringLiteral("Waiting for Xmodem Request"));
    LogDebug(kModule, procedure, QStringLiteral("Waiting for Xmodem Request"));
    PumpEvents();
    if (WaitForRequest(f, port)) {
        f.txtRetries.SetText(QStringLiteral("0"));
        f.txtError.SetText(QString());
    } else {
        aborted = true;
    }

    while (!aborted && !complete && tries < 12) {
        // A block with fewer than 128 image bytes left is the last one. For 300 bytes that is the
        // third, with 44 bytes and 84 pads; for 256 bytes it is also the third, made of padding
        // alone.
        const bool final = image.size() - position < 128;
        const QByteArray packet = XmodemBlock(block, image.mid(position, 128));
        // Drops leftovers such as repeated NAKs from before the block, so that the next byte read
        // is the answer to this block.
        port.clearInput();
        port.output(packet);
        if (Host().TraceOn()) {
            gsXmodemStatus = QStringLiteral("> ") + TraceTime() + ' ' + HexByte(uint8_t(packet[0])) +
                             HexByte(uint8_t(packet[1])) + HexByte(uint8_t(packet[2])) + ' ' +
                             HexSpaced(packet.mid(3, 128)) + ' ' + HexByte(uint8_t(packet[131]));
            Host().Trace(gsXmodemStatus);
        }
        // The second look at the buffer lets a reply that came in together with the Cancel still
        // be handled below.
        if (!WaitServingWindow(f, port, f.waits.replyMs) && port.inBufferCount() == 0) {
            SetStatus(QStringLiteral("User Cancel"));
            f.txtError.SetText(QStringLiteral("User Cancelled"));
            aborted = true;
            break;
        }
        switch (ReadCommByte()) {
        case kACK:
            // Block number and position move on only here, so every other reply that does not
            // abort sends the same block again. The status names the block that comes next: after
            // the first ACK it reads "block 2".
            ++block;
            SetStatus(QStringLiteral("Reply:ACK- block ") + QString::number(block));
            // The failed tries of a block join the total once the block gets through, and the
            // count starts again at 0 because the limit of twelve applies to each block.
            f.txtTotRetries.SetText(QString::number(f.txtTotRetries.Text().toLongLong() + tries));
            tries = 0;
            position += 128;
            f.prgLoading.SetValue(std::min(f.prgLoading.Value() + 1, f.prgLoading.Max()));
            complete = final;
            break;
        case kNAK:
            SetStatus(QStringLiteral("Reply:NAK"));
            f.txtError.SetText(QStringLiteral("NAK"));
            ++tries;
            break;
        case kCAN:
            SetStatus(QStringLiteral("Reply:CAN"));
            f.txtError.SetText(QStringLiteral("Cancel"));
            aborted = true;
            break;
        case 0:
            SetStatus(QStringLiteral("Timeout"));
            f.txtError.SetText(QStringLiteral("Timeout"));
            ++tries;
            break;
        default:
            SetStatus(QStringLiteral("Reply:Unknown"));
            f.txtError.SetText(QStringLiteral("Unknown Reply"));
            ++tries;
            break;
        }
        if (!aborted) {
            // A Cancel that arrives with the last ACK is ignored: all data is across by then and
            // the transfer ends as complete.
            if (!complete && f.Cancelled()) {
                SetStatus(QStringLiteral("User Cancel"));
                f.txtError.SetText(QStringLiteral("User Cancelled"));
                aborted = true;
            }
            Host().Trace(gsXmodemStatus);
            f.txtPacket.SetText(QString::number(block));
            f.txtRetries.SetText(QString::number(tries));
            f.txtTransferred.SetText(KOf(position + 1, f.sFileLen));
            PumpEvents();
        }
    }

    f.txtPacket.SetText(QString::number(block));
    f.txtRetries.SetText(QString::number(tries));
    // The whole size only for a transfer that went through; an aborted one keeps what was sent.
    if (complete) f.txtTransferred.SetText(f.sFileLen + QStringLiteral(" of ") + f.sFileLen);
    // Leaving the loop without the last ACK, by an abort or by the twelfth failed try, ends in
    // CAN. No reply to the EOT is read here.
    const uint8_t end = complete ? kEOT : kCAN;
    port.output(complete ? QByteArray(1, char(kEOT)) : QByteArray(3, char(kCAN)));
    LogAll(kModule, procedure, complete ? QStringLiteral("File transfer complete!") : QStringLiteral("Transfer Aborted!"));
    if (Host().TraceOn()) Host().Trace(QStringLiteral("> ") + TraceTime() + ' ' + HexByte(end));
    return complete;
}

void upload_hex(frmFileTrsf& f, const QByteArray& contents) {
    SerialPort& port = Port();
    SerialTransferSettings kept(&port);
    const ReceivedHeld quiet(&port);
    const qint64 length = contents.size();
    const QList<QByteArray> lines = TextFileLines(contents);
    qint64 count = 0;
    qsizetype next = 0;
    bool sending = false;
    for (;;) {
        if (f.Cancelled()) return;
        if (next >= lines.size()) return;
        QByteArray line = lines[next++];
        count += line.size() + 1;
        while (!line.startsWith(':')) {
            if (next >= lines.size()) return;
            line = lines[next++];
            count += line.size() + 1;
        }
        const int check = CheckHexRecord(line);
        if (check == 1) {
            MsgDialog(QStringLiteral("Invalid data error in hex record\rDownload cancelled"));
            f.btnCancel.SetTag(QStringLiteral("True"));
            return;
        }
        // The first record that is not an all-FF data record opens the gate for good. Later all-FF
        // records are sent too, because only the leading ones are skipped.
        if (check == 0) sending = true;
        if (!sending) continue;
        // The type is noted before sending, but the return waits until the loader has answered the
        // end record or the operator has cancelled.
        const bool endRecord = HexGroup(line, 7) == 1;
        port.output(line + "\r\n");
        f.txtTransferred.SetText(KOf(count, f.sFileLen));
        SetProgressShare(f, count, length);
        AddOne(f.txtPacket);
        if (Host().TraceOn()) {
            gsXmodemStatus = QStringLiteral("> ") + TraceTime() + ' ' + QString::fromLatin1(line);
            Host().Trace(gsXmodemStatus);
        }
        // A record the loader did not take in time ends the transfer: what follows would go out blind.
        if (WaitForXon(f, port, f.waits.xonMs) == Pace::Timeout) {
            f.txtError.SetText(QStringLiteral("Timeout"));
            LogWarning(kModule, QStringLiteral("upload_hex"),
                       QStringLiteral("No XON after record ") + f.txtPacket.Text());
            MsgDialog(QStringLiteral("The loader did not answer record ") + f.txtPacket.Text() +
                      QStringLiteral("\rDownload cancelled"));
            f.btnCancel.SetTag(QStringLiteral("True"));
            return;
        }
        // Nothing after the end-of-file record goes to the loader.
        if (endRecord) return;
        // After a Cancel during the XON wait, control comes through here to the test at the top of
        // the loop, which ends the sender before another record goes out.
        PumpEvents();
    }
}

void upload_txt(frmFileTrsf& f, const QByteArray& contents) {
    const QString procedure = QStringLiteral("upload_txt");
    SerialTransferSettings kept(Host().Comm1());
    LogInfo(kModule, procedure, QStringLiteral("starting File transfer"));
    const qint64 length = contents.size();
    qint64 count = 0;
    TextFileSend how;
    how.lineName = QStringLiteral("Send Parameter File Line");
    how.endName = QStringLiteral("Send Parameter File EOF");
    how.forceEnd = false;
    how.stop = [&] {
        // Events run first, so a click that is still queued is seen by the test that follows.
        PumpEvents();
        if (!f.Cancelled()) return false;
        LogInfo(kModule, procedure, QStringLiteral("Transfer Aborted!"));
        return true;
    };
    how.sent = [&](const QByteArray& line, bool acknowledged) {
        count += line.size() + 1;
        if (!acknowledged) {
            ReportError(QStringLiteral("Error uploading file."), QString(), kModule, procedure,
                        StrovelError(0, QStringLiteral("Line ") + QString::number(f.txtPacket.Text().toLongLong() + 1) +
                                            QStringLiteral(" was not acknowledged"),
                                     kModule));
            f.btnCancel.SetTag(QStringLiteral("True"));
        }
        // Events run between the lines, so the window may have been closed by now; its progress is
        // updated only while it is loaded.
        if (f.Loaded()) {
            f.txtTransferred.SetText(KOf(count, f.sFileLen));
            SetProgressShare(f, count, length);
            AddOne(f.txtPacket);
        }
    };
    if (SendTextFileLines(TextFileLines(contents), how))
        LogInfo(kModule, procedure, QStringLiteral("File transfer complete!"));
}

} // namespace strovel

#pragma once

// The senders of the serial upload window (module "modXMODEM"): a firmware image by XMODEM
// (checksum variant, 128-byte blocks), the records of an Intel HEX file to the KeyKode reader's
// flash loader paced by XON, and a text file as acknowledged device messages. They work on the
// main window's serial port while the upload window shows their progress.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace strovel {

class frmFileTrsf;
class SerialPort;

// The waits of the senders and sequences, in milliseconds.
struct TransferWaits {
    // XMODEM: the receiver's reply to a block.
    int replyMs = 10000;
    // XMODEM: the receiver's first request (NAK); the transfer is aborted with "Timeout" after it.
    int firstRequestMs = 60000;
    // HEX: the loader's XON after a record.
    int xonMs = 1000;
    // HEX: the loader's XON after the handshake and after the erase.
    int loaderMs = 5000;
    // BIN: the unit's next prompt (its boot monitor's, its request for the image, its boot); a unit that sends
    // nothing for this long stops the sequence with a message.
    int promptMs = 60000;
};

inline constexpr uint8_t kSOH = 0x01, kEOT = 0x04, kACK = 0x06, kXON = 0x11, kNAK = 0x15, kCAN = 0x18,
                         kPad = 0x1A;

// The last status or trace text of a sender.
inline QString gsXmodemStatus;

// One received byte off the port: 0 when none waits (a received 0x00 reads the same).
int ReadCommByte();
// Reads bytes until `byte` comes (true) or `ms` pass (false); every other byte is dropped.
bool WaitForCommByte(int ms, uint8_t byte);

// An Intel HEX record line: 1 when its checksum does not add up, -1 for a data record whose data
// bytes are all FF (or none), 0 for any other record. It reads the byte count's number of data
// groups and takes the group after them as the checksum; a group reads up to its first character
// that is not a hexadecimal digit.
int CheckHexRecord(const QByteArray& line);

// The XMODEM block of a block number and up to 128 data bytes (padded with 1A).
QByteArray XmodemBlock(int blockNumber, const QByteArray& data);

// Sends the image with XMODEM. True when every block was acknowledged and EOT sent; an aborted
// transfer (CAN from the receiver, twelve failed tries of a block, the user's Cancel, no request
// in time) ends with three CAN bytes and the reason in the window's last-error box.
bool upload_Xmodem(frmFileTrsf& f, const QByteArray& image);

// Sends the records of a HEX file, each followed by CR LF and paced by the loader's XON; skips
// all-FF data records until the first record went out. A bad record or a record without its XON
// in time stops the sender with a message and sets the window's cancel flag.
void upload_hex(frmFileTrsf& f, const QByteArray& contents);

// Sends the lines of a text file as "Send Parameter File Line", then "Send Parameter File EOF".
// A line the unit does not acknowledge is reported once and sets the cancel flag; a set cancel
// flag stops before the next line and sends no end mark.
void upload_txt(frmFileTrsf& f, const QByteArray& contents);

} // namespace strovel

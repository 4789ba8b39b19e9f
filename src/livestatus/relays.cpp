/*
 * Opens the auxiliary serial port for a telecine controller and writes it a frame for chosen
 * broadcasts. Initialization finds the controller's port in the device table, opens it and sets
 * the relay's flag; RelayPacket tests that flag for each packet and calls the matching sender.
 * Both relays use the same port object, DLOComm, each with its own line settings. The senders take
 * their data from gaBroadcast, which must therefore hold the packet that RelayPacket was given. A
 * failed write costs that one frame and leaves the relay on.
 */
#include "livestatus/relays.h"

#include "database/dbfiles.h"
#include "devicelink/link_host.h"
#include "devicelink/port_scan.h"
#include "devicelink/trace_text.h"
#include "foundation/commtrace.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "livestatus/broadcast_fields.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

using P = BroadcastPacket;

constexpr int kModelDLO = 20; // "POGLE"
constexpr int kModelTCS = 21; // "KODAK TCS"

struct Relay {
    const char* name; // "DLO" or "TCS"
    const char* procedure;
    int model;
    const char* settings;
};
// The DLO frame holds raw binary bytes and needs eight data bits. The TCS message is plain ASCII
// and fits into seven with even parity.
constexpr Relay kDLO{"DLO", "InitializeDLOComm", kModelDLO, "9600,n,8,1"};
constexpr Relay kTCS{"TCS", "InitializeTCSComm", kModelTCS, "9600,e,7,1"};

// The controller's port number: its active row in [Devices] by the index "Device" ("0": none).
// Each relay takes only the row of its own model, so a TCS controller alone never gets the DLO
// line settings.
QString RelayPort(int model) {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex(QStringLiteral("Device"));
    rs.Seek(QStringLiteral("="), {model});
    QString port = QStringLiteral("0");
    if (!rs.NoMatch()) {
        const QVariant active = rs[QStringLiteral("Active")];
        // A row whose Active field is null counts as active; just an explicit false turns the
        // controller off.
        if (active.isNull() || active.toBool()) port = NzString(rs[QStringLiteral("Com Port")]);
    }
    rs.Close();
    return port;
}

bool ShowCommOn() {
    return ReadIni(QStringLiteral("Communications"), QStringLiteral("ShowComm"), QStringLiteral("FALSE"), gsIniFile)
               .toUpper() == QLatin1String("TRUE");
}

// Returns the same state it leaves in `flag`: every early exit clears the flag, so RelayPacket
// never writes for a relay whose port did not open.
bool InitializeRelay(const Relay& relay, bool& flag) {
    const QString module = QStringLiteral("modComm");
    const QString procedure = QLatin1String(relay.procedure);
    LogDebug(module, procedure, QString());
    SerialPort& port = frmMDI().DLOComm;
    int number = 0;
    try {
        if (relay.model == kModelDLO) {
            // Both values are read as hex, so the default "15" is 0x15, the id for which DLOFrame
            // builds its short form.
            giDLOID = HexToInt(ReadIni("Communications", "DLOID", "15", gsIniFile));
            giDLOLen = HexToInt(ReadIni("Communications", "DLOLEN", "0F", gsIniFile));
            // One byte each on the wire: a longer value keeps its low byte.
            gsDLOHeader = QByteArray(1, char(0x01));
            gsDLOHeader.append(char(giDLOID & 0xFF)).append(char(giDLOLen & 0xFF));
        }
        // A text that does not begin with a number counts as 0, as in Visual Basic's Val, and the
        // relay then stays off without a message.
        number = int(vb::Val(RelayPort(relay.model)));
        if (number == 0) {
            flag = false;
            return false;
        }
        if (!IsCommPortAvailable(number)) {
            flag = false;
            MsgDialog(QStringLiteral("Invalid %1 Comm port COM%2 has been selected.").arg(relay.name).arg(number), 16,
                      QStringLiteral("Comm Port Error"));
            return false;
        }
        // Set ahead of the open; the handler below clears it again if the port throws.
        flag = true;
        port.setCommPort(number, gsIniFile);
        port.setSettings(QLatin1String(relay.settings));
        port.setPortOpen(true);
    } catch (const std::exception& e) {
        flag = false;
        const QString message = QStringLiteral("Invalid %1 port selected:  COM%2").arg(relay.name).arg(port.commPort());
        ReportError(message, QStringLiteral("Communications error"), QString(), QString(), e);
        LogError(module, procedure, message);
        return false;
    }
    SerialPort::LineSettings line;
    bool ok = port.readLineSettings(line);
    // Parity 2 is "Even" in the table of CommSettingsText. The settings are read back after the
    // write so that the box shows what the port really uses. A failure here changes just the
    // "Return Code" text: the relay stays on.
    if (relay.model == kModelTCS && ok) {
        line.parity = 2;
        ok = port.writeLineSettings(line);
        port.readLineSettings(line);
    }
    if (ShowCommOn()) {
        const QString text = CommSettingsText(ok, QLatin1String(relay.name), number, line.baudRate, line.parity);
        MsgDialog(text, 0, QStringLiteral("COMM Port Settings"));
        // The TCS controller is sent the same text as a test. An error is swallowed, since the
        // port is already open and the relay counts as on.
        if (relay.model == kModelTCS) {
            try {
                port.clearInput();
                port.output(text.toLatin1());
            } catch (const std::exception&) {
            }
        }
    }
    return true;
}

// Unread input is discarded before the write. If the output throws, no trace line is added, so the
// trace lists frames that were handed to the port.
void WriteFrame(const QByteArray& frame, const QString& traceText) {
    SerialPort& port = frmMDI().DLOComm;
    port.clearInput();
    port.output(frame);
    if (Host().TraceOn()) AddToDebugBuffer(traceText);
}

// A BCD byte as a binary number (a nibble above 9 counts as its value).
int BcdToBinary(uint8_t byte) {
    // For example 0x47 gives 4 * 10 + 7 = 47, and 0x1B gives 10 + 11 = 21.
    return (byte >> 4) * 10 + (byte & 0x0F);
}

} // namespace

bool InitializeDLOComm() {
    return InitializeRelay(kDLO, gbDLOComm);
}

bool InitializeTCSComm() {
    return InitializeRelay(kTCS, gbTCSComm);
}

// The length byte is written as given and not counted here: the short form carries 15 data bytes,
// which the default 0x0F matches, and the long form carries 23.
QByteArray DLOFrame(const BroadcastPacket& p, uint8_t id, uint8_t length) {
    QByteArray frame;
    frame.reserve(28);
    frame.append(char(0x01)).append(char(id)).append(char(length));
    // The feet come as two BCD bytes, high pair second, and leave as a 16-bit binary number. Bytes
    // 0x34 and 0x12 give 12 * 100 + 34 = 1234, which is 0x04D2 and is sent as 0x04, 0xD2.
    const int feet = BcdToBinary(p.at(P::kKeyKodeFeet + 1)) * 100 + BcdToBinary(p.at(P::kKeyKodeFeet));
    // Fields of several bytes are stored low byte first in the packet and sent high byte first,
    // hence the falling offsets.
    const int data[] = {p.at(P::kType),
                        p.at(P::kFrameCounter + 1),
                        p.at(P::kFrameCounter),
                        p.at(P::kKeyKodeFormat),
                        p.at(P::kKeyKodeId),
                        p.at(P::kKeyKodeNumber + 2),
                        p.at(P::kKeyKodeNumber + 1),
                        p.at(P::kKeyKodeNumber),
                        feet >> 8,
                        feet & 0xFF,
                        BcdToBinary(p.at(P::kKeyKodeFrames)),
                        p.at(P::kVideoTimeCode + 3),
                        p.at(P::kVideoTimeCode + 2),
                        p.at(P::kVideoTimeCode + 1),
                        p.at(P::kVideoTimeCode)};
    for (int b : data)
        frame.append(char(b));
    if (id != 0x15) {
        for (int i = 3; i >= 0; --i)
            frame.append(char(p.at(P::kAudioTimeCode + i)));
        for (int i = 3; i >= 0; --i)
            frame.append(char(p.at(P::kAudioUserBits + i)));
    }
    // The sum starts at index 3, so the three header bytes are left out, and its low byte is sent:
    // a total of 0x2A5 goes out as 0xA5. The cast keeps bytes above 0x7F from being added as
    // negative numbers.
    int sum = 0;
    for (int i = 3; i < frame.size(); ++i)
        sum += uint8_t(frame.at(i));
    frame.append(char(sum & 0xFF)).append(char(0x17));
    return frame;
}

QByteArray TCSMessage(const BroadcastPacket& p) {
    QByteArray message("j");
    // The offsets fall so that the highest byte comes first. With "j", "00" and the line end the
    // message is 19 characters long.
    for (int offset : {24, 23, 22, 21, 20, 19, 18})
        message += HexPair(p.at(offset)).toLatin1();
    return message + "00\r\n";
}

// A parity outside 0 to 4 leaves its field blank instead of reading past the table.
QString CommSettingsText(bool ok, const QString& relay, int port, int baudRate, int parity) {
    static const char* const parities[] = {"None", "Odd", "Even", "Mark", "Space"};
    return QStringLiteral("Return Code ") + (ok ? "OK" : "Error") + "\r\n" + relay + " Port    " +
           QString::number(port) + "\r\nBaud Rate   " + QString::number(baudRate) + "\r\nParity      " +
           (parity >= 0 && parity <= 4 ? QLatin1String(parities[parity]) : QLatin1String("")) + "\r\n";
}

void SendDLOMsg() {
    try {
        const QByteArray frame = DLOFrame(gaBroadcast, uint8_t(giDLOID), uint8_t(giDLOLen));
        QString line = QStringLiteral("> DLO ") + TraceTime() + ' ';
        for (char b : frame)
            line += ' ' + HexByte(uint8_t(b));
        WriteFrame(frame, line);
    } catch (const std::exception&) {
        // A frame that cannot be written is abandoned.
    }
}

void SendTCSMsg() {
    try {
        const QByteArray message = TCSMessage(gaBroadcast);
        WriteFrame(message, QStringLiteral("> TCS ") + TraceTime() + ' ' + QString::fromLatin1(message));
        LogAll(QStringLiteral("modComm"), QStringLiteral("SendTCSMsg"), QString::fromLatin1(message));
    } catch (const std::exception&) {
    }
}

// DLO gets type 6 alone. TCS also gets type 3, and any type whose jam reason is 1 to 4: a type 0
// packet with reason 2 sends a TCS message and no DLO frame.
void RelayPacket(const BroadcastPacket& packet) {
    const int type = packet.type();
    if (gbDLOComm && type == 6) SendDLOMsg();
    const int reason = packet.at(P::kJamReason);
    if (gbTCSComm && (type == 6 || type == 3 || (reason >= 1 && reason <= 4))) SendTCSMsg();
}

} // namespace strovel

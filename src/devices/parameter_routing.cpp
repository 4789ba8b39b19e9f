/*
 * Sends one parameter message to the encoder, the Glimmercast or both, each over its own kind of
 * link. SlotPortArgument turns a slot into the port argument that SendParameter expects, where 0
 * means that the slot is not addressed. Serial units share the single Comm1 object, so
 * SendParameter moves it to the port it needs and afterwards returns it to the port and open state
 * it found. The link type per slot comes from gaCommType, which must be set before either function
 * is called.
 */
#include "devices/parameter_routing.h"

#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/skip_on_error.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmOptions");

SerialPort& SerialLink() {
    // A missing port object becomes an exception, which SendParameter reports and turns into
    // false.
    SerialPort* comm = Host().Comm1();
    if (!comm) throw StrovelError(8002, QStringLiteral("Invalid Port Number"), kModule);
    return *comm;
}

// Closes the port, gives it the number and opens it again when asked.
void MovePort(SerialPort& comm, int port, bool open) {
    // The number is changed only while the port is closed, as an open serial port cannot be
    // renumbered.
    if (comm.portOpen()) comm.setPortOpen(false);
    comm.setCommPort(port, Host().ProgramIniFile());
    if (open) comm.setPortOpen(true);
}

} // namespace

// For a serial unit the result is its COM number: a tag of 7 whose Devices row holds port 3 gives
// 3. For other links it is just 1 when open and 0 when not.
int SlotPortArgument(int slot) {
    if (gaCommType[slot] == kCommSerial) {
        const int id = static_cast<int>(vb::Val(frmMDI().btnDevices(slot).Tag()));
        if (id == 0) return 0;
        return static_cast<int>(vb::Val(FindString(gdbUser, QStringLiteral("Devices"), QStringLiteral("ID"),
                                                   QStringLiteral("Com Port"), static_cast<int16_t>(id))));
    }
    return gaNetLinkOpen[slot] ? 1 : 0;
}

bool SendParameter(int iEncoderPort, int iGlimmercastPort, uint8_t bAddr, uint8_t bID, uint8_t bCmd,
                   const QString& sMsgName, uint8_t bLength, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                   uint8_t b5, uint8_t b6) {
    int rememberedPort = 0;
    bool wasOpen = false;
    // Stays null until the port's number and open state are recorded, so the handler below never
    // restores values it did not read.
    SerialPort* moved = nullptr;
    // Starts true and is combined with each result, so slots passed over do not count against it.
    // A failure in the first slot does not keep the second from being sent.
    bool acknowledged = true;
    try {
        SerialPort& comm = SerialLink();
        rememberedPort = comm.commPort();
        wasOpen = comm.portOpen();
        moved = &comm;
        const int ports[kDeviceSlots] = {iEncoderPort, iGlimmercastPort};
        for (int slot = 0; slot < kDeviceSlots; ++slot) {
            const int port = ports[slot];
            switch (gaCommType[slot]) {
            case kCommSerial:
                if (port == 0) break;
                // If Comm1 is on port 1 and the unit is on 3, it is closed, set to 3 and opened.
                // After the loop it goes back to 1 and is reopened only if it was open before.
                if (port != comm.commPort()) MovePort(comm, port, true);
                acknowledged &= SendMessageBytes(bAddr, bID, bCmd, sMsgName, bLength, b1, b2, b3, b4, b5, b6, 0, 0, slot);
                break;
            case kCommNetwork:
                if (port != 0)
                    acknowledged &=
                        SendMessageBytes(bAddr, bID, bCmd, sMsgName, bLength, b1, b2, b3, b4, b5, b6, 0, 0, slot);
                break;
            // An unknown link type is reported and makes the result false, but the loop still goes
            // on to the next slot.
            default:
                ReportError(QStringLiteral("Invalid communications type (") + QString::number(gaCommType[slot]) +
                                QStringLiteral(") for ") + frmMDI().btnDevices(slot).Tag(),
                            QString(), kModule, QStringLiteral("SendParameter"),
                            StrovelError(5, QStringLiteral("Invalid procedure call or argument"), kModule));
                acknowledged = false;
                break;
            }
        }
        if (comm.commPort() != rememberedPort) MovePort(comm, rememberedPort, wasOpen);
    } catch (const std::exception& e) {
        // The serial link goes back to the unit it served before the message is shown, so the
        // current unit is not left unheard behind the box.
        if (moved && (moved->commPort() != rememberedPort || moved->portOpen() != wasOpen))
            SkipOnError([&] { MovePort(*moved, rememberedPort, wasOpen); });
        ReportError(QStringLiteral("Unexpected error sending parameter."), QString(), kModule,
                    QStringLiteral("SendParameter"), e);
        return false;
    }
    return acknowledged;
}

} // namespace strovel

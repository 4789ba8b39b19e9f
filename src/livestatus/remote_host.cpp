/*
 * Answers remote peers' reads from what the main window shows and carries their sets to the
 * production window or the Encoder. Reads take label captions, panel states, the open production
 * window's boxes or the stored metadata, picked by id range. Sets pass two gates, the unit's own
 * metadata and the current device, before the id is looked at. Metadata set by a peer is stored in
 * sRemoteMetaData and also sent, so a later read returns it. The menu handler switches listening
 * on and off and saves the choice in the user's INI.
 */
#include "livestatus/remote_host.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_state.h"
#include "devicelink/send_engine.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "production/prod_metadata.h"
#include "remote/ansi_text.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/remote_link.h"
#include "strovel_version.h"

namespace strovel {

using namespace controls;

namespace {

constexpr int kSyncMark = 0x2102;
constexpr int kFirstField = 0x2103;
// The fields must stay contiguous: the id minus kFirstField indexes kFieldBoxes, so 0x2105 gives
// index 2 and box 3. The sync mark lies just below the range and has no box, so it has to be
// tested before the table is used.
constexpr int kLastField = 0x2108;
// The production window's box of each read-write field, 0x2103 to 0x2108.
constexpr int kFieldBoxes[] = {8, 2, 3, 5, 6, 7};

// Joins labels 0 to 3 alone. The time-code separators sit in labels 4 to 6, so a peer gets the
// digits without them, for instance 01020304. The captions are those last decoded; a group hidden
// on the main window is refreshed by triggers alone.
QString JoinCaptions(const ControlArray<Label>& labels) {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += labels(i).Caption();
    return text;
}

QString FacilityName() {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
    // The first row is used, and an empty table gives an empty name.
    const QString name = rs.Eof() ? QString() : NzString(rs[QStringLiteral("Facility Name")]);
    rs.Close();
    return name;
}

// Returns null for an id without a panel, and the caller then leaves the requested value as it
// was.
TextBox* StatusPanel(int id) {
    MainWindowControls& w = frmMDI();
    switch (id) {
    case 33:
        return &w.panDef;
    case 34:
        return &w.panRes;
    case 35:
        return &w.panFrame;
    case 36:
        return &w.panLock;
    case 37:
        return &w.panComm1;
    case 38:
        return &w.panDLO;
    case 39:
        // Two panels share this id, and the visible one answers. With neither visible there is no
        // panel to report.
        return w.pan24.Visible() ? &w.pan24 : w.pan30.Visible() ? &w.pan30 : nullptr;
    case 40:
        return &w.panLRdr;
    case 41:
        return &w.panVRdr;
    case 42:
        return &w.panVGen;
    case 43:
        return &w.panKK;
    case 44:
        return &w.panJam;
    case 45:
        return &w.panRemote;
    default:
        return nullptr;
    }
}

void SendAnc(const DeviceCommand& command, const QString& name, uint8_t kind, uint8_t item, const QString& text) {
    SendMessageNoACK(BuildMessage(command, AncData(kind, item, text)), name);
}

// A set while the Glimmercast is current: the Encoder must become current first.
bool EncoderCurrent() {
    // Device 1 is the Glimmercast and 0 the Encoder. With warnings off the switch below happens
    // without a question.
    if (giCurrentDevice != 1) return true;
    if (gbShowWarnings) {
        const int answer = MsgDialog(QStringLiteral("Encoder communications must be active before Production Meta "
                                                    "Data will be updated.\r\nDo you want to active the Encoder "
                                                    "communications now?"),
                                     51);
        if (answer != 6) return false;
    }
    // Pressing the device button is what makes the Encoder current, so giCurrentDevice is read
    // afresh afterwards.
    frmMDI().btnDevices(0).SetValue(vbChecked);
    // No Encoder could take over: the set is dropped rather than sent to the Glimmercast.
    return giCurrentDevice == 0;
}

} // namespace

// The colour part is a multiple of 16 and the two flags fill the lowest bits, so a peer can
// separate them again. A green panel that is visible and enabled gives 32 + 2 + 1 = 35, the
// character "#".
int PanelStatusCode(const Control& panel) {
    int code = 0;
    switch (panel.ForeColor()) {
    case vbYellow:
        code = 48;
        break;
    case vbGreen:
        code = 32;
        break;
    case vbRed:
        code = 16;
        break;
    default:
        break;
    }
    return code + (panel.Visible() ? 2 : 0) + (panel.Enabled() ? 1 : 0);
}

QString PanelStatusValue(const TextBox& panel) {
    return QChar(PanelStatusCode(panel)) + panel.Text();
}

// The id ranges do not overlap, so at most one of the three steps below replaces the requested
// value.
QVariant RemoteReadValue(int id, const QVariant& requested) {
    QVariant value = requested;
    try {
        MainWindowControls& w = frmMDI();
        switch (id) {
        case 1:
            value = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
            break;
        case 2:
            value = QStringLiteral("%1.%2.%3")
                        .arg(STROVEL_VERSION_MAJOR)
                        .arg(STROVEL_VERSION_MINOR)
                        .arg(STROVEL_VERSION_PATCH);
            break;
        case 3:
            value = FacilityName();
            break;
        case 0x1101:
            value = JoinCaptions(w.lblVideoTC);
            break;
        case 0x1102:
            value = JoinCaptions(w.lblU1);
            break;
        case 0x1103:
            value = JoinCaptions(w.lblAudioTC);
            break;
        case 0x1104:
            value = JoinCaptions(w.lblU3);
            break;
        default:
            if (TextBox* panel = StatusPanel(id)) value = PanelStatusValue(*panel);
            break;
        }
        // Production fields exist just while their window is open; otherwise the peer gets its own
        // value back.
        if (gaFormOpen[kFormProdSingle] && id >= kSyncMark && id <= kLastField) {
            ProductionMetaData& production = frmProdSingle();
            value = id == kSyncMark ? production.sSyncMark : production.txtField(kFieldBoxes[id - kFirstField]).Text();
        }
        // The low byte of the id is the item number from 1 to 6: 0x3104 is item 4 at index 3.
        if (id >= 0x3101 && id <= 0x3106) value = sRemoteMetaData[(id & 0xFF) - 1];
    } catch (const std::exception&) {
        // A value that cannot be read is served as it came.
    }
    return value;
}

void RemoteApplySet(int id, const QVariant& value) {
    if (gbProdMetaData) return; // the unit supplies its own metadata
    // This can show a question and change the current device, so it must come before anything is
    // stored or sent.
    if (!EncoderCurrent()) return;
    const QString text = value.toString();
    // With the production window closed, an id of this range matches neither block and the set is
    // ignored.
    if (gaFormOpen[kFormProdSingle] && id >= kSyncMark && id <= kLastField) {
        ProductionMetaData& production = frmProdSingle();
        // The sync mark is kept and sent exactly as it came, without the trimming and upper case
        // that the other values get.
        if (id == kSyncMark) {
            production.sSyncMark = text;
            SendAnc(kPresetANCDataSyncMark, kPresetANCDataSyncMark.name(), 0x21, 0x02, text);
        } else {
            // Nothing is sent from here for these fields; the text just goes into its box.
            production.txtField(kFieldBoxes[id - kFirstField]).SetText(text.trimmed().toUpper());
        }
        return;
    }
    if (id >= 0x3101 && id <= 0x3106) {
        const int item = id & 0xFF;
        const QString item_text = text.trimmed().toUpper();
        // The cleaned text is what is stored, so a peer that sends " abc " reads back "ABC". For
        // 0x3103 it lands at index 2 and is sent with item byte 3.
        sRemoteMetaData[item - 1] = item_text;
        SendAnc(kPresetANCData, kPresetANCData.name() + QString::number(item, 16).toUpper() + '[' + item_text + ']',
                0x31, uint8_t(item), item_text);
    }
}

QByteArray AncData(uint8_t kind, uint8_t item, const QString& text) {
    QByteArray data;
    data.append(char(kind)).append(char(item));
    data.append(remote::ToAnsi(text));
    return data;
}

// The enabled state is also the lowest bit of the status character that peers read for this panel.
void RemoteConnected(int connections) {
    TextBox& panel = frmMDI().panRemote;
    panel.SetEnabled(true);
    panel.SetToolTipText(QString::number(connections) + QStringLiteral(" Connections"));
}

void RemoteDisconnected(int connections) {
    if (connections == 0) frmMDI().panRemote.SetEnabled(false);
}

// The menu item's check mark is the record of whether the link is on, so it may change just
// together with the listening itself.
void mnuToolsRemote_Click() {
    Menu& item = frmMDI().mnuToolsRemote;
    const QString module = QStringLiteral("frmMDI"), procedure = QStringLiteral("mnuToolsRemote_Click()");
    try {
        OlController& control = RemoteLink().control();
        if (!item.Checked()) {
            LogDebug(module, procedure, QStringLiteral("Activate Remote"));
            // The list of peers is set before listening starts, so it already applies to the first
            // connection.
            control.SetAllowedPeers(ReadIni(QStringLiteral("Remote"), QStringLiteral("AllowedPeers"),
                                            QStringLiteral("127.0.0.1"), gsIniFile));
            // A failed start leaves the item unchecked and the saved choice as it was.
            if (!ListenOnRemoteLink()) return;
            WriteIni(QStringLiteral("Desktop"), QStringLiteral("ActivateRemote"), QStringLiteral("YES"), gsUserIniFile);
            item.SetChecked(true);
        } else {
            LogDebug(module, procedure, QStringLiteral("Deactivate Remote"));
            WriteIni(QStringLiteral("Desktop"), QStringLiteral("ActivateRemote"), QStringLiteral("NO"), gsUserIniFile);
            item.SetChecked(false);
            // Listening stops before the connections are dropped, so a peer cannot reconnect in
            // between.
            control.StopListen();
            control.Disconnect();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error connecting to remote controller"), QString(), QString(), QString(), e);
    }
}

} // namespace strovel

/*
 * Keeps one lasting window for the project's ten colour-decision values and passes them on to the
 * unit. Form_Load fills the boxes from the [Daily] row and, when a server address is set, asks the
 * server for newer values; Form_Unload writes the boxes back. A typed change is checked and sent
 * with its group, while a server reply arrives through udpCDL, fills the boxes and is sent as a
 * whole. Three flags steer this: clearing_ silences the change handler during a reset,
 * bSendCDLData holds back the sending by field, and gaFormOpen stops sends and replies while the
 * window is closed.
 */
#include "production/frmcdl.h"

#include "configuration/config_download.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "production/cdl_layout.h"
#include "production/cdl_reader.h"
#include "production/unit_target.h"
#include "shell/cdl_request.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"

namespace strovel {

// Index 0 is an empty filler, so that a field's number is also its place here. LoadCDL and SaveCDL
// use the names as column names, so their spelling and order must match the table.
const std::array<const char*, 11> kCDLFieldNames = {
    "",          "Red Slope", "Green Slope", "Blue Slope", "Red Offset", "Green Offset", "Blue Offset",
    "Red Power", "Green Power", "Blue Power", "Saturation"};

namespace {

const QString kModule = QStringLiteral("frmCDL");


} // namespace

// Integer division puts three fields in a group: index 7 gives 6 / 3 + 1 = 3, and index 10 gives 9
// / 3 + 1 = 4.
int16_t CDLGroupOf(int index) {
    return index <= 0 ? 0 : int16_t((index - 1) / 3 + 1);
}

// The default case takes the saturation field and the hidden field 0 alike, so that each index has
// a frame.
controls::Control* CurrentCDL::FrameOf(int index) {
    switch (CDLGroupOf(index)) {
    case 1:
        return &frmSlope;
    case 2:
        return &frmOffset;
    case 3:
        return &frmPower;
    default:
        return &frmSat;
    }
}

CurrentCDL::CurrentCDL() : Form(QStringLiteral("frmCDL"), controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("ASC Colour Decisions"));
    LayOutCDLFrames({&frmSlope, &frmOffset, &frmPower, &frmSat}, lblColour, txtField, 60, 0, 633);
    txtField(0).SetVisible(false);
    txtField(0).SetMaxLength(6);
    btnGet.SetCaption(QStringLiteral("Get CDL Data"));
    btnGet.Move(2400, 2040, 1380, 345);
    btnGet.SetDefault(true);
    btnGet.SetCancel(true);
    SetInitialTexts();

    // The handlers are attached after SetInitialTexts, so nothing reacts to the first filling;
    // later resets rely on clearing_ instead.
    txtField.On(&controls::TextBox::Change, [this](int index) { FieldChange(index); });
    txtField.On(&controls::TextBox::GotFocus, [this](int index) { SelectAllText(txtField(index)); });
    txtField.On(&controls::TextBox::LostFocus, [this](int index) { LeaveField(index); });
    txtField.On(&controls::TextBox::KeyPress, [this](int index, int16_t& key) { FieldKeyPress(index, key); });
    btnGet.Click = [] { AskForCDLData(); };
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](bool&) { Form_Unload(); };
}

void CurrentCDL::SetInitialTexts() {
    // While this is set FieldChange returns at once. Without it each reset text would be checked
    // and could be sent to the unit as if it had been typed.
    clearing_ = true;
    for (int i = 1; i <= 10; ++i)
        txtField(i).SetText(i == 4 ? QStringLiteral("-0.0000") : CDLNegatives(i) ? QStringLiteral("0.0000")
                                                                               : QStringLiteral("1.0000"));
    clearing_ = false;
}

void CurrentCDL::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    ShowHourglass();
    gaFormOpen[kFormCDL] = true;
    SkipOnError([this] { dbCDL = gdbProject.OpenRecordset(QStringLiteral("SELECT * FROM [Daily]"), dao::dbOpenDynaset); });
    SkipOnError([this] { LoadCDL(); });
    SkipOnError([this] {
        // At the bottom left of the main window's working area, then where the user left it.
        const int clientHeight = frmMDI().Height() - 2295;
        Move(0, std::max(clientHeight - 2970, 0), 5280, 2970);
        RestoreFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("CDLPosition"));
    });
    RestoreNormalPointer();
    // On the first load the flag is still false while LoadCDL fills the boxes, so the stored
    // values do not go out one field at a time.
    bSendCDLData = true;
    SkipOnError([this] {
        // Without a server address there is nobody to ask, so the button is disabled. Otherwise
        // the window asks at once, and the answer comes later through udpCDL_DataArrival.
        if (ReadIni(QStringLiteral("Communications"), QStringLiteral("CDL RemoteIP"), QString(), gsIniFile)
                .trimmed()
                .isEmpty())
            btnGet.SetEnabled(false);
        else
            sendCDLGet();
    });
}

// A Null column keeps the starting text from SetInitialTexts. Each field has its own SkipOnError,
// so one that cannot be read does not cost the others.
void CurrentCDL::LoadCDL() {
    LogInfo(kModule, QStringLiteral("LoadCDL"), QString());
    for (int i = 1; i <= 10; ++i) {
        SkipOnError([&] {
            const QVariant value = dbCDL[QLatin1String(kCDLFieldNames[size_t(i)])];
            if (!value.isNull()) txtField(i).SetText(value.toString());
        });
    }
}

// All ten texts are set between one Edit and one Update, so the row changes as a whole. A failure
// is reported and logged here, and the caller only gets false.
bool CurrentCDL::SaveCDL() {
    const QString procedure = QStringLiteral("SaveCDL");
    LogInfo(kModule, procedure, QString());
    try {
        dbCDL.Edit();
        for (int i = 1; i <= 10; ++i)
            dbCDL.SetField(QLatin1String(kCDLFieldNames[size_t(i)]), txtField(i).Text());
        dbCDL.Update();
        return true;
    } catch (const std::exception& e) {
        // Cancelling can itself fail, for instance when the recordset never opened. An exception
        // leaving this handler would skip the report below.
        SkipOnError([this] { dbCDL.CancelUpdate(); });
        const QString message = QStringLiteral("Error saving Colour Decision information");
        ReportError(message, QString(), QString(), QString(), e);
        LogError(kModule, procedure, message);
        return false;
    }
}

// The order matters: SaveCDL reads the boxes and needs the open recordset, so it comes before
// Close and before the texts are reset. Resetting first would store the starting values over the
// user's.
void CurrentCDL::Form_Unload() {
    LogInfo(kModule, QStringLiteral("Form_UnLoad"), QStringLiteral("UnLoading"));
    SaveCDL();
    SkipOnError([this] { dbCDL.Close(); });
    gaFormOpen[kFormCDL] = false;
    // The next showing starts as a newly created window, from the project's row.
    SetInitialTexts();
    // Form_Load only ever disables the button, and the same window object is loaded again, so it
    // has to be enabled here for the next load to decide afresh.
    btnGet.SetEnabled(true);
}

void CurrentCDL::Form_Activate() {
    LogInfo(kModule, QStringLiteral("Form_Activate"), QStringLiteral("Activating - sending CDL data"));
    if (IsCaptureDevice(giCurrentDevice)) SendGroup(0);
}

// Runs at each change of a text, not just on leaving the field. A valid text goes out at once with
// its group; a faulty one is reported and selected, ready to be overtyped.
void CurrentCDL::FieldChange(int index) {
    if (clearing_ || index == 0) return;
    try {
        CheckedCDLValue(txtField(index).Text(), CDLNegatives(index));
        LeaveField(index);
    } catch (const std::exception& e) {
        ReportError(CDLFieldFaultMessage(e, QStringLiteral(", index (%1)").arg(index)), QString(), QString(),
                    QString(), e);
        SelectAllText(txtField(index));
    }
}

void CurrentCDL::LeaveField(int index) {
    if (!CaptureDeviceCurrent(QStringLiteral("CDL Character windows can be updated"))) return;
    // Index 0 must stop here: its group is 0, which SendGroup takes as all ten values.
    if (bSendCDLData && index > 0) SendGroup(CDLGroupOf(index));
}

void CurrentCDL::FieldKeyPress(int index, int16_t& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        LeaveField(index);
        SelectAllText(txtField(index));
    } else if (!CDLKeyTaken(keyAscii, CDLNegatives(index))) {
        keyAscii = 0;
    }
}

std::array<QString, 10> CurrentCDL::Texts() const {
    std::array<QString, 10> texts;
    for (int i = 1; i <= 10; ++i)
        texts[size_t(i - 1)] = txtField(i).Text();
    return texts;
}

// One faulty value holds back the whole send. A bad saturation does not stop group 1, which checks
// fields 1 to 3, but it does stop group 0. All ten texts are passed on in either case, with the
// group beside them.
void CurrentCDL::SendGroup(int16_t group) {
    if (!gaFormOpen[kFormCDL]) return;
    // A value the window reported as out of range or no number does not reach the unit.
    for (int i = 1; i <= 10; ++i) {
        if (group != 0 && CDLGroupOf(i) != group) continue;
        try {
            CheckedCDLValue(txtField(i).Text(), CDLNegatives(i));
        } catch (const std::exception&) {
            return;
        }
    }
    SendCDLValues(group, Texts());
}

void CurrentCDL::ApplyReply(const QByteArray& datagram) {
    const CDLReply reply = parseCDLXML(QString::fromLatin1(datagram));
    if (!reply.valid) return;
    // Each SetText below runs FieldChange, which would send a group of new and old values mixed.
    // With the flag down the boxes fill quietly, and one SendGroup(0) follows.
    bSendCDLData = false;
    for (int i = 1; i <= 10; ++i) {
        const CDLEntry& entry = reply.entries[size_t(i)];
        // A value missing from the reply leaves its box as it was.
        if (entry.present) txtField(i).SetText(CDLFieldText(entry.value, CDLNegatives(i) ? 9 : 8));
    }
    bSendCDLData = true;
    SendGroup(0);
}

// The static object lives until the program ends, so closing the window only unloads it. Its
// members keep their values, which is why Form_Unload resets them.
CurrentCDL& frmCDL() {
    static CurrentCDL window;
    return window;
}

namespace {

bool gbReplyBusy = false;

// Replies are applied one at a time: one that arrives while a report box of the last is open
// waits in the socket and is read when that one is done.
void udpCDL_DataArrival() {
    if (gbReplyBusy) return;
    gbReplyBusy = true;
    UdpSocket& socket = frmMDI().udpCDL;
    while (socket.waitForDatagram(0)) {
        QByteArray datagram;
        if (!socket.read(datagram)) continue;
        // A datagram that comes while the window is closed is read and dropped, so it cannot wait
        // in the socket and overwrite the values of a later showing.
        if (datagram.isEmpty() || !gaFormOpen[kFormCDL]) continue;
        // SkipOnError also makes sure that the busy flag is cleared below; left set, it would shut
        // out later replies.
        SkipOnError([&] { frmCDL().ApplyReply(datagram); });
    }
    gbReplyBusy = false;
}

void ShowCDLWindow() {
    CurrentCDL& window = frmCDL();
    // Showing activates the window (its fields go to the unit again).
    window.Show();
    if (window.WindowState() == controls::vbMinimized) window.SetWindowState(controls::vbNormal);
}

} // namespace

void InstallCDLWindow() {
    gCDLWindow.show = ShowCDLWindow;
    gCDLWindow.unload = [] {
        if (frmCDL().Loaded()) frmCDL().UnloadForm(controls::vbFormCode);
    };
    gfnActivateCDL = [] {
        // The flag is asked first, so that an activation does not create the window just to find
        // it closed.
        if (gaFormOpen[kFormCDL]) frmCDL().Form_Activate();
    };
    // Keeping the connection lets a repeated install replace the earlier one; otherwise one
    // arrival would call the handler twice. On the first run there is nothing to disconnect, which
    // does no harm.
    static QMetaObject::Connection connection;
    QObject::disconnect(connection);
    connection = QObject::connect(&frmMDI().udpCDL, &UdpSocket::received, &udpCDL_DataArrival);
}

} // namespace strovel

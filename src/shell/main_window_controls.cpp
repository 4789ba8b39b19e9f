#include "shell/main_window_controls.h"

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "users/users.h"

namespace strovel {

using namespace controls;

namespace {

struct ToolbarEntry {
    const char* toolTip;
    int style;
};

// The buttons by number; blank tool tips are spacers and separators.
constexpr ToolbarEntry kToolbar[] = {
    {"", tbrPlaceholder},
    {"New Project", tbrDefault},
    {"Open Project", tbrDefault},
    {"Close Project", tbrDefault},
    {"", tbrPlaceholder},
    {"Reports", tbrDefault},
    {"Export", tbrDefault},
    {"", tbrPlaceholder},
    {"Configuration", tbrDefault},
    {"", tbrPlaceholder},
    {"VT Rolls", tbrDefault},
    {"Event Log", tbrDefault},
    {"Production/Daily Roll", tbrDefault},
    {"Colour Decisions", tbrDefault},
    {"", tbrPlaceholder},
    {"", tbrPlaceholder},
    {"", tbrPlaceholder},
    {"Capture", tbrCheck},
    {"", tbrSeparator},
    {"Run Hold", tbrPlaceholder},
    {"", tbrSeparator},
    {"Load Film", tbrDefault},
    {"", tbrPlaceholder},
    {"Character Windows", tbrCheck},
    {"", tbrPlaceholder},
    {"", tbrPlaceholder},
    {"Encoder Status", tbrDefault},
    {"KeyKode Reader", tbrDefault},
};

void Panel(TextBox& panel, const QString& text, OleColor fore, OleColor back, bool enabled = true) {
    panel.SetText(text);
    panel.SetForeColor(fore);
    panel.SetBackColor(back);
    panel.SetLocked(true);
    panel.SetEnabled(enabled);
}

// Runs every assignment even when one fails.
template <class F> void Try(F assign) {
    try {
        assign();
    } catch (const std::exception&) {
    }
}

} // namespace

MainWindowControls::MainWindowControls() : Form(QStringLiteral("frmMDI"), FormKind::MdiParent) {
    SetCaption(QStringLiteral("Tessan Strovel"));
    for (const ToolbarEntry& entry : kToolbar) {
        ToolbarButton& button = Toolbar1.AddButton(QString(), QString(), entry.style);
        button.SetToolTipText(QLatin1String(entry.toolTip));
    }
    Toolbar1.Buttons(2).SetKey(QStringLiteral("NewProject"));
    Toolbar1.Buttons(kCaptureButton).SetEnabled(false);

    btnDevices(0).SetCaption(QStringLiteral("Encoder"));
    btnDevices(1).SetCaption(QStringLiteral("Glimmercast"));
    for (int slot = 0; slot < 2; ++slot) {
        btnDevices(slot).SetTag(QStringLiteral("0"));
        btnDevices(slot).SetToolTipText(QStringLiteral("No device connected"));
    }

    Panel(panUser, QStringLiteral("User"), vbWindowText, vbButtonFace);
    Panel(panCapture, QStringLiteral("No Capture"), vbWindowText, vbButtonFace);
    Panel(panDef, QStringLiteral("Video"), vbGreen, vbBlack);
    Panel(panRes, QStringLiteral("RES"), vbGreen, vbBlack);
    Panel(panFrame, QStringLiteral("Frame"), vbGreen, vbBlack);
    Panel(panLock, QStringLiteral("Lock"), vbGreen, vbBlack);
    Panel(panComm1, QStringLiteral("Comm"), vbRed, vbBlack);
    Panel(panDLO, QStringLiteral("DLO"), vbGreen, vbBlack);
    Panel(panPull, QStringLiteral("Pull"), vbGreen, vbBlack, false);
    Panel(pan24, QStringLiteral("3 : 2"), vbGreen, vbBlack);
    Panel(pan30, QStringLiteral("1 : 1"), vbGreen, vbBlack);
    pan24.SetVisible(false);
    pan30.SetVisible(false);
    Panel(panLRdr, QStringLiteral("LRdr"), vbGreen, vbBlack);
    Panel(panVRdr, QStringLiteral("VRdr"), vbGreen, vbBlack);
    Panel(panANCR, QStringLiteral("ANCR"), vbGreen, vbBlack);
    Panel(panVGen, QStringLiteral("VGen"), vbGreen, vbBlack);
    Panel(panKK, QStringLiteral("KK"), vbGreen, vbBlack);
    Panel(panJam, QStringLiteral("Jam"), vbGreen, vbBlack);
    Panel(panRemote, QStringLiteral("Rem"), vbGreen, vbBlack);
    Panel(panText, QStringLiteral("Text"), vbWindowText, vbButtonFace);

    // Timers are off at design; each is disabled before its interval is set.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(4000);
    KKMissingTimer.SetEnabled(false);
    KKMissingTimer.SetInterval(10000);
    tmrAnnounceResponse.SetEnabled(false);
    tmrAnnounceResponse.SetInterval(1000);

    for (int i = 0; i <= 8; ++i) {
        mnuFileProject(i).SetCaption(QStringLiteral("Project%1").arg(i));
        mnuFileProject(i).SetVisible(false);
    }
    mnuFileNewProject.SetShortcut("Ctrl+N");
    mnuFileOpenProject.SetShortcut("Ctrl+O");
    FileSplitter4.SetVisible(false);
    mnuEditSetTimeCodes.SetShortcut("F2");
    mnuViewStatusBar.SetChecked(true);
    mnuViewTimeBar.SetChecked(true);
    mnuViewEncoderStatus.SetShortcut("Ctrl+S");
    mnuProjectConfiguration.SetShortcut("F4");
    mnuProjectVTRoll.SetShortcut("Ctrl+R");
    mnuProjectEventLog.SetShortcut("Ctrl+E");
    mnuProjectProduction.SetShortcut("Ctrl+P");
    mnuProjectCDL.SetShortcut("Ctrl+A");
    mnuToolsOptions.SetShortcut("F3");
    mnuToolsSaveCurrentDesktop.SetShortcut("F5");
    mnuToolsCapture.SetShortcut("Shift+F9");
    mnuToolsLoadFilm.SetShortcut("Ctrl+L");
    mnuToolsGrabKK.SetShortcut("Ctrl+K");
    mnuToolsDummyGrabKK.SetShortcut("F12");
    mnuToolsDummyGrabKK.SetVisible(false);
    mnuToolsGrabTC.SetShortcut("Ctrl+T");
    mnuToolsGrabTC.SetEnabled(false);
    mnuToolsCharOn.SetShortcut("Ctrl+W");
    mnuToolsCharOn.SetChecked(true);
    mnuToolsJamOn.SetShortcut("Ctrl+J");
    mnuToolsJamOn.SetVisible(false);
    mnuToolsDbgComm.SetShortcut("Ctrl+D");
    mnuToolsDbgLog.SetShortcut("Ctrl+G");
    mnuToolsUpgrade.SetShortcut("Ctrl+U");
    mnuCaptureExit.SetShortcut("Ctrl+F9");
    mnuCaptureGrab.SetShortcut("F9");
    mnuCapture.SetVisible(false);
}

QString MainWindowControls::ToolbarPicture(int index) {
    switch (index) {
    case 12:
        return QStringLiteral("media-playback-start");
    case 13:
        return QStringLiteral("media-eject");
    case 14:
        return QStringLiteral("format-text-bold");
    case 15:
        return QStringLiteral("format-text-strikethrough");
    case 18:
        return QStringLiteral("media-record");
    case 19:
        return QStringLiteral("media-playlist-repeat");
    case 20:
        return QStringLiteral("media-seek-backward");
    case 21:
        return QStringLiteral("media-seek-forward");
    case 23:
        return QStringLiteral("media-optical");
    default:
        return QString();
    }
}

QString MainWindowControls::DeviceDescription(const QString& name, int commType, const QVariant& comPort,
                                              const QString& ident) {
    if (commType == 0) return name + QStringLiteral(" on COM") + vb::Str(comPort.isNull() ? 0 : comPort.toDouble());
    return name + QStringLiteral(" NET ID-") + ident;
}

void MainWindowControls::InitializeCommDevices() {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    m_bInitDevices = true;
    for (int slot = 0; slot < 2; ++slot) {
        CheckBox& button = btnDevices(slot);
        const QString tag = button.Tag();
        const bool hasDevice = !tag.isEmpty() && tag != QLatin1String("0");
        button.SetEnabled(hasDevice);
        button.SetToolTipText(QStringLiteral("No device connected"));
        const int32_t id = static_cast<int32_t>(vb::Val(tag));
        if (hasDevice && !rs.Eof()) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                if (rs[QStringLiteral("ID")].toInt() == id) {
                    const QVariant commType = rs[QStringLiteral("CommType")];
                    button.SetToolTipText(DeviceDescription(
                        rs[QStringLiteral("Name")].toString(), commType.isNull() ? 0 : commType.toInt(),
                        rs[QStringLiteral("Com Port")], rs[QStringLiteral("Ident")].toString()));
                    break;
                }
            }
            rs.MoveFirst();
        }
        if (id == giDeviceID) {
            button.SetValue(1);
            giCurrentDevice = static_cast<int16_t>(slot);
        } else {
            button.SetValue(0);
        }
    }
    m_bInitDevices = false;
    rs.Close();
}

void MainWindowControls::EnableProjectMenus(bool enabled) {
    for (int index : {4, 6, 7, 11, 12, 14, 9, 13})
        Try([&] { Toolbar1.Buttons(index).SetEnabled(enabled); });
    Try([&] {
        Toolbar1.Buttons(kRunHoldButton)
            .SetEnabled(giCurrentDevice == 0 && (gbFreeRunning || gbARRIReader || gbMatrixReader));
    });
    for (Menu* item :
         {&mnuFileCloseProject, &mnuFileSaveProject, &mnuFileNewDaily, &mnuFileOpenDaily, &mnuFileImportDaily})
        Try([&] { item->SetEnabled(enabled); });
    Try([&] { mnuFileCloseDaily.SetEnabled(false); });
    Try([&] { mnuFileSecurity.SetEnabled(gbAdministrator); });
    Try([&] { mnuToolsCapture.SetEnabled(enabled); });
    Try([&] { mnuEditConfigurationList.SetEnabled(!enabled); });
    Try([&] { mnuEditTelecineList.SetEnabled(!enabled); });
    Try([&] { mnuFileReports.SetEnabled(enabled); });
    Try([&] { mnuFileExport.SetEnabled(enabled); });
    const bool mayEdit = enabled && (glPermission & 8) != 0;
    Try([&] { mnuToolsClean.SetEnabled(mayEdit); });
    Try([&] { mnuToolsRemoveComments.SetEnabled(mayEdit); });
    for (Menu* item : {&mnuProjectVTRoll, &mnuProjectEventLog, &mnuProjectProduction, &mnuProjectCDL,
                       &mnuProjectConfiguration, &mnuProjectInformation})
        Try([&] { item->SetEnabled(enabled); });
}

MainWindowControls& frmMDI() {
    // Lives as long as the program; ports and sockets are closed explicitly at shut-down.
    static MainWindowControls* controls = new MainWindowControls;
    return *controls;
}

} // namespace strovel

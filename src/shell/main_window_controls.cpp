/*
 * Builds the main window in code and keeps its device buttons, toolbar and menus in step with the
 * program's state. The constructor creates the toolbar from a table, lays out the status panels
 * and sets the starting state of timers and menus. InitializeCommDevices then matches the two
 * device buttons to the Devices table and sets giCurrentDevice, which EnableProjectMenus reads to
 * decide on Run Hold, so the device has to be settled first. frmMDI hands out the one shared
 * window.
 */
#include "shell/main_window_controls.h"
#include "foundation/skip_on_error.h"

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
    int picture; // in ImageList1, 0 none
};

// ImageList1: freedesktop icon names by picture number.
constexpr const char* kPictures[] = {
    "",                      // 0
    "document-new",          // 1 new project
    "document-open",         // 2 open project
    "window-close",          // 3 close project
    "document-print",        // 4 reports
    "document-send",         // 5 export
    "preferences-system",    // 6 configuration
    "media-tape",            // 7 VT rolls
    "x-office-spreadsheet",  // 8 event log
    "x-office-document",     // 9 production/daily roll
    "media-record",          // 10 capture off
    "media-playback-stop",   // 11 capture on
    "media-playback-pause",  // 12 run hold
    "media-eject",           // 13 load film
    "insert-text",           // 14 character windows on
    "edit-clear",            // 15 character windows off
    "camera-video",          // 16 encoder status
    "scanner",               // 17 KeyKode reader
    "media-seek-forward",    // 18 ARRI jam off
    "media-playback-start",  // 19 ARRI jam on
    "media-skip-forward",    // 20 Matrix jam off
    "media-playback-start",  // 21 Matrix jam on
    "applications-graphics", // 22 colour decisions
    "emblem-important",      // 23 load film running
};

// The buttons by number; blank tool tips are spacers and separators.
constexpr ToolbarEntry kToolbar[] = {
    {"", tbrPlaceholder, 0},
    {"New Project", tbrDefault, 1},
    {"Open Project", tbrDefault, 2},
    {"Close Project", tbrDefault, 3},
    {"", tbrPlaceholder, 0},
    {"Reports", tbrDefault, 4},
    {"Export", tbrDefault, 5},
    {"", tbrPlaceholder, 0},
    {"Configuration", tbrDefault, 6},
    {"", tbrPlaceholder, 0},
    {"VT Rolls", tbrDefault, 7},
    {"Event Log", tbrDefault, 8},
    {"Production/Daily Roll", tbrDefault, 9},
    {"Colour Decisions", tbrDefault, 22},
    {"", tbrPlaceholder, 0},
    {"", tbrPlaceholder, 0},
    {"", tbrPlaceholder, 0},
    {"Capture", tbrCheck, 10},
    {"", tbrSeparator, 0},
    {"Run Hold", tbrPlaceholder, 0},
    {"", tbrSeparator, 0},
    {"Load Film", tbrDefault, 13},
    {"", tbrPlaceholder, 0},
    {"Character Windows", tbrCheck, 14},
    {"", tbrPlaceholder, 0},
    {"", tbrPlaceholder, 0},
    {"Encoder Status", tbrDefault, 16},
    {"KeyKode Reader", tbrDefault, 17},
};

// Places one read-only field in the status bar, at the same top and height as the others. A panel
// is enabled unless the caller passes false, as panPull does.
void Panel(TextBox& panel, int left, int width, const QString& text, OleColor fore, OleColor back,
           bool enabled = true) {
    panel.Move(left, 0, width, 300);
    panel.SetText(text);
    panel.SetForeColor(fore);
    panel.SetBackColor(back);
    panel.SetLocked(true);
    panel.SetEnabled(enabled);
}

} // namespace

MainWindowControls::MainWindowControls() : Form(QStringLiteral("frmMDI"), FormKind::MdiParent) {
    SetCaption(QStringLiteral("Tessan Strovel"));
    DesignTimeBar();
    // Buttons are numbered from 1 in table order, so the entry at index 1, "New Project", becomes
    // Buttons(2). Inserting or removing an entry shifts the later numbers, which this constructor
    // and EnableProjectMenus use.
    for (const ToolbarEntry& entry : kToolbar) {
        ToolbarButton& button = Toolbar1.AddButton(QString(), QString(), entry.style);
        button.SetToolTipText(QLatin1String(entry.toolTip));
        // Picture 0 stands for no picture, so spacers, separators and Run Hold get no image.
        if (entry.picture) button.SetImage(ImageList1(entry.picture));
    }
    Toolbar1.Buttons(2).SetKey(QStringLiteral("NewProject"));
    Toolbar1.Buttons(kCaptureButton).SetEnabled(false);

    btnDevices(0).SetCaption(QStringLiteral("Encoder"));
    btnDevices(1).SetCaption(QStringLiteral("Glimmercast"));
    for (int slot = 0; slot < 2; ++slot) {
        // The tag holds the device's ID as text, with "0" for no device; InitializeCommDevices
        // reads it to find the device's record.
        btnDevices(slot).SetTag(QStringLiteral("0"));
        btnDevices(slot).SetToolTipText(QStringLiteral("No device connected"));
    }

    panStatus.SetAlign(vbAlignBottom);
    panStatus.SetHeight(360);
    panStatus.SetWidth(14175);
    StatusFrame.Move(0, 30, 14125, 300);
    Panel(panUser, 0, 1275, QStringLiteral("User"), vbWindowText, vbButtonFace);
    Panel(panCapture, 1320, 1755, QStringLiteral("No Capture"), vbWindowText, vbButtonFace);
    Panel(panDef, 3090, 620, QStringLiteral("Video"), vbGreen, vbBlack);
    // From here on the small panels start 580 apart, a width of 550 and a gap of 30: 3740 + 580 =
    // 4320 for the next one.
    Panel(panRes, 3740, 550, QStringLiteral("RES"), vbGreen, vbBlack);
    Panel(panFrame, 4320, 550, QStringLiteral("Frame"), vbGreen, vbBlack);
    Panel(panLock, 4900, 550, QStringLiteral("Lock"), vbGreen, vbBlack);
    Panel(panComm1, 5480, 550, QStringLiteral("Comm"), vbRed, vbBlack);
    Panel(panDLO, 6060, 550, QStringLiteral("DLO"), vbGreen, vbBlack);
    // Three panels share the position 6640. The two ratio panels are hidden below, so this one
    // shows at first; only one of the three should be visible at a time.
    Panel(panPull, 6640, 550, QStringLiteral("Pull"), vbGreen, vbBlack, false);
    Panel(pan24, 6640, 550, QStringLiteral("3 : 2"), vbGreen, vbBlack);
    Panel(pan30, 6640, 550, QStringLiteral("1 : 1"), vbGreen, vbBlack);
    pan24.SetVisible(false);
    pan30.SetVisible(false);
    Panel(panLRdr, 7220, 550, QStringLiteral("LRdr"), vbGreen, vbBlack);
    Panel(panVRdr, 7800, 550, QStringLiteral("VRdr"), vbGreen, vbBlack);
    Panel(panANCR, 8380, 550, QStringLiteral("ANCR"), vbGreen, vbBlack);
    Panel(panVGen, 8960, 550, QStringLiteral("VGen"), vbGreen, vbBlack);
    Panel(panKK, 9540, 550, QStringLiteral("KK"), vbGreen, vbBlack);
    Panel(panJam, 10120, 550, QStringLiteral("Jam"), vbGreen, vbBlack);
    Panel(panRemote, 10700, 550, QStringLiteral("Rem"), vbGreen, vbBlack);
    Panel(panText, 11280, 1755, QStringLiteral("Text"), vbWindowText, vbButtonFace);

    // Timers are off at design; each is disabled before its interval is set.
    Timer1.SetEnabled(false);
    // Intervals are in milliseconds: 4 seconds here, then 10 seconds and 1 second.
    Timer1.SetInterval(4000);
    KKMissingTimer.SetEnabled(false);
    KKMissingTimer.SetInterval(10000);
    tmrAnnounceResponse.SetEnabled(false);
    tmrAnnounceResponse.SetInterval(1000);

    // Nine project entries, 0 to 8, start hidden under placeholder captions.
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

// Turns a picture number into an icon name. The table has 24 entries and entry 0 is blank, so 1 to
// 23 give a name and any other number gives an empty string.
QString MainWindowControls::ImageList1(int picture) {
    if (picture < 1 || picture >= int(std::size(kPictures))) return QString();
    return QLatin1String(kPictures[picture]);
}

// Builds a device button's tool tip. Type 0 is a serial device, described by its COM port, with a
// null port shown as 0; any other type is described by its network ID, so "Encoder" with ident
// "12" gives "Encoder NET ID-12".
QString MainWindowControls::DeviceDescription(const QString& name, int commType, const QVariant& comPort,
                                              const QString& ident) {
    if (commType == 0) return name + QStringLiteral(" on COM") + vb::Str(comPort.isNull() ? 0 : comPort.toDouble());
    return name + QStringLiteral(" NET ID-") + ident;
}

// Sets each device button's state and tool tip from its tag, and presses the one that belongs to
// giDeviceID. The tags must be filled in beforehand. If no slot matches, both buttons are released
// and giCurrentDevice keeps its value.
void MainWindowControls::InitializeCommDevices() {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    // Stays true while code, not the user, sets the button values; calls to SetValue belong
    // between this line and the reset below.
    m_bInitDevices = true;
    for (int slot = 0; slot < 2; ++slot) {
        CheckBox& button = btnDevices(slot);
        const QString tag = button.Tag();
        const bool hasDevice = !tag.isEmpty() && tag != QLatin1String("0");
        button.SetEnabled(hasDevice);
        button.SetToolTipText(QStringLiteral("No device connected"));
        const int32_t id = static_cast<int32_t>(vb::Val(tag));
        // The Eof test keeps MoveFirst from running on an empty table, where there is no record to
        // move to.
        if (hasDevice && !rs.Eof()) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                if (rs[QStringLiteral("ID")].toInt() == id) {
                    // A null type counts as 0, so the device is described by its COM port.
                    const QVariant commType = rs[QStringLiteral("CommType")];
                    button.SetToolTipText(DeviceDescription(
                        rs[QStringLiteral("Name")].toString(), commType.isNull() ? 0 : commType.toInt(),
                        rs[QStringLiteral("Com Port")], rs[QStringLiteral("Ident")].toString()));
                    break;
                }
            }
            // Rewinds for the next slot. A search that found nothing has run to the end, and
            // without this the Eof test above would skip the second slot's search.
            rs.MoveFirst();
        }
        // With tags "5" and "7" and giDeviceID 7, slot 0 is released, slot 1 is pressed and
        // giCurrentDevice becomes 1.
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

// Switches what depends on an open project. Each item is set in its own SkipOnError, so one that
// fails does not stop the rest.
void MainWindowControls::EnableProjectMenus(bool enabled) {
    // By button number: Close Project, Reports, Export, VT Rolls, Event Log, Colour Decisions,
    // Configuration and Production/Daily Roll.
    for (int index : {4, 6, 7, 11, 12, 14, 9, 13})
        SkipOnError([&] { Toolbar1.Buttons(index).SetEnabled(enabled); });
    SkipOnError([&] {
        // Run Hold ignores the argument: it needs the device in slot 0 and at least one of free
        // running, ARRI reader or Matrix reader.
        Toolbar1.Buttons(kRunHoldButton)
            .SetEnabled(giCurrentDevice == 0 && (gbFreeRunning || gbARRIReader || gbMatrixReader));
    });
    for (Menu* item :
         {&mnuFileCloseProject, &mnuFileSaveProject, &mnuFileNewDaily, &mnuFileOpenDaily, &mnuFileImportDaily})
        SkipOnError([&] { item->SetEnabled(enabled); });
    // Turned off whatever the argument is; the next item depends on the administrator flag alone.
    SkipOnError([&] { mnuFileCloseDaily.SetEnabled(false); });
    SkipOnError([&] { mnuFileSecurity.SetEnabled(gbAdministrator); });
    SkipOnError([&] { mnuToolsCapture.SetEnabled(enabled); });
    // These two lists go the opposite way: they can be edited only while the project items are
    // off.
    SkipOnError([&] { mnuEditConfigurationList.SetEnabled(!enabled); });
    SkipOnError([&] { mnuEditTelecineList.SetEnabled(!enabled); });
    SkipOnError([&] { mnuFileReports.SetEnabled(enabled); });
    SkipOnError([&] { mnuFileExport.SetEnabled(enabled); });
    // Tests a single bit of the permission value: 12 (8 + 4) passes, 7 (4 + 2 + 1) does not.
    const bool mayEdit = enabled && (glPermission & 8) != 0;
    SkipOnError([&] { mnuToolsClean.SetEnabled(mayEdit); });
    SkipOnError([&] { mnuToolsRemoveComments.SetEnabled(mayEdit); });
    for (Menu* item : {&mnuProjectVTRoll, &mnuProjectEventLog, &mnuProjectProduction, &mnuProjectCDL,
                       &mnuProjectConfiguration, &mnuProjectInformation})
        SkipOnError([&] { item->SetEnabled(enabled); });
}

// The first call builds the window and later calls return the same one. Only the pointer is
// static, so no destructor runs for the window when the program exits.
MainWindowControls& frmMDI() {
    // Lives as long as the program; ports and sockets are closed explicitly at shut-down.
    static MainWindowControls* controls = new MainWindowControls;
    return *controls;
}

} // namespace strovel

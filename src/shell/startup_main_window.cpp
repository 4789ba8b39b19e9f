// The second half of the start: main window, menu ticks, recent list, trace ring, tables, link.
#include <QDateTime>
#include <cstdlib>
#include <sys/sysinfo.h>

#include "capture/capture_engine.h"
#include "database/dbfiles.h"
#include "devicelink/framing.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_state.h"
#include "foundation/commtrace.h"
#include "foundation/dblookup.h"
#include "foundation/formposition.h"
#include "foundation/frmsplash.h"
#include "foundation/frmstarthelp.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "livestatus/live_install.h"
#include "platform/pump.h"
#include "platform/vb.h"
#include "remote/ol_controller.h"
#include "shell/config_constants.h"
#include "shell/frmmdi.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_link.h"
#include "shell/recent_projects.h"
#include "shell/remote_link.h"
#include "shell/sound_events.h"
#include "shell/startup.h"
#include "shell/startup_steps.h"
#include "shell/time_bar.h"

namespace strovel {

namespace {

const QString kMain = QStringLiteral("Main");

void Info(const QString& text) {
    LogInfo(kMain, kMain, text);
}

// The text is compared in upper case, so "yes" and "Yes" count too; any other value reads as no.
bool UserDesktopYes(const char* key, const char* def) {
    return ReadIni(QStringLiteral("Desktop"), QLatin1String(key), QLatin1String(def), gsUserIniFile).toUpper() ==
           QLatin1String("YES");
}

// Sizes the communication trace ring from the free memory.
void SizeTraceRing() {
    struct sysinfo info {};
    // Physical memory starts at -1 so that a failed sysinfo call reaches DebugRingEntries as
    // "unknown", which gives the largest ring instead of an empty one.
    double physical = -1, swap = 0;
    if (sysinfo(&info) == 0) {
        // sysinfo counts memory in blocks of mem_unit bytes; the product is taken as a double so
        // that it cannot overflow an integer.
        physical = double(info.freeram) * info.mem_unit;
        swap = double(info.freeswap) * info.mem_unit;
    }
    const int32_t entries = DebugRingEntries(physical, swap);
    // Zero comes out only when the sum is too small to round up to one entry, for example 100
    // bytes. The message does not stop the work: a ring of one entry is still created below.
    if (entries == 0)
        MsgDialog(QStringLiteral("Strovel could not allocate enough memory for the debug buffer. (Memory Available: ") +
                  vb::Str(physical + swap) + QStringLiteral(")"));
    CreateDebugLog(entries + 1);
}

} // namespace

int32_t DebugRingEntries(double availPhysical, double availVirtual) {
    if (availPhysical < 0 || availVirtual < 0) return glDEBUG_LOG_MAX;
    // 1 MiB of free memory and no swap give 1048576 / 256 = 4096. The limit is tested on the
    // double, before the cast, because converting a value beyond the int32_t range is undefined.
    const double n = vb::RoundHalfEven(availPhysical / 256 + availVirtual / 256);
    return n > glDEBUG_LOG_MAX ? glDEBUG_LOG_MAX : static_cast<int32_t>(n);
}

void StartMainWindow(frmSplash& splash) {
    MainWindowControls& w = frmMDI();
    RunStartStep([&] { splash.UnloadForm(); });
    RunStartStep([&] {
        Info(QStringLiteral("Loading MDI form"));
        // The options must be read before RebuildTimeBar below, which takes its colours and
        // switches from them. The handlers are installed before Show and PumpEvents, so they are
        // in place when the first events are handled.
        DisplayOptions();
        InstallMainWindowHandlers();
        InstallLiveStatus();
        InstallCapture();
        SetMainWindowForm(&w);
        w.Show();
        PumpEvents();
        RebuildTimeBar();
    });
    RunStartStep([&] { w.mnuToolsSaveDesktopOnExit.SetChecked(UserDesktopYes("SaveDesktopOnExit", "YES")); });
    RunStartStep([&] {
        w.mnuToolsRemote.SetChecked(UserDesktopYes("ActivateRemote", "YES"));
        // The tick just set decides whether the program listens, so the menu and the link start
        // out in agreement.
        if (w.mnuToolsRemote.Checked()) ListenOnRemoteLink();
    });
    RunStartStep([] {
        Info(QStringLiteral("Loading recent projects"));
        LoadRecentProjects();
    });
    Info(QStringLiteral("Initialize debug array"));
    if (w.mnuToolsDbgComm.Enabled()) {
        // Unlike a RunStartStep, a standard exception here is dropped without a report, and the
        // start goes on.
        try {
            SizeTraceRing();
        } catch (const std::exception&) {
        }
    }
    RunStartStep([&] {
        const int16_t resolution = FirstRecordInteger(gdbUser, QStringLiteral("General"), QStringLiteral("Resolution"));
        // Any value other than 0 means HD. If the read throws, both the flag and the panel text
        // stay as they were.
        gbHDResolution = resolution != 0;
        w.panRes.SetText(gbHDResolution ? QStringLiteral("HD") : QStringLiteral("SD"));
    });
    RunStartStep([] {
        Info(QStringLiteral("Initialize KKID array"));
        InitKKIDArray();
        Info(QStringLiteral("Initialize Config Constants"));
        InitConfigConstants();
    });
    // Seeding from the clock makes the rand sequence differ between runs.
    std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    RunStartStep([] { BuildTwoDigitTable(); });
    // This call is not wrapped in RunStartStep: an exception from it leaves the function, and
    // neither the broadcast nor the later steps run.
    StartDeviceLink();
    RunStartStep([] {
        if (UserDesktopYes("AutoOpenEncoderStatusWindow", "YES")) ShowStatusWindow(true);
    });
    RunStartStep([] { StartBroadcast(); });
    RunStartStep([&] { ShowGettingStartedIfAsked(&w); });
    RunStartStep([] {
        Info(QStringLiteral("Check that the sound registry items exist and if they don't - create them"));
        RegisterSoundEvents();
    });
    RestoreNormalPointer();
}

} // namespace strovel

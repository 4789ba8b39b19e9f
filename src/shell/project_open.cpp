/*
 * Opens the project file named by gsProjectFile and brings the main window over to it. The work
 * has two phases. First come the steps that may refuse the project: opening the database,
 * comparing video resolutions, and settling tag, owner and event tags; a failure there is reported
 * and undone by CloseFailedProject. After that the project counts as open, and each window or
 * display step runs in its own SkipOnError so that one failure does not stop the next.
 * gbNewProject must be set before the call, since it decides which steps run.
 */
#include "shell/project_open.h"

#include "database/dbfiles.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "shell/daily_files.h"
#include "shell/frmproject.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/shell_steps.h"
#include "shell/window_hooks.h"
#include "users/user_store.h"
#include "users/users.h"

#include <QRandomGenerator>
#include <cmath>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("Main");
const QString kProcedure = QStringLiteral("OpenProjectFile");
constexpr long kResolutionError = 1000;

// Asks to switch the program's resolution and shows the options window on OK; true when the user
// database's resolution is no longer `refused` afterwards.
bool OfferResolutionChange(const QString& mode, const QString& logText, int16_t refused) {
    // The mode name appears twice, as the mode the project needs and as the one offered.
    const QString text = QStringLiteral("You can not open this project unless you change Strovel to ") + mode +
                         QStringLiteral(" mode.\nDo you wish to switch Strovel to ") + mode + QStringLiteral(" now?");
    if (MsgDialog(text, vbOKCancel + vbExclamation, QStringLiteral("Video Resolution conflict")) == vbOK) {
        // The global project path is empty while the options window is up; CheckResolution puts it
        // back from its own copy afterwards.
        gsProjectFile.clear();
        LogInfo(kModule, kProcedure, logText);
        RunWindowHook(gOptionsWindow.show, QStringLiteral("frmOptions"), kModule, kProcedure);
    }
    // The answer is read from the database again, not taken from the button. After Cancel the
    // value is normally unchanged and the result is false; after OK it is true only if the new
    // resolution is stored by the time the hook returns.
    return FirstRecordInteger(gdbUser, QStringLiteral("General"), QStringLiteral("Resolution")) != refused;
}

// The project's resolution against the program's; raises error 1000 when they stay apart.
void CheckResolution(const QString& path) {
    // Only the exact text "1" marks a high definition project; any other value counts as standard
    // definition.
    const bool hdProject = FirstRecordString(gdbProject, QStringLiteral("Configuration"),
                                             QStringLiteral("Resolution")) == QLatin1String("1");
    const int16_t programResolution =
        FirstRecordInteger(gdbUser, QStringLiteral("General"), QStringLiteral("Resolution"));
    bool passed = true;
    // Example: a project with "1" and a program value of 0 asks for high definition with 0 as the
    // refused value. If the options window stores 1, the second read gives 1, which differs from
    // 0, and the open goes on.
    if (hdProject && programResolution == 0)
        passed = OfferResolutionChange(QStringLiteral("high definition"),
                                       QStringLiteral("Must change to High Def to open project"), 0);
    else if (!hdProject && programResolution != 0)
        passed = OfferResolutionChange(QStringLiteral("standard definition"),
                                       QStringLiteral("Must change to Std Def to open project"), 1);
    // Restored before the throw, because OfferResolutionChange may have cleared it and the steps
    // after a successful switch still need the path.
    gsProjectFile = path;
    if (!passed)
        throw StrovelError(kResolutionError, QStringLiteral("The project's video resolution is not the program's"),
                           kProcedure);
}

// The owner of an existing project whose [User ID] is no known user: the user named as its
// telecine operator, else the creator of its first VT roll, else (after saying so) the current user.
QString FallbackOwner(dao::Recordset& project, const QString& path) {
    // Looks the operator's name up in the user database and takes that user's ID; an empty result
    // means no match and leads on to the VT rolls.
    const QString byName =
        LookupString(gdbUser, QStringLiteral("Users"), QStringLiteral("Name"), QStringLiteral("User ID"),
                     NzString(project[QStringLiteral("Telecine Operator")]));
    if (!byName.isEmpty()) return byName;
    dao::Recordset rolls = gdbProject.OpenRecordset(QStringLiteral("VT Rolls"), dao::dbOpenTable, dao::dbReadOnly);
    if (!rolls.Eof()) {
        const QString creator = NzString(rolls[QStringLiteral("User ID")]);
        rolls.Close();
        return creator;
    }
    rolls.Close();
    MsgDialog(QStringLiteral("There is no owner ID for project file (") + path +
                  QStringLiteral(")\nProject owner will be set to ") + gsUserID,
              vbOKCancel + vbInformation, QStringLiteral("Confirmation"));
    return gsUserID;
}

// Leaves the state of no open project. It is also called when the database never opened, hence the
// IsOpen test; an error while closing is skipped, and the handle is replaced in any case so that
// no half-closed database stays behind.
void CloseFailedProject() {
    gsProjectFile.clear();
    if (gdbProject.IsOpen()) SkipOnError([] { gdbProject.Close(); });
    gdbProject = dao::Database();
}

// Opens the windows the user keeps on the desktop ([Desktop] keys "YES" in any case).
void OpenDesktopWindows() {
    // Upper-casing makes "Yes" and "yes" count as "YES"; other words such as "True" do not open
    // the window. The default applies when the user's INI has no entry.
    const auto wanted = [](const char* key, const char* defaultValue) {
        return ReadIni(QStringLiteral("Desktop"), QString::fromLatin1(key), QString::fromLatin1(defaultValue),
                       gsUserIniFile)
                   .toUpper() == QLatin1String("YES");
    };
    SkipOnError([&] {
        if (wanted("AutoOpenEncoderStatusWindow", "YES"))
            RunWindowHook(gStatusWindow.show, QStringLiteral("frmStatus"), kModule, kProcedure);
    });
    // With an Encoder defined the event log and the production window always open.
    const bool encoder = frmMDI().btnDevices(0).Enabled();
    SkipOnError([&] {
        if (encoder || wanted("AutoOpenEventsWindow", "YES"))
            RunWindowHook(gEventsWindow.show, QStringLiteral("frmEvents"), kModule, kProcedure);
    });
    SkipOnError([&] {
        if (encoder || wanted("AutoOpenProductionWindow", "YES")) ShowProductionWindow();
    });
    SkipOnError([&] {
        if (wanted("AutoOpenVTRollWindow", "YES"))
            RunWindowHook(gVTRollWindow.show, QStringLiteral("frmVTRoll"), kModule, kProcedure);
    });
    SkipOnError([&] {
        // The one window here that stays closed unless the user's INI asks for it.
        if (wanted("AutoOpenCDLWindow", "NO"))
            RunWindowHook(gCDLWindow.show, QStringLiteral("frmCDL"), kModule, kProcedure);
    });
}

} // namespace

// Example: r = 0.001 gives 65.536, rounded to 66, hexadecimal 42; "000042" cut to its last four
// characters is "0042". The zeros in front keep small numbers at four digits.
QString ProjectTag(double r) {
    const auto number = static_cast<qint64>(std::nearbyint(r * 65536.0));
    return (QStringLiteral("0000") + QString::number(number, 16).toUpper()).right(4);
}

// Example: project tag "1A2B" and event 300 (hexadecimal 12C) give "1A2B012C".
QString EventTag(const QString& projectTag, int32_t eventId) {
    return projectTag + (QStringLiteral("0000") + QString::number(eventId, 16).toUpper()).right(4);
}

void OpenProjectFile() {
    MainWindowControls& w = frmMDI();
    // Kept locally because gsProjectFile is cleared on the way, both by the resolution offer and
    // by a failed open, while messages and log lines still need the path.
    const QString path = gsProjectFile;
    const QString name = FileNameOfPath(path, true);
    QString episode;
    try {
        const bool shared = ReadIni(QStringLiteral("General"), QStringLiteral("OpenProjectExclusive"),
                                    QStringLiteral("True"), gsIniFile) == QLatin1String("False");
        // The second argument asks for exclusive access. The INI text is compared exactly, so
        // "false" in lower case still opens the project exclusively.
        gdbProject = gwsMain.OpenDatabase(path, !shared);
        LogInfo(kModule, kProcedure,
                QStringLiteral("Opening project - ") + path +
                    (shared ? QStringLiteral(" - nonexclusive") : QStringLiteral(" exclusive")));
    } catch (const std::exception& e) {
        // The pointer goes back to normal before the message appears, here and in the later
        // failure paths.
        RestoreNormalPointer();
        ReportError(QStringLiteral("Error opening project file."), QString(), kModule, kProcedure, e);
        CloseFailedProject();
        return;
    }

    // A new project skips the resolution check; it is not refused for its resolution here.
    if (!gbNewProject) {
        try {
            CheckResolution(path);
        } catch (const std::exception& e) {
            RestoreNormalPointer();
            ReportError(QStringLiteral("Incorrect Project Video Resolution."), QString(), kModule, kProcedure, e);
            CloseFailedProject();
            return;
        }
    }

    ShowHourglass();
    try {
        // The row arrives ready for editing: fields are set directly and one Update below writes
        // tag, owner and name together.
        dao::Recordset rs = EditProjectRow();
        QString tag, owner;
        if (gbNewProject) {
            tag = ProjectTag(gfnProjectRandom ? gfnProjectRandom() : QRandomGenerator::global()->generateDouble());
            owner = gsUserID;
            rs.SetField(QStringLiteral("Project Tag"), tag);
            rs.SetField(QStringLiteral("User ID"), owner);
        } else {
            tag = NzString(rs[QStringLiteral("Project Tag")]);
            owner = NzString(rs[QStringLiteral("User ID")]);
            // An existing project keeps its stored owner as long as that ID is a known user;
            // otherwise the substitute is written back, so the next open finds it in the file.
            if (!FindUser(gdbUser, owner)) {
                owner = FallbackOwner(rs, path);
                rs.SetField(QStringLiteral("User ID"), owner);
            }
        }
        gsProjectTag = tag;
        gsProjectOwner = owner;
        // Written at each open, so the stored name follows a file that was renamed outside the
        // program.
        rs.SetField(QStringLiteral("Project Name"), name);
        episode = NzString(rs[QStringLiteral("Episode")]);
        rs.Update();
        rs.Close();

        if (gbNewProject) {
            dao::Recordset events = gdbProject.OpenRecordset(QStringLiteral("Events"), dao::dbOpenDynaset);
            // The tag has just been drawn, so events already in the new file must be stamped again
            // to carry it. Each is also put on VT roll 1, written right-aligned with leading
            // spaces.
            for (; !events.Eof(); events.MoveNext()) {
                events.Edit();
                events.SetField(QStringLiteral("Tag"), EventTag(tag, events[QStringLiteral("Event ID")].toInt()));
                events.SetField(QStringLiteral("VT Roll"), QStringLiteral("       1"));
                events.Update();
            }
            events.Close();
        }
    } catch (const std::exception& e) {
        RestoreNormalPointer();
        ReportError(QStringLiteral("Error opening project file."), QString(), kModule, kProcedure, e);
        CloseFailedProject();
        return;
    }

    // From here the main window shows the project whatever fails.
    SkipOnError([&] {
        w.EnableProjectMenus(true);
        w.SetCaption(name + QStringLiteral(" - ") + kProgramTitle);
    });
    // The information window comes before the configuration, because the configuration for a new
    // project is chosen there.
    if (gbNewProject) SkipOnError([] { ShowProjectInfoWindow(); });
    SkipOnError([] { ShowProjectConfiguration(); });
    OpenDesktopWindows();
    SkipOnError([&] { SetCharWindowText(21, episode); });
    SkipOnError([] {
        QString facility = FirstRecordString(gdbUser, QStringLiteral("General"), QStringLiteral("Facility Name"));
        SetCharWindowText(22, facility);
    });
    SkipOnError([&] {
        w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetEnabled(true);
        w.panCapture.SetEnabled(true);
    });
    RestoreNormalPointer();
    LogInfo(kModule, kProcedure, QStringLiteral(" - ") + path);
}

} // namespace strovel

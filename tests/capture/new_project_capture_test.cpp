// A project made by File > New Project is configured and captured into however its information window is closed,
// also when opened again; a project file that has no configuration at all is configured by its editor's Load and OK.
#include "configuration/frmloadconfig.h"
#include "foundation/dblookup.h"
#include "linked_capture_fixture.h"
#include "shell/frmmdi.h"
#include "shell/project_state.h"
#include "shell/projects.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include <QFile>

namespace strovel::test {
namespace {

class NewProjectCaptureTest : public LinkedCaptureTest {
protected:
    NewProjectCaptureTest() {
        // The Encoder on COM1 (the unit emulator) as the first device; no project open.
        const auto ids = SerialUnitsOnCom1({{"RA6120TR", 2}});
        unit.setHardwareIdHigh(0x04);
        unit.setVideoStandard(2);
        frmMDI().btnDevices(0).SetTag(QString::number(ids[0]));
        frmMDI().btnDevices(0).SetToolTipText("RA6120TR on COM 1");
        frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
        gsMasterProjectPath = folders.programFile("MastProj.mdb");
        Copy("MastProj.mdb", gsMasterProjectPath);
        InstallMainWindowHandlers();
    }
    // The event log comes and goes with the project, as the program installs it.
    ScopedValue<LaterWindow> eventLog{gEventsWindow, {[] { OpenEventLogWindow(); }, [] { UnloadEventLogWindow(); }}};
    ~NewProjectCaptureTest() override { gsMasterProjectPath.clear(); }

    // The drawn project configuration editor closed with a click on its OK, once loaded: nothing is told.
    void EditorClosedByOK() {
        prompts.answerWindow("frmConfigDetail", [](ModalWindow& window) {
            return DriveModal(window, [](WindowDriver& w) { w.click("btnOK"); });
        });
    }
    // The editor's Load with a configuration chosen in the drawn chooser, then its OK.
    void EditorLoadsThenOK(const QString& name) {
        prompts.answerWindow("frmConfigDetail", [this, name](ModalWindow& window) {
            return DriveModal(window, [this, name](WindowDriver& w) {
                prompts.answerWindow(frmLoadConfig::kName, [name](ModalWindow& chooser) {
                    return DriveModal(chooser, [name, &chooser](WindowDriver& c) {
                        auto& form = static_cast<frmLoadConfig&>(*controls::FormOfModalWindow(chooser));
                        const int index = FindListIndex(form.cmbConfigName, name);
                        EXPECT_GE(index, 0) << name.toStdString();
                        form.cmbConfigName.SetListIndex(index);
                        c.click("btnOK");
                    });
                });
                w.click("btnLoad");
                EXPECT_EQ(w.text("txtConfigName"), name);
                w.click("btnOK");
            });
        });
    }

    // One event captured from the emulator's triggers: Lock Entry, two seconds of code, Lock Exit.
    void CaptureOneEvent() {
        ASSERT_TRUE(gbProjectConfigSent);
        // Capture goes into the roll chosen in the event log.
        if (CaptureEventLog().cmbVTRoll.ListIndex() < 1) CaptureEventLog().cmbVTRoll.SetListIndex(1);
        captureOneEvent();
        ASSERT_FALSE(HasFatalFailure());
        unit.setStreaming(false);
        stopCapture();
    }

    // The code of the video standard of a stored configuration.
    static int StandardCode(const QString& configuration) {
        const QString mode = LookupString(gdbUser, "Configurations", "Name", "Video Mode", configuration);
        return LookupByte(gdbSystem, "Video Standards", "Description", "Code", mode);
    }
    // The rows of the open project's own configuration.
    static long ConfigurationRows() {
        return gdbProject.OpenRecordset("SELECT COUNT(*) FROM [Configuration]", dao::dbOpenSnapshot)[0].toInt();
    }
};

// File > New Project (Ctrl+N), a name, Esc in Project Information: the project keeps the configuration the window
// offered, its editor's OK sends it without a word, and capture stores the trigger's event; the file opened again
// is configured and captured into the same way.
TEST_F(NewProjectCaptureTest, EscInANewProjectsInformationLeavesItConfiguredAndCapturing) {
    MainWindowControls& main = frmMDI();
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
    OnScreen screen;
    WindowDriver w(main);
    const QString path = folders.programFile(QString::fromUtf8("Harbour 夜.tsn"));

    QString offered;
    prompts.answerFile(path);
    prompts.answerWindow("frmProject", [this, &offered](ModalWindow& window) {
        return DriveModal(window, [this, &offered](WindowDriver& info) {
            offered = info.text("cmbConfigName");
            // The unit senses the standard of the configuration offered, as the unit it was chosen for would.
            unit.setVideoStandard(uint8_t(StandardCode(offered)));
            info.esc();
        });
    });
    EditorClosedByOK();
    w.ctrl('n');
    ASSERT_TRUE(PumpUntil([&] { return prompts.unanswered() == 0; }));
    ASSERT_EQ(prompts.asked().size(), 3u) << prompts.asked().back().text.toStdString();
    ASSERT_EQ(gsProjectFile, path);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(ConfigDetail().txtConfigName.Text(), offered);
    EXPECT_EQ(ConfigurationRows(), 2);
    CaptureOneEvent();

    // The same file opened again: its configuration is there, sent by the editor's OK, and capture goes on.
    ASSERT_TRUE(CloseProject());
    EditorClosedByOK();
    const size_t asked = prompts.asked().size();
    strovel::OpenProject(path); // File > Open Project
    ASSERT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(prompts.asked().size(), asked + 1) << prompts.asked().back().text.toStdString();
    ASSERT_EQ(gsProjectFile, path);
    EXPECT_EQ(ConfigDetail().txtConfigName.Text(), offered);
    EXPECT_EQ(ConfigurationRows(), 2);
    CaptureOneEvent();
    EXPECT_EQ(eventCount(), 2);
    main.Hide();
}

// A project file without a configuration row (made before a new project always kept its configuration): opened, its
// editor tells of the missing configuration once; Load, a configuration, OK store it as the project's and send it,
// and capture stores the trigger's event.
TEST_F(NewProjectCaptureTest, AProjectWithoutAConfigurationIsConfiguredByLoadAndOK) {
    MainWindowControls& main = frmMDI();
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
    OnScreen screen;
    WindowDriver w(main);
    const QString path = folders.programFile("Bare.tsn");
    Copy("MastProj.mdb", path);
    {
        dao::Workspace ws("MAKE");
        dao::Database db = ws.OpenDatabase(path);
        db.Execute("DELETE FROM [Configuration]");
        db.Execute("UPDATE [Project] SET [User ID] = 'ADMIN', [Project Tag] = 'BEEF'");
        db.Execute("DELETE FROM [VT Rolls]");
        db.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES ('VT1', 'VT1')");
        db.Execute("UPDATE [General] SET [Last VTRoll] = 1");
    }
    const QString name = "System Default SD60I BiPhase Test Config";
    prompts.answerMsgDialog("OK", "No configuration was found");
    EditorLoadsThenOK(name);
    strovel::OpenProject(path); // File > Open Project
    ASSERT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(prompts.asked().size(), 3u) << prompts.asked().back().text.toStdString();
    ASSERT_EQ(gsProjectFile, path);
    EXPECT_EQ(ConfigurationRows(), 2);
    CaptureOneEvent();
    EXPECT_EQ(eventCount(), 1);
    main.Hide();
}

} // namespace
} // namespace strovel::test

// Ending capture: Capture > Exit Capture while an event end is pending, and a project closed while
// capturing, which ends capture first as Exit Capture does.
#include "linked_capture_fixture.h"
#include "database/dbfiles.h"
#include "production/frmproduction.h"
#include "shell/frmmdi.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace strovel::test {
namespace {

class CaptureProjectTest : public LinkedCaptureTest {
protected:
    // Trigger 1 starts an event, which is held until the time bar's video code has run two seconds on
    // (longer than the minimum event size); false when either does not come.
    bool startLongEnoughEvent() {
        unit.queueTriggers({1});
        if (!PumpUntil([] { return gbCapturePending; })) return false;
        auto seconds = [] { return frmMDI().lblVideoTC(2).Caption().toInt(); };
        const int in = seconds();
        return PumpUntil([&] { return (seconds() - in + 60) % 60 >= 2; });
    }
};

// The toolbar's "New Project" clicked on the drawn main window.
void ClickNewProject(WindowDriver& w) {
    auto* bar = qobject_cast<QToolBar*>(w.widget("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QAction* action = bar->findChild<QAction*>("Toolbar1_button2");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

// The toolbar's "New Project" clicked on the drawn main window while an event end is pending: the
// question of Exit Capture comes first; Cancel keeps capturing with the project open and nothing made,
// OK ends capture before the project closes.
TEST_F(CaptureProjectTest, NewProjectWhileCapturingEndsCaptureFirst) {
    sendProjectConfiguration();
    startEvent();

    InstallMainWindowHandlers();
    MainWindowControls& main = frmMDI();
    // The main window is drawn without its start-up.
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    OnScreen screen;
    WindowDriver w(main);
    auto clickNewProject = [&w] { ClickNewProject(w); };
    const QString open = gsProjectFile;
    const QString next = folders.programFile("Next.tsn");
    ScopedValue<QString> master(gsMasterProjectPath, folders.programFile("MastProj.mdb"));
    Copy("MastProj.mdb", gsMasterProjectPath);

    prompts.answerFile(next).answerMsgDialog("Cancel", "You have an event end pending.  Stop capturing events?");
    clickNewProject();
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(gsProjectFile, open);
    EXPECT_TRUE(gbCaptureModeOn);
    EXPECT_TRUE(Capture().CaptureModeOn());
    EXPECT_FALSE(QFile::exists(next));

    prompts.answerFile(next).answerMsgDialog("OK", "You have an event end pending.  Stop capturing events?");
    prompts.answerWindow("frmProject", [](ModalWindow&) { return 0; });
    clickNewProject();
    EXPECT_FALSE(gbCaptureModeOn);
    EXPECT_FALSE(Capture().CaptureModeOn());
    EXPECT_EQ(gsProjectFile, next);
    main.Hide();
    unit.setStreaming(false);
}

// Ctrl+F9 (Capture > Exit Capture) on the drawn main window while an event end is pending: the event
// that ends while the question is open is stored with that end, whatever the answer, and the next one
// starts; Cancel captures on with it, OK ends capture and drops it.
TEST_F(CaptureProjectTest, AnEventThatEndsWhileExitCaptureAsksIsStored) {
    host->captureFollowsButton = true;
    sendProjectConfiguration();
    InstallMainWindowHandlers();
    MainWindowControls& main = frmMDI();
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    OnScreen screen;
    WindowDriver w(main);
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    for (const char* answer : {"Cancel", "OK"}) {
        SCOPED_TRACE(answer);
        if (!gbCaptureModeOn) startCapture();
        ASSERT_TRUE(gbCaptureModeOn);
        ASSERT_TRUE(startLongEnoughEvent());
        const long before = eventCount();
        prompts.answerMsgDialog(answer, "You have an event end pending.  Stop capturing events?", false, [&] {
            unit.queueTriggers({5});
            EXPECT_TRUE(PumpUntil([&] { return eventCount() == before + 1; }));
            unit.queueTriggers({1});
            EXPECT_TRUE(PumpUntil([] { return gbCapturePending; }));
            // Stopping then tells of the emulator's duration warnings.
            if (QString(answer) == "OK" && CaptureEventLog().lblWarning.Visible())
                prompts.answerMsgDialog("OK", "You have received warnings during the capture");
        });
        w.key(Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(eventCount(), before + 1);
        // The event that started meanwhile goes on with capture, or goes with it.
        EXPECT_EQ(gbCapturePending, QString(answer) == "Cancel");
        EXPECT_EQ(gbCaptureModeOn, QString(answer) == "Cancel");
        EXPECT_EQ(Capture().CaptureModeOn(), QString(answer) == "Cancel");
    }
    main.Hide();
    unit.setStreaming(false);
}

// The daily roll's last take ends while "Stop capturing events?" is open, asked from Ctrl+F9 and from
// the toolbar's New Project: the take is stored and capture halts behind the question; Cancel keeps the
// project open, and the end-of-roll message is shown once the question has closed.
TEST_F(CaptureProjectTest, TheRollsEndUnderTheStopQuestionIsToldAndCancelKeepsTheProject) {
    sendProjectConfiguration();
    const QString dailyPath = folders.programFile("Roll1.dly");
    Copy("MastDly.mdb", dailyPath);
    InstallDailyRollHooks();
    // Closing the Daily Roll window closes the roll.
    const auto closeRoll = qScopeGuard([] { RemoveDailyRollHooks(); });

    InstallMainWindowHandlers();
    MainWindowControls& main = frmMDI();
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    OnScreen screen;
    WindowDriver w(main);
    const QString open = gsProjectFile;
    const QString next = folders.programFile("Next.tsn");
    ScopedValue<QString> master(gsMasterProjectPath, folders.programFile("MastProj.mdb"));
    Copy("MastProj.mdb", gsMasterProjectPath);
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    for (const bool newProject : {false, true}) {
        SCOPED_TRACE(newProject ? "New Project" : "Ctrl+F9");
        // A roll of one take, not yet captured.
        gsDailyFile = dailyPath;
        gdbDaily = gwsMain.OpenDatabase(dailyPath);
        gdbDaily.Execute("DELETE FROM [Daily]");
        gdbDaily.Execute("INSERT INTO [Daily] ([Event Number], [Action], [Done], [Lab Roll]) VALUES (1, 0, 0, 'L1')");
        ShowDailyRollWindow();
        startCapture();
        ASSERT_TRUE(gbCaptureModeOn);
        ASSERT_TRUE(CaptureEventLog().bDailyEventFound);
        ASSERT_TRUE(startLongEnoughEvent());
        const long before = eventCount();
        if (newProject) prompts.answerFile(next);
        prompts.answerMsgDialog("Cancel", "You have an event end pending.  Stop capturing events?", false, [&] {
            unit.queueTriggers({5});
            EXPECT_TRUE(PumpUntil([&] { return eventCount() == before + 1 && !gbCaptureModeOn; }));
        });
        prompts.answerMsgDialog("OK", "End of daily roll reached.  Capture has been halted.");
        if (newProject)
            ClickNewProject(w);
        else
            w.key(Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(eventCount(), before + 1);
        EXPECT_FALSE(gbCaptureModeOn);
        EXPECT_EQ(gsProjectFile, open);
        EXPECT_TRUE(gdbProject.IsOpen());
        EXPECT_FALSE(QFile::exists(next));
        UnloadDailyRollWindow();
    }
    main.Hide();
    unit.setStreaming(false);
}

} // namespace
} // namespace strovel::test

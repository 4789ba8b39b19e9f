// Ending capture: Capture > Exit Capture while an event end is pending, and a project closed while
// capturing, which ends capture first as Exit Capture does.
#include "linked_capture_fixture.h"
#include "shell/frmmdi.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace strovel::test {
namespace {

using CaptureProjectTest = LinkedCaptureTest;

// The toolbar's "New Project" clicked on the drawn main window while an event end is pending: the
// question of Exit Capture comes first; Cancel keeps capturing with the project open and nothing made,
// OK ends capture before the project closes.
TEST_F(CaptureProjectTest, NewProjectWhileCapturingEndsCaptureFirst) {
    sendProjectConfiguration();
    startCapture();
    ASSERT_TRUE(Capture().CaptureModeOn());
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    unit.queueTriggers({1});
    ASSERT_TRUE(PumpUntil([] { return gbCapturePending; }));

    InstallMainWindowHandlers();
    MainWindowControls& main = frmMDI();
    // The main window is drawn without its start-up.
    ScopedValue<std::function<void()>> noStart(main.Load, nullptr);
    OnScreen screen;
    WindowDriver w(main);
    auto clickNewProject = [&w] {
        auto* bar = qobject_cast<QToolBar*>(w.widget("Toolbar1"));
        ASSERT_NE(bar, nullptr);
        QAction* action = bar->findChild<QAction*>("Toolbar1_button2");
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    };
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
        unit.queueTriggers({1});
        ASSERT_TRUE(PumpUntil([] { return gbCapturePending; }));
        // Longer than the minimum event size before the end comes.
        auto seconds = [] { return frmMDI().lblVideoTC(2).Caption().toInt(); };
        const int in = seconds();
        ASSERT_TRUE(PumpUntil([&] { return (seconds() - in + 60) % 60 >= 2; }));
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

} // namespace
} // namespace strovel::test

// The whole program with a screen reader walking every window without pause (Qt's accessibility, in-process, as the
// desktop's bridge reads them), offscreen: the project closed and a new one made while its child windows with grids
// are open (File > New Project over the open one, a name, then Project Information typed into and kept), a daily roll
// window closed, and the program ends as on Exit. Freed memory is poisoned meanwhile, so that a read of a control
// that is gone fails at once.
#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "foundation/settings.h"
#include "platform/dao/dao.h"
#include "shell/main_window_controls.h"
#include "support/accessible_reader.h"
#include "support/freed_memory.h"
#include "support/pump_until.h"
#include "sweep_windows.h"
#include "sweep_world.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::test;

namespace {

// The main window's menu item as the operator clicks it: from the event loop, as a command.
void Click(QWidget* main, const controls::Menu& item) {
    QPointer<QAction> action = main->findChild<QAction*>(item.objectName());
    ASSERT_TRUE(action) << item.objectName().toStdString();
    QTimer::singleShot(0, action, [action] { action->trigger(); });
}

class ScreenReaderTest : public SweepWorld {};

TEST_F(ScreenReaderTest, TheProjectClosedAndANewOneMadeUnderAReaderKeepsWhatWasTypedIntoProjectInformation) {
    const FreedMemoryPoisoned poisoned;
    AccessibleReader reader;
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    QWidget* main = MainWindow();
    MainWindowControls& w = frmMDI();
    // The child windows with grids, open as the operator left them.
    for (const controls::Menu* item : {&w.mnuProjectEventLog, &w.mnuProjectVTRoll, &w.mnuProjectProduction}) {
        ASSERT_NO_FATAL_FAILURE(Click(main, *item));
        ASSERT_TRUE(WaitUntil([] { return ShownWindows().size() > 1 || QApplication::activeModalWidget(); }, 10000));
    }
    ASSERT_TRUE(WaitUntil([] { return EventLogWindow() != nullptr; }, 10000)) << "the event log is open";
    const int walksBefore = reader.Walks();
    ASSERT_TRUE(PumpUntil([&] { return reader.Walks() >= walksBefore + 3; }));

    // The windows that come up, answered as the operator answers them: the new project's name, its information
    // typed, its configuration taken; any other window (the messages about the unit's configuration) is closed.
    const QString typed = QStringLiteral("Read aloud");
    QStringList others;
    bool informationTyped = false;
    QTimer operatorHands;
    QObject::connect(&operatorHands, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The new project's name typed over the one offered, then Return.
            if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) {
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, "p2", Qt::NoModifier, 12);
                QTest::keyClick(name, Qt::Key_Return);
            }
        } else if (modal->objectName() == QLatin1String("frmProject") && !informationTyped) {
            auto* box = modal->findChild<QWidget*>("txtDescription");
            if (!box) return;
            informationTyped = true;
            box->setFocus();
            QTest::keyClicks(box, typed, Qt::NoModifier, 12);
            if (auto* ok = modal->findChild<QPushButton*>("btnOK")) QTimer::singleShot(0, ok, &QPushButton::click);
        } else if (modal->objectName() == QLatin1String("frmConfigDetail")) {
            CloseWindow(modal, true);
        } else {
            others << modal->objectName() + ": " + MessageText(modal);
            CloseWindow(modal, false);
        }
    });
    operatorHands.start(50);
    ASSERT_NO_FATAL_FAILURE(Click(main, w.mnuFileNewProject));
    ASSERT_TRUE(WaitUntil(
        [&] { return gsProjectFile.endsWith("/p2.tsn") && informationTyped && !QApplication::activeModalWidget(); },
        60000))
        << "the new project is open (" << gsProjectFile.toStdString() << "), its information typed ("
        << informationTyped << "); a window up: "
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "")
        << "; other windows: " << others.join("; ").toStdString();
    {
        // As the program stored it in the new project, which it holds open.
        dao::Recordset project = gdbProject.OpenRecordset("SELECT [Description] FROM [Project]", dao::dbOpenSnapshot);
        EXPECT_EQ(project.Eof() ? QString() : project[0].toString(), typed) << "what was typed is stored";
        project.Close();
    }
    const int walksAfter = reader.Walks();
    EXPECT_TRUE(PumpUntil([&] { return reader.Walks() >= walksAfter + 3; })) << "the reader goes on reading";
    operatorHands.stop();
}

} // namespace

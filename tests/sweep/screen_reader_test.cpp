// The whole program with a screen reader walking every window without pause (Qt's accessibility, in-process, as the
// desktop's bridge reads them), offscreen: the project closed and a new one made while its child windows with grids
// are open (File > New Project over the open one, a name, then Project Information typed into and kept), the daily
// roll window closed with its daily roll (by its close box, by File > Close Daily Roll), and the program ended by
// File > Exit with its child windows open, read until its windows are gone. Freed memory is poisoned meanwhile, so
// that a read of a control that is gone fails at once.
#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "foundation/settings.h"
#include "platform/dao/dao.h"
#include "production/frmproduction.h"
#include "shell/main_window_controls.h"
#include "shell/startup.h"
#include "support/accessible_reader.h"
#include "support/freed_memory.h"
#include "support/pump_until.h"
#include "sweep_windows.h"
#include "sweep_world.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace strovel;
using namespace strovel::test;

namespace {

// The main window's menu item as the operator clicks it: from the event loop, as a command. The program's end (an
// Exit) is caught where it leaves the command, as the program's start catches it, its code kept in `ended`.
void Click(QWidget* main, const controls::Menu& item, std::optional<int>* ended = nullptr) {
    QPointer<QAction> action = main->findChild<QAction*>(item.objectName());
    ASSERT_TRUE(action) << item.objectName().toStdString();
    QTimer::singleShot(0, action, [action, ended] {
        try {
            action->trigger();
        } catch (const ProgramEnded& end) {
            if (ended) *ended = end.code;
        }
    });
}

// The windows that come up, answered as the operator answers them: a question whose text holds `yesTo` answered Yes,
// the configuration editor taken, any other window closed and its text kept.
class OperatorHands {
public:
    explicit OperatorHands(const QString& yesTo = QString()) {
        QObject::connect(&timer_, &QTimer::timeout, [this, yesTo] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == answered_) return;
            answered_ = modal;
            const QString text = MessageText(modal);
            if (modal->objectName() == QLatin1String("frmConfigDetail")) return CloseWindow(modal, true);
            if (!yesTo.isEmpty() && text.contains(yesTo))
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    if (button->text().remove('&') == QLatin1String("Yes"))
                        return QTimer::singleShot(0, button, &QAbstractButton::click);
            others << modal->objectName() + ": " + text;
            CloseWindow(modal, false);
        });
        timer_.start(50);
    }
    QStringList others;

private:
    QTimer timer_;
    QPointer<QWidget> answered_;
};

class ScreenReaderTest : public SweepWorld {
protected:
    // Opens the child windows with grids as the operator does, and lets the reader walk them.
    void OpenChildWindows(AccessibleReader& reader) {
        QWidget* main = MainWindow();
        MainWindowControls& w = frmMDI();
        for (const controls::Menu* item : {&w.mnuProjectEventLog, &w.mnuProjectVTRoll, &w.mnuProjectProduction}) {
            ASSERT_NO_FATAL_FAILURE(Click(main, *item));
            ASSERT_TRUE(WaitUntil([] { return ShownWindows().size() > 1 || QApplication::activeModalWidget(); }));
        }
        ASSERT_TRUE(WaitUntil([] { return EventLogWindow() != nullptr; })) << "the event log is open";
        ASSERT_NO_FATAL_FAILURE(ReadOn(reader));
    }
    // Lets the reader walk every widget a few times more.
    static void ReadOn(AccessibleReader& reader) {
        const int walks = reader.Walks();
        ASSERT_TRUE(PumpUntil([&] { return reader.Walks() >= walks + 3; })) << "the reader goes on reading";
    }
    // A database file closed as the program closes it: no journal left beside it; the first value `sql` reads.
    static QString StoredIn(const QString& file, const QString& sql) {
        EXPECT_FALSE(QFile::exists(file + "-journal")) << file.toStdString();
        dao::Workspace ws("R");
        dao::Database db = ws.OpenDatabase(file);
        dao::Recordset rows = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QString value = rows.Eof() ? QString() : rows[0].toString();
        rows.Close();
        db.Close();
        return value;
    }
};

TEST_F(ScreenReaderTest, TheProjectClosedAndANewOneMadeUnderAReaderKeepsWhatWasTypedIntoProjectInformation) {
    const FreedMemoryPoisoned poisoned;
    AccessibleReader reader;
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    QWidget* main = MainWindow();
    MainWindowControls& w = frmMDI();
    // The child windows with grids, open as the operator left them.
    ASSERT_NO_FATAL_FAILURE(OpenChildWindows(reader));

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
        [&] { return gsProjectFile.endsWith("/p2.tsn") && informationTyped && !QApplication::activeModalWidget(); }))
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
    EXPECT_NO_FATAL_FAILURE(ReadOn(reader));
    operatorHands.stop();
}

TEST_F(ScreenReaderTest, TheDailyRollWindowClosedWithItsDailyRollUnderAReader) {
    const FreedMemoryPoisoned poisoned;
    AccessibleReader reader;
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    // The window's close box, which asks whether the daily roll goes too (Yes); File > Close Daily Roll.
    for (const bool byCloseBox : {true, false}) {
        SCOPED_TRACE(byCloseBox ? "its close box" : "File > Close Daily Roll");
        ASSERT_NO_FATAL_FAILURE(OpenDailyRoll());
        const QString daily = gsDailyFile;
        ASSERT_NO_FATAL_FAILURE(Click(MainWindow(), frmMDI().mnuProjectProduction));
        ASSERT_TRUE(WaitUntil([] { return ShownWindow("frmProduction") != nullptr; })) << "the window is shown";
        const qint64 cellsBefore = reader.CellsRead();
        ASSERT_NO_FATAL_FAILURE(ReadOn(reader));
        EXPECT_GT(reader.CellsRead(), cellsBefore) << "the reader reads the daily roll's grid";

        OperatorHands hands(QStringLiteral("unload the Daily Roll file"));
        if (byCloseBox)
            CloseWindow(ShownWindow("frmProduction"));
        else
            ASSERT_NO_FATAL_FAILURE(Click(MainWindow(), frmMDI().mnuFileCloseDaily));
        ASSERT_TRUE(WaitUntil([] { return !DailyRollWindow() && !QApplication::activeModalWidget(); }))
            << "the daily roll window is unloaded; other windows: " << hands.others.join("; ").toStdString();
        EXPECT_FALSE(frmMDI().mnuFileCloseDaily.Enabled()) << "the daily roll is closed";
        ASSERT_NO_FATAL_FAILURE(ReadOn(reader));
        EXPECT_TRUE(hands.others.isEmpty()) << hands.others.join("; ").toStdString();
        EXPECT_EQ(StoredIn(daily, "SELECT [Take] FROM [Daily] WHERE [Daily Roll] = 'D001'"), "3");
    }
}

TEST_F(ScreenReaderTest, ExitWithTheChildWindowsOpenUnderAReaderUntilTheMainWindowIsGone) {
    const FreedMemoryPoisoned poisoned;
    AccessibleReader reader;
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const QString project = gsProjectFile;
    ASSERT_NO_FATAL_FAILURE(OpenChildWindows(reader));
    // The main window first, then its child windows.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : ShownWindows()) windows.emplace_back(window);
    ASSERT_EQ(windows.front(), MainWindow());
    ASSERT_GE(windows.size(), 4u) << "the main window and its child windows";

    OperatorHands hands;
    std::optional<int> ended;
    ASSERT_NO_FATAL_FAILURE(Click(MainWindow(), frmMDI().mnuFileExit, &ended));
    ASSERT_TRUE(WaitUntil([&] { return ended.has_value(); }))
        << "the program ends; other windows: " << hands.others.join("; ").toStdString();
    EXPECT_EQ(*ended, 0);
    ASSERT_NO_FATAL_FAILURE(ReadOn(reader));
    // What the end of the process leaves, read on until every window is gone: the child windows deleted, the main
    // window hidden.
    UnloadMainWindowModel();
    const auto gone = [&] {
        return std::all_of(windows.begin() + 1, windows.end(), [](const QPointer<QWidget>& w) { return !w; }) &&
               Gone(windows.front());
    };
    EXPECT_TRUE(WaitUntil(gone)) << "the windows are gone";
    ASSERT_NO_FATAL_FAILURE(ReadOn(reader));
    EXPECT_TRUE(hands.others.isEmpty()) << hands.others.join("; ").toStdString();
    EXPECT_TRUE(LogText().trimmed().endsWith(" Normal End"));
    EXPECT_EQ(StoredIn(project, "SELECT COUNT(*) FROM [Events] WHERE [VT Roll] = 'A001'"), "3");
}

} // namespace

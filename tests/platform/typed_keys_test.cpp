// Keys typed at once after the key or click that opens a modal window land in that window, in the order typed,
// never in the window below; keys typed while a command that opens no window runs land where they were typed.
#include "platform/controls/controls.h"
#include "platform/controls/typed_keys.h"
#include "platform/pump.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"
#include "typed_keys_forms.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// Keys typed at once: queued behind the key or click being handled, as the window system queues them.
void TypeAhead(QWidget* into, const QString& text) {
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QCoreApplication::postEvent(into, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(into, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

TEST(TypedKeys, KeysTypedAtOnceAfterWhatOpensAModalWindowLandInIt) {
    OnScreen screen;
    ScriptedPrompts prompts;
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> open;
        bool opens;
    } cases[] = {
        {"menu key of a command that lets events run first", [](WindowDriver& w) { w.key(Qt::Key_F4); }, true},
        {"click on a label, the window letting events run as it loads", [](WindowDriver& w) { w.click("lblCodes"); },
         true},
        {"menu key of a command that lets events run and opens nothing", [](WindowDriver& w) { w.key(Qt::Key_F5); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmBelow below;
        frmCodes codes;
        below.letEventsRun = codes.letEventsRun = [] { PumpEvents(); };
        below.showCodes = [&codes] { codes.Show(vbModal); };
        QString landed = "(not shown)";
        if (c.opens)
            prompts.answerWindow("frmCodes", [&](ModalWindow& window) {
                return DriveModal(window, [&](WindowDriver& d) {
                    EXPECT_EQ(d.focused(), "txtCode");
                    landed = d.text("txtCode");
                    d.enter();
                });
            });
        WindowDriver w(below);
        w.click("txtComment").type("ab");
        TypeAhead(w.widget("txtComment"), "xyz");
        c.open(w);
        EXPECT_EQ(landed, c.opens ? "xyz" : "(not shown)");
        EXPECT_EQ(below.txtComment.Text(), c.opens ? "ab" : "abxyz");
        below.UnloadForm();
    }
}

// Keys typed while the command runs, while the window is drawn and once it is up arrive in the order typed.
TEST(TypedKeys, KeysTypedBeforeAndWhileTheWindowIsDrawnKeepTheirOrder) {
    OnScreen screen;
    ScriptedPrompts prompts;
    frmBelow below;
    frmCodes codes;
    below.letEventsRun = codes.letEventsRun = [] { PumpEvents(); };
    below.showCodes = [&codes] { codes.Show(vbModal); };
    prompts.answerWindow("frmCodes", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& d) { d.type("56").enter(); });
    });
    WindowDriver w(below);
    w.click("txtComment");
    TypeAhead(w.widget("txtComment"), "12");
    TypeWhenShown drawing("frmCodes", "34");
    w.key(Qt::Key_F4);
    EXPECT_TRUE(drawing.typed());
    EXPECT_EQ(codes.log, QStringList{"OK 123456"});
    EXPECT_EQ(below.txtComment.Text(), "");
    below.UnloadForm();
}

// A menu key typed while a command builds its window is held for that window too: the window below does not run
// its menu item behind it.
TEST(TypedKeys, AMenuKeyTypedWhileACommandOpensItsWindowRunsNoItemBelow) {
    OnScreen screen;
    ScriptedPrompts prompts;
    frmBelow below;
    frmCodes codes;
    int checks = 0;
    below.mnuToolsCheck.Click = [&checks] { ++checks; };
    WindowDriver w(below);
    w.click("txtComment");
    below.letEventsRun = [&w] { QTest::keyClick(w.widget("txtComment"), Qt::Key_F5); };
    below.showCodes = [&codes] { codes.Show(vbModal); };
    QString landed;
    prompts.answerWindow("frmCodes", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& d) {
            landed = d.text("txtCode");
            d.enter();
        });
    });
    w.key(Qt::Key_F4);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(landed, "");
    w.key(Qt::Key_F5);
    EXPECT_EQ(checks, 1) << "the menu key works again once the window is closed";
    below.UnloadForm();
}

// A key the window system read for a window that a modal window shown since blocks (the focus had not reached the
// modal window yet) goes to the modal window in front: Qt drops a key for a blocked window.
TEST(TypedKeys, AKeyReadForAWindowAModalWindowNowBlocksGoesToTheModalWindow) {
    OnScreen screen;
    WatchTypedKeys();
    QWidget below;
    below.resize(200, 100);
    below.show();
    QDialog dialog(&below);
    auto* box = new QLineEdit(&dialog);
    dialog.setModal(true);
    QString typed;
    QTimer::singleShot(0, &dialog, [&] {
        box->setFocus();
        // Queued as the window system's events are, for the window below.
        QWindowSystemInterface::handleKeyEvent(below.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QWindowSystemInterface::handleKeyEvent(below.windowHandle(), QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QWindowSystemInterface::flushWindowSystemEvents();
        typed = box->text();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(typed.toStdString(), "a");
}

} // namespace

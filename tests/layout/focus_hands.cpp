#include "focus_hands.h"

#include "support/pump_until.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace strovel::test {

bool Hands::Until(const std::function<bool()>& done, int ms) {
    return PumpUntil(done, ms);
}

namespace {

class QtHands : public Hands {
public:
    void Click(QWidget* widget, QPoint at) override {
        QWidget* window = widget->window();
        // The window the click is on becomes the active one first, as a window manager makes it.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            PumpUntil([window] { return window->isActiveWindow(); }, 2000);
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) override {
        QTest::keyClick(Target(), key, modifiers);
    }
    void Type(QChar c) override { QTest::keyClick(Target(), c.toLatin1()); }

private:
    static QWidget* Target() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
};

// Counts the key and button releases that reach the program's windows from the window system.
class Releases : public QObject {
public:
    Releases() { qApp->installEventFilter(this); }
    ~Releases() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->spontaneous() && qobject_cast<QWindow*>(watched)) {
            if (event->type() == QEvent::KeyRelease) ++keys;
            if (event->type() == QEvent::MouseButtonRelease) ++buttons;
        }
        return false;
    }
    int keys = 0;
    int buttons = 0;
};

QString XName(Qt::Key key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("Tab");
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    default:
        return QKeySequence(key).toString().toLower();
    }
}

class XdotoolHands : public Hands {
public:
    void Click(QWidget* widget, QPoint at) override {
        // Where a window manager has just moved the window, the click waits until the program knows its place.
        PumpUntil([widget] { return PlacedAsShown(widget->window()); }, 3000);
        const QPoint global = widget->mapToGlobal(at);
        const int before = releases_.buttons;
        Run({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
        Settle([&] { return releases_.buttons > before; });
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) override {
        QStringList chord;
        if (modifiers & Qt::ControlModifier) chord << "ctrl";
        if (modifiers & Qt::AltModifier) chord << "alt";
        if (modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab) chord << "shift";
        const int keys = int(chord.size()) + 1;
        chord << XName(key);
        const int before = releases_.keys;
        Run({"key", chord.join('+')});
        Settle([&] { return releases_.keys >= before + keys; });
    }
    void Type(QChar c) override {
        const int before = releases_.keys;
        Run({"type", "--delay", "0", QString(c)});
        Settle([&] { return releases_.keys >= before + (c.isUpper() ? 2 : 1); });
    }

private:
    // What the program asked of the window system (a window raised, the focus given) has reached it first.
    static void Run(const QStringList& arguments) {
        QCoreApplication::processEvents();
        InputFocus();
        if (QProcess::execute("xdotool", arguments) != 0) ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString();
    }
    // The program has had what was sent (or the bound passed), and what it posted on the way has run.
    static void Settle(const std::function<bool()>& seen) {
        PumpUntil(seen, 3000);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    Releases releases_;
};

} // namespace

std::unique_ptr<Hands> OffscreenHands() {
    return std::make_unique<QtHands>();
}

std::unique_ptr<Hands> X11Hands() {
    return std::make_unique<XdotoolHands>();
}

} // namespace strovel::test

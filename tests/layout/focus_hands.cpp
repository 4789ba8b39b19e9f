#include "focus_hands.h"

#include "support/pump_until.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

#ifdef STROVEL_XTEST
#include "support/xtest_input.h"
#endif

namespace strovel::test {

bool Hands::Until(const std::function<bool()>& done) {
    return WaitUntil(done);
}

bool Hands::Within(const std::function<bool()>& done, int ms) {
    return ComesWithin(done, ms);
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
            Until([window] { return window->isActiveWindow(); });
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) override {
        QTest::keyClick(Target(), key, modifiers);
    }
    void Type(const QString& text) override {
        for (const QChar c : text)
            QTest::keyClick(Target(), c.toLatin1());
    }

private:
    static QWidget* Target() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
};

#ifdef STROVEL_XTEST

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

// The X keysym of a key the sweep presses (a character's keysym is its Latin-1 code).
uint32_t KeySym(Qt::Key key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0xff09;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Backspace:
        return 0xff08;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + uint32_t(key - Qt::Key_F1);
    // A letter's key as the keyboard map lists it, in lower case.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint32_t(key) + 0x20;
    return key < 0x7f ? uint32_t(key) : 0;
}

class XTestHands : public Hands {
public:
    std::string WhyNot() const { return x_.WhyNot(QStringLiteral("1234567890AZ")); }

    void Click(QWidget* widget, QPoint at) override {
        // Where a window manager has just moved or raised the window, the click waits until the program knows its
        // place and the window stands on top there.
        Ready();
        Until([&] { return PlacedAsShown(widget->window()) && OnTop(widget->window(), widget->mapToGlobal(at)); });
        const QPoint global = widget->mapToGlobal(at);
        const int before = releases_.buttons;
        x_.Click(global.x(), global.y());
        Settle([&] { return releases_.buttons > before; });
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) override {
        std::vector<uint32_t> chord;
        if (modifiers & Qt::ControlModifier) chord.push_back(XTestInput::kControl);
        if (modifiers & Qt::AltModifier) chord.push_back(XTestInput::kAlt);
        if (modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab) chord.push_back(XTestInput::kShift);
        chord.push_back(KeySym(key));
        const int before = releases_.keys;
        Ready();
        for (uint32_t sym : chord)
            if (!x_.Key(sym, true))
                ADD_FAILURE() << "the X server's keyboard has no key for keysym " << std::hex << sym;
        for (auto sym = chord.rbegin(); sym != chord.rend(); ++sym)
            x_.Key(*sym, false);
        Settle([&] { return releases_.keys >= before + int(chord.size()); });
    }
    void Type(const QString& text) override {
        int releases = releases_.keys;
        for (const QChar c : text)
            releases += x_.Shifted(c.unicode()) ? 2 : 1;
        Ready();
        if (!x_.Type(text)) ADD_FAILURE() << x_.WhyNot(text);
        Settle([&] { return releases_.keys >= releases; });
    }

private:
    // What the program asked of the window system (a window raised, the focus given) has reached it first.
    static void Ready() {
        QCoreApplication::processEvents();
        InputFocus();
    }
    // Whether the window is the top one at the point: the root's window there is the window, or the frame a window
    // manager put round it.
    bool OnTop(const QWidget* window, QPoint at) const {
        xcb_connection_t* x = x_.connection();
        xcb_translate_coordinates_reply_t* there = xcb_translate_coordinates_reply(
            x, xcb_translate_coordinates(x, x_.Root(), x_.Root(), int16_t(at.x()), int16_t(at.y())), nullptr);
        const xcb_window_t top = there ? there->child : xcb_window_t(XCB_NONE);
        free(there);
        for (xcb_window_t w = XWindowOf(window); w != XCB_NONE && top != XCB_NONE;) {
            if (w == top) return true;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, w), nullptr);
            w = tree && tree->parent != x_.Root() ? tree->parent : xcb_window_t(XCB_NONE);
            free(tree);
        }
        return false;
    }
    // The X server has taken what was sent, the program has had it (or the bound passed), and what it posted on the
    // way has run.
    void Settle(const std::function<bool()>& seen) {
        x_.Sync();
        Until(seen);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    XTestInput x_;
    Releases releases_;
};

#endif

} // namespace

std::unique_ptr<Hands> OffscreenHands() {
    return std::make_unique<QtHands>();
}

std::unique_ptr<Hands> X11Hands(std::string& whyNot) {
#ifdef STROVEL_XTEST
    auto hands = std::make_unique<XTestHands>();
    whyNot = hands->WhyNot();
    if (whyNot.empty()) return hands;
#else
    whyNot = "built without xcb-xtest (libxcb-xtest0-dev)";
#endif
    return nullptr;
}

} // namespace strovel::test

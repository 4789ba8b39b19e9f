#include "platform/application.h"
#include "platform/controls/input_method.h"
#include "platform/controls/typed_keys.h"
#include "platform/controls/view.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <stdexcept>

namespace strovel {

namespace {

UnhandledErrorReporter gReporter;

void WriteOut(const std::exception& error, const QString& window, const QString& object) {
    std::fprintf(stderr, "Unhandled error in %s %s: %s\n", qPrintable(window), qPrintable(object), error.what());
}

// Whether the key of a shortcut check is the shortcut of an enabled menu item of the receiver's
// window. Menu keys come before a control's own keys, as they did on the original platform: Ctrl+A
// in a text box opens the window of the menu item that has it rather than selecting the text.
bool IsMenuKey(QObject* receiver, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    const auto* press = static_cast<QKeyEvent*>(event);
    // Plain typing is never a menu key (those take Ctrl or Alt, or are function keys), so the
    // window's menus are searched only for such keys.
    const bool modified = press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!widget || (!modified && (press->key() < Qt::Key_F1 || press->key() > Qt::Key_F35))) return false;
    const QKeySequence keys(press->keyCombination());
    for (const QMenuBar* bar : widget->window()->findChildren<QMenuBar*>())
        for (const QAction* action : bar->findChildren<QAction*>())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys) return true;
    return false;
}

// A button's access key presses it at once. Qt shows a button's press for 100 ms before it clicks, so keys typed
// behind the key would reach the button's window before it acted (a key typed right after Alt+C on the report
// preview's Close went to the preview). Keys typed while it acts belong to the window in front once it has acted,
// as for Esc. The program's own controls act by their keys through their views (ActByKey), which mark them.
bool PressedByAccessKey(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || button->property(controls::kActsByKey).toBool() || !button->isEnabled()) return false;
    const controls::WindowAsked asked;
    button->click();
    return true;
}

// The child window's frame a widget lies in; for the main window's own controls, the child window in front in its
// area (a frame that has the focus, from a click on its title bar, is the one in front); else nullptr.
QMdiSubWindow* ChildWindowOf(QWidget* widget) {
    const QWidget* window = controls::FormWindowOf(widget);
    if (!window) return nullptr;
    if (!window->isWindow()) return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    for (const QMdiArea* area : window->findChildren<QMdiArea*>())
        if (QMdiSubWindow* front = area->activeSubWindow(); front && front->isVisible()) return front;
    return nullptr;
}

// Alt+F4 that nothing took closes the window in front as its close box does, whatever kind of window it is (the
// window system's key: a window manager takes it first where one runs; a child window's Alt+F4 closes the main
// window). Ctrl+F4 closes the child window in front inside the main window as its close box does (other windows
// take none). Keys typed while the window closes go to the window in front after it.
void ClosedByF4(const QPointer<QObject>& receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || event->isAccepted() || !receiver || !receiver->isWidgetType()) return;
    const auto* press = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
    if (press->key() != Qt::Key_F4 || (modifiers != Qt::AltModifier && modifiers != Qt::ControlModifier)) return;
    QWidget* window = static_cast<QWidget*>(receiver.data());
    if (modifiers == Qt::ControlModifier) {
        window = ChildWindowOf(window);
        if (!window) return;
    } else {
        window = window->window();
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return;
    }
    const controls::WindowAsked asked;
    window->close();
}

} // namespace

// Typed keys meet the desktop's input method, or are composed, where they are delivered (input_method.h): the
// application starts with the program's input context.
Application::Application(int& argc, char** argv) : QApplication((controls::InputMethodAtDelivery(), argc), argv) {
    controls::InputMethodStarted();
    controls::WatchTypedKeys();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // Left unaccepted, the key goes to the menu item's shortcut instead of the control (unless it is held for
        // a window being opened).
        if (event->type() == QEvent::ShortcutOverride && !controls::TypedKeysHeld() && IsMenuKey(receiver, event)) {
            event->ignore();
            return false;
        }
        if (PressedByAccessKey(receiver, event)) return true;
        const QPointer<QObject> alive = receiver;
        const bool taken = QApplication::notify(receiver, event);
        ClosedByF4(alive, event);
        return taken;
    } catch (const std::exception& error) {
        ReportUnhandledError(error, receiver);
    } catch (...) {
        ReportUnhandledError(std::runtime_error("unknown error"), receiver);
    }
    return false;
}

void SetUnhandledErrorReporter(UnhandledErrorReporter reporter) { gReporter = std::move(reporter); }

void ReportUnhandledError(const std::exception& error, const QObject* receiver) {
    const QString object = receiver ? receiver->objectName() : QString();
    // The window the object belongs to: a top-level window, or the form inside a child window's frame.
    const QWidget* form = controls::FormWindowOf(qobject_cast<const QWidget*>(receiver));
    const QString window = form ? form->objectName() : QString();
    if (!gReporter) {
        WriteOut(error, window, object);
        return;
    }
    try {
        gReporter(error, window, object);
    } catch (const std::exception& again) {
        WriteOut(again, window, object);
    } catch (...) {
        WriteOut(error, window, object);
    }
}

} // namespace strovel

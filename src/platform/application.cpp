#include "platform/application.h"
#include "platform/controls/typed_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { controls::WatchTypedKeys(); }

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // Left unaccepted, the key goes to the menu item's shortcut instead of the control (unless it is held for
        // a window being opened).
        if (event->type() == QEvent::ShortcutOverride && !controls::TypedKeysHeld() && IsMenuKey(receiver, event)) {
            event->ignore();
            return false;
        }
        return QApplication::notify(receiver, event);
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
    QString window;
    for (const QWidget* w = qobject_cast<const QWidget*>(receiver); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())) {
            window = w->objectName();
            break;
        }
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

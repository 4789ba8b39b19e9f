#include "platform/application.h"

#include <QMdiSubWindow>
#include <QWidget>
#include <cstdio>
#include <stdexcept>

namespace strovel {

namespace {

UnhandledErrorReporter gReporter;

void WriteOut(const std::exception& error, const QString& window, const QString& object) {
    std::fprintf(stderr, "Unhandled error in %s %s: %s\n", qPrintable(window), qPrintable(object), error.what());
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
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

#pragma once

// The program's Qt application. Every event, and so every control's event handler, is dispatched
// through it: an error that a handler did not handle itself is caught there, handed to the reporter
// the program installs, and the program goes on with its next event.

#include <QApplication>
#include <exception>
#include <functional>

namespace strovel {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Receives an error that escaped an event handler, with the names of the window and of the object
// (control) that got the event. Without one installed, the error goes to the standard error stream.
using UnhandledErrorReporter =
    std::function<void(const std::exception& error, const QString& window, const QString& object)>;
void SetUnhandledErrorReporter(UnhandledErrorReporter reporter);
// Hands an error that escaped an event handler of `receiver` to the reporter.
void ReportUnhandledError(const std::exception& error, const QObject* receiver);

} // namespace strovel

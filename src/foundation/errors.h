#pragma once

#include <QString>
#include <exception>

namespace strovel {

// The error text the reporter shows and logs: the error's source, " (", its number, ") " and
// its description, with the first "ADMIN" (the database engine's user name) cut out once.
// Errors other than StrovelError read as the program's own internal error.
QString ErrorText(const std::exception& error);

// The common error reporter: shows the caller's message, an empty line and the error text in
// the message dialog (exclamation icon, one "OK", title "Error" unless the caller gives one)
// and writes the error text as an E line with the caller's module and procedure. The caller
// then decides what happens next.
void ReportError(const QString& message, const QString& title, const QString& module, const QString& procedure,
                 const std::exception& error);

// Makes the error reporter the one for errors that escape an event handler (platform/application.h):
// "Unexpected error." with the error text, logged under the window's and the control's names.
void InstallUnhandledErrorReporter();

} // namespace strovel

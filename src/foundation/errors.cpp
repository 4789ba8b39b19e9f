/*
 * Turns a caught exception into one text and brings it to both the operator and the log.
 * ReportError gets that text from ErrorText, shows it in the dialog and then logs it. The
 * installed handler sends errors that escape event handlers down the same path.
 */
#include "foundation/errors.h"

#include <new>

#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/application.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/vb.h"

namespace strovel {

QString ErrorText(const std::exception& error) {
    QString text;
    if (const auto* own = dynamic_cast<const StrovelError*>(&error)) {
        const QString source = own->source().isEmpty() ? QStringLiteral("Strovel") : own->source();
        text = source + QStringLiteral(" (") + QString::number(own->number()) + QStringLiteral(") ") +
               own->description();
    } else if (dynamic_cast<const std::bad_alloc*>(&error)) {
        text = QStringLiteral("Strovel (7) Out of memory");
    } else {
        text = QStringLiteral("Strovel (51) Internal error: ") + QString::fromLocal8Bit(error.what());
    }
    // Only the first occurrence goes, wherever it stands in the text, the source name included;
    // the blanks around it stay.
    const qsizetype admin = text.indexOf(QLatin1String("ADMIN"));
    if (admin >= 0)
        text.remove(admin, 5);
    return text;
}

void ReportError(const QString& message, const QString& title, const QString& module, const QString& procedure,
                 const std::exception& error) {
    const QString text = ErrorText(error);
    const QString caption = vb::Trim(title).isEmpty() ? QStringLiteral("Error") : title;
    const QString shown = vb::Trim(message).isEmpty() ? text : message + QStringLiteral("\n\n") + text;
    MsgDialog(shown, vbOKOnly | vbExclamation, caption);
    // The log line holds the error text alone; the caller's message appears just in the dialog.
    LogError(module, procedure, text);
}

void InstallUnhandledErrorReporter() {
    SetUnhandledErrorReporter([](const std::exception& error, const QString& window, const QString& object) {
        // The empty title makes ReportError fall back to "Error".
        ReportError(QStringLiteral("Unexpected error."), QString(), window, object, error);
    });
}

} // namespace strovel

#include "foundation/validation.h"

#include <QDebug>

namespace strovel {

void ShowDataValidationMessage(const QString& message) {
    qWarning().noquote() << gsDATA_VALIDATION_TITLE << ":" << message;
}

QString ApplyCodeCheck(const CodeCheck& check) {
    if (!check.message.isEmpty()) ShowDataValidationMessage(check.message);
    return check.value;
}

} // namespace strovel

/*
 * Shows a refused check's message in a dialog before handing back its value; an empty message
 * means accepted and shows nothing.
 */
#include "foundation/validation.h"

#include "foundation/msgdialog.h"

namespace strovel {

void ShowDataValidationMessage(const QString& message) {
    MsgDialog(message, giDATA_VALIDATION_FLAGS, QString::fromLatin1(gsDATA_VALIDATION_TITLE));
}

QString ApplyCodeCheck(const CodeCheck& check) {
    if (!check.message.isEmpty()) ShowDataValidationMessage(check.message);
    return check.value;
}

} // namespace strovel

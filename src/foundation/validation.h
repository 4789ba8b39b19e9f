#pragma once

#include <QString>

namespace strovel {

// The outcome of checking a code the operator typed: the text to write back into the box and,
// when the input was refused, the message that tells the operator why (empty when accepted).
struct CodeCheck {
    QString value;
    QString message;
};

inline constexpr char gsDATA_VALIDATION_TITLE[] = "Data Validation Error";
inline constexpr int giDATA_VALIDATION_FLAGS = 48; // exclamation icon, one OK button

// Shows a refusal message to the operator with the data-validation title.
void ShowDataValidationMessage(const QString& message);

// Shows the check's message, if any, and returns its value.
QString ApplyCodeCheck(const CodeCheck& check);

} // namespace strovel

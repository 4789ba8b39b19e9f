/*
 * Gives the remote protocol one place for its text conversion by delegating to codepage.
 */
#include "remote/ansi_text.h"

#include "platform/codepage.h"

namespace strovel::remote {

QByteArray ToAnsi(const QString& text) {
    return codepage::Encode(text);
}

QString FromAnsi(const QByteArray& bytes) {
    return codepage::Decode(bytes);
}

} // namespace strovel::remote

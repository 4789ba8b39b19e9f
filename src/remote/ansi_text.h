#pragma once

#include <QByteArray>
#include <QString>

namespace strovel::remote {

// Remote texts travel one byte per character in Windows-1252; a character the code page
// cannot hold goes out as "?", so the byte count always equals the character count.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

} // namespace strovel::remote

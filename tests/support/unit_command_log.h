#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace strovel::test {

// The name the program gives a command's header bytes (the first of the catalogue's names when
// several share them), or "Unknown command" for bytes it does not send.
QString CommandName(uint8_t addr, uint8_t id, uint8_t cmd);
// One line of the unit's command log: the time of day, the command's name, its header bytes, its
// data bytes in hexadecimal and the answer the unit gave.
QString CommandLogLine(uint8_t addr, uint8_t id, uint8_t cmd, const QByteArray& data, const QString& answer);

} // namespace strovel::test

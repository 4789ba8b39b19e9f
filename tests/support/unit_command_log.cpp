/*
 * Turns a command's header bytes and the unit's answer into one readable log line, taking the name
 * from the program's own command catalogue.
 */
#include "support/unit_command_log.h"

#include "devicelink/command_catalogue.h"

#include <QTime>

namespace strovel::test {

QString CommandName(uint8_t addr, uint8_t id, uint8_t cmd) {
    for (const strovel::DeviceCommand& c : strovel::kCommandCatalogue)
        if (c.bAddr == addr && c.bID == id && c.bCmd == cmd) return c.name().trimmed();
    return QStringLiteral("Unknown command");
}

QString CommandLogLine(uint8_t addr, uint8_t id, uint8_t cmd, const QByteArray& data, const QString& answer) {
    // All five values go in through one call, so a percent sign in a name or an answer is not
    // taken for a place marker.
    return QStringLiteral("%1 %2 [%3] data: %4 -> %5")
        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), CommandName(addr, id, cmd),
             QString::fromLatin1(QByteArray().append(char(addr)).append(char(id)).append(char(cmd)).toHex(' ')),
             data.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(data.toHex(' ')), answer);
}

} // namespace strovel::test

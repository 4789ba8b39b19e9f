#pragma once

// The minimum-firmware check (module "modConvert"): the current unit's firmware build dates
// against the earliest builds this release works with, with the offer to upgrade at once.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace strovel {

// One message of the check: its text (lines joined by CR), its flags, and whether Yes starts the
// upgrade.
struct FirmwareMessage {
    QString text;
    int flags = 0;
    bool upgradeOnYes = false;
};

// What the check finds for a unit: the I line, W lines for versions the unit did not give, and
// the messages in the order they are shown.
struct FirmwareReview {
    QString logLine;
    QStringList warnings;
    std::vector<FirmwareMessage> messages;
};

// The date text of a version text: its last six characters (YYMMDD) with the century in front.
QString FirmwareDate(const QString& version);

// Reviews the unit of a hardware ID from the version texts that `version` gives for board bytes
// ("" when the unit did not answer).
FirmwareReview ReviewFirmware(int hardwareId, const std::function<QString(uint8_t board)>& version);

// Runs the check on the current unit in the Select state: reads its versions, writes the log line,
// shows the messages and on Yes runs Tools > Upgrade Firmware. Errors are reported, never raised.
void CheckFirmwareVersions();

} // namespace strovel

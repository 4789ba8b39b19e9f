/*
 * Maps log levels to entries of a selection list and back, and applies a changed choice to the
 * running log and the INI.
 */
#include "foundation/loglevelchoice.h"

#include <QDate>

#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/vb.h"

namespace strovel {

namespace {
// Must ascend and keep the order of LogLevelListTexts, because an index found here selects a text
// there.
constexpr int16_t kListLevels[] = {giLOG_MESSAGES, giLOG_ERRORS, giLOG_WARNINGS, giLOG_INFO, giLOG_DEBUG, giLOG_ALL};
}

QStringList LogLevelListTexts() {
    return {QStringLiteral(" 0: Messages"), QStringLiteral(" 1: Errors"), QStringLiteral(" 5: Warnings"),
            QStringLiteral("10: Info"), QStringLiteral("15: Debug Info"), QStringLiteral("20: All")};
}

int LogLevelListIndex(int16_t level) {
    if (level < 0)
        return 1;
    // Level 7 stops at 10 and gives index 3, "10: Info".
    for (int i = 0; i < int(std::size(kListLevels)); ++i)
        if (kListLevels[i] >= level)
            return i;
    return -1;
}

bool ApplyLogLevelChoice(const QString& listText, int16_t levelAtLoad) {
    const int16_t level = vb::CInt(vb::Val(listText));
    if (level == levelAtLoad)
        return false;
    SetLogLevel(level);
    WriteIni(QStringLiteral("General"), QStringLiteral("LogLevel"), QString::number(level), gsIniFile);
    // Logged after the switch; messages have level 0, so the line also passes when the level was
    // lowered to 0.
    LogMessage(QStringLiteral("frmSetLogLevel"), QString(),
               vb::Format(QDate::currentDate(), QStringLiteral("Short Date")) +
                   QStringLiteral(" logging changed to level ") + listText);
    return true;
}

} // namespace strovel

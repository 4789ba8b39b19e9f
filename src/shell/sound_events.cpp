/*
 * Registers the program's event sounds, plays them, and sets the process priority.
 * RegisterSoundEvents fills in the registry keys from kEvents, and PlayEventSound later looks up
 * the file under the same scheme key, so the event names passed to it have to match the names in
 * that table. A user's own choice survives because only missing keys are written.
 */
#include "shell/sound_events.h"

#include <QSoundEffect>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/registry.h"

namespace strovel {

namespace {

const QString kDefaultSoundKey = QStringLiteral("AppEvents\\Schemes\\Apps\\.Default\\.Default\\.Default");

struct SoundEvent {
    const char* name;
    const char* label;
};
constexpr SoundEvent kEvents[] = {
    {"StartGrab", "Start Event Grab"},     {"EndGrab", "End Event Grab"}, {"CaptureWarning", "Capture Warning"},
    {"KeyKodeMissing", "KeyKode Missing"}, {"LoadFilm", "Load Film"},
};

} // namespace

void ShowSoundNotice() {
    MsgDialog(QStringLiteral("Strovel is assigning default sounds for Capturing events. \r\n\r\n"
                             "You can modify these sounds using the control panel."),
              64, QStringLiteral("Strovel Sounds"));
}

void RegisterSoundEvents() {
    // An empty text stands in when no default sound is registered. Events created with it stay
    // silent, as PlayEventSound skips an empty path.
    const QString defaultSound = registry::ReadValue(kDefaultSoundKey).value_or(QString());
    // Tested before the loop, which writes keys below the scheme key and so would hide that it was
    // missing.
    if (!registry::KeyExists(kSoundSchemeKey)) ShowSoundNotice();
    for (const SoundEvent& event : kEvents) {
        const QString current =
            kSoundSchemeKey + QLatin1Char('\\') + QLatin1String(event.name) + QStringLiteral("\\.Current");
        if (!registry::KeyExists(current)) registry::WriteValue(current, QString(), defaultSound);
        const QString label = QStringLiteral("AppEvents\\EventLabels\\") + QLatin1String(event.name);
        // Labels lie outside the scheme, under the event name alone, and are checked separately
        // from the sounds; either can be missing without the other.
        if (!registry::KeyExists(label)) registry::WriteValue(label, QString(), QLatin1String(event.label));
    }
    registry::WriteValue(kSoundSchemeKey, QString(), QStringLiteral("Tessan Strovel"));
}

void PlayEventSound(const QString& event) {
    const auto sound = registry::ReadValue(kSoundSchemeKey + QLatin1Char('\\') + event + QStringLiteral("\\.current"));
    // A missing key and an empty assignment both mean no sound.
    if (!sound || sound->isEmpty()) return;
    // One player for the program; a new sound replaces the one still playing.
    static QSoundEffect* player = new QSoundEffect;
    // The player is shared, so the old sound is stopped before the source changes. play() returns
    // at once, and the pointer is static so that the player outlives this call.
    player->stop();
    player->setSource(QUrl::fromLocalFile(*sound));
    player->play();
}

void SetProcessPriority(const QString& name) {
    struct Level {
        const char* name;
        int nice;
    };
    // The platform's four classes as scheduling priorities.
    constexpr Level kLevels[] = {{"Idle", 19}, {"Normal", 0}, {"High", -10}, {"Realtime", -20}};
    for (const Level& level : kLevels) {
        if (name != QLatin1String(level.name)) continue;
        // Process id 0 stands for the calling process.
        if (setpriority(PRIO_PROCESS, 0, level.nice) != 0)
            LogWarning(QStringLiteral("modMain"), QStringLiteral("SetProcessPriority"),
                       QStringLiteral("Priority ") + name + QStringLiteral(" not set: ") +
                           QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
}

} // namespace strovel

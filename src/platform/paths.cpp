/*
 * Finds the program and data folders and works out the screen scale, asking the environment or Qt
 * anew on each call.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace strovel {

QString ProgramFolder() {
    const QString fromEnv = qEnvironmentVariable("STROVEL_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QCoreApplication::applicationDirPath();
}

QString AppDataBaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

static double TwipsPerPixel(bool horizontal) {
    // Without a GUI application there is no screen to ask, so 96 dpi is assumed. At 120 dpi the
    // result is 1440 / 120 = 12 twips per pixel.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double TwipsPerPixelX() { return TwipsPerPixel(true); }
double TwipsPerPixelY() { return TwipsPerPixel(false); }

} // namespace strovel

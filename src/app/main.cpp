#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "configuration/config_install.h"
#include "events/install.h"
#include "production/frmimport.h"
#include "production/frmproduction.h"
#include "shell/main_window_view.h"
#include "shell/startup.h"
#include "strovel_version.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Strovel");
    QApplication::setApplicationVersion(STROVEL_VERSION_TEXT);
    // Toolbar pictures come from the icon theme; without a desktop's theme, the one Debian ships.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    strovel::gsCommandLine = arguments.join(QLatin1Char(' '));
    strovel::InstallScreenHost();
    strovel::InstallDailyRollHooks();
    strovel::InstallImportHooks();
    strovel::InstallEventLogWindows();
    strovel::InstallConfigurationWindows();
    strovel::Main();
    return QApplication::exec();
}

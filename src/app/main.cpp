/*
 * Starts the program: it creates the application object, settles name, version and icon theme, and
 * keeps the command line as one string. The install calls then connect the separate parts of the
 * program, and they all run before strovel::Main, so whatever Main opens finds them in place.
 * Control ends in Qt's event loop, whose result is the exit code.
 */
#include <QIcon>
#include <QStringList>

#include "codeedit/install.h"
#include "configuration/config_install.h"
#include "database/convert/update.h"
#include "devices/frmoptions.h"
#include "devices/frmtelecine.h"
#include "events/install.h"
#include "firmware/install.h"
#include "foundation/errors.h"
#include "headoffset/calibration_install.h"
#include "headoffset/frmheadoffset.h"
#include "platform/application.h"
#include "production/frmimport.h"
#include "production/frmproduction.h"
#include "production/metadata_install.h"
#include "reports/frmreports.h"
#include "shell/main_window_view.h"
#include "shell/startup.h"
#include "strovel_version.h"

int main(int argc, char* argv[]) {
    strovel::Application app(argc, argv);
    QApplication::setApplicationName("Strovel");
    QApplication::setApplicationVersion(STROVEL_VERSION_TEXT);
    // Toolbar pictures come from the icon theme; without a desktop's theme, the one Debian ships.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QStringList arguments = QApplication::arguments();
    // The first argument is the program's own name. The rest are joined with single spaces, so the
    // bounds of a quoted argument are lost: "a b" and c become a b c.
    arguments.removeFirst();
    strovel::gsCommandLine = arguments.join(QLatin1Char(' '));
    strovel::InstallUnhandledErrorReporter();
    strovel::InstallScreenHost();
    strovel::InstallDailyRollHooks();
    strovel::InstallProductionMetadata();
    strovel::InstallImportHooks();
    strovel::InstallEventLogWindows();
    strovel::InstallConfigurationWindows();
    strovel::InstallFileConversions();
    strovel::InstallOptionsWindow();
    strovel::InstallTelecineWindows();
    strovel::headoffset::InstallHeadOffsetWindows();
    strovel::InstallCodeEditWindows();
    strovel::InstallReportWindows();
    strovel::InstallFirmwareWindows();
    strovel::InstallCalibrationWindows();
    strovel::Main();
    return QApplication::exec();
}

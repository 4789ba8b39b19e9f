// Entry point of every test program: an offscreen Qt application in the C locale, on a screen of the size the
// program is made for (1280 x 800 at 96 dpi).
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "platform/application.h"
#include "support/accessible_reader.h"
#include "support/x11_keyboard.h"

int main(int argc, char** argv) {
    QTemporaryDir screenDir;
    const QString screenFile = screenDir.filePath("screen.json");
    {
        QFile file(screenFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // Offscreen, unless a test run asks for the X11 display it started (tests/on_x11.sh).
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).toLocal8Bit());
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    // The program's application: an error that escapes an event handler is reported through the error
    // reporter (a test meets it as an unexpected message dialog) instead of ending the test program.
    strovel::Application app(argc, argv);
    QApplication::setApplicationName("Strovel");
    strovel::InstallUnhandledErrorReporter();
    strovel::test::NoKeyRepeat();
    strovel::test::AccessibleReader::StartFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

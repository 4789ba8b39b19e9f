// Entry point of every test program: an offscreen Qt application in the C locale.
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    // The program's application: an error that escapes an event handler is reported through the error
    // reporter (a test meets it as an unexpected message dialog) instead of ending the test program.
    strovel::Application app(argc, argv);
    QApplication::setApplicationName("Strovel");
    strovel::InstallUnhandledErrorReporter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>
#include <QDir>
#include <cstdio>

#include "platform/paths.h"
#include "strovel_version.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Strovel");
    QApplication::setApplicationVersion(STROVEL_VERSION_TEXT);

    const QString programFolder = strovel::ProgramFolder();
    const QString dataFolder = strovel::AppDataBaseFolder();
    std::fprintf(stderr,
                 "Strovel %s\nProgram folder: %s\nApplication-data folder: %s\n"
                 "The program is not yet assembled: its main window is still being built.\n",
                 STROVEL_VERSION_TEXT, qPrintable(QDir::toNativeSeparators(programFolder)),
                 qPrintable(QDir::toNativeSeparators(dataFolder)));
    return 0;
}

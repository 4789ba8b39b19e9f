/*
 * Points three environment variables at fresh folders under one temporary directory and puts the
 * old values back on destruction. The variables belong to the whole process, so nested objects
 * have to be destroyed in reverse order.
 */
#include "support/temp_folders.h"

#include <QDir>

namespace strovel::test {

// The old values are read in the initializer list, before the body overwrites them.
TempFolders::TempFolders()
    : oldProgram_(qgetenv("STROVEL_PROGRAM_DIR")), oldData_(qgetenv("XDG_DATA_HOME")),
      oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    QDir root(dir_.path());
    root.mkpath("program");
    root.mkpath("data");
    root.mkpath("config");
    qputenv("STROVEL_PROGRAM_DIR", programFolder().toUtf8());
    qputenv("XDG_DATA_HOME", dataFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
}

// qgetenv gives an empty array for an unset variable, so an empty value is restored as unset.
static void Restore(const char* name, const QByteArray& value) {
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

TempFolders::~TempFolders() {
    Restore("STROVEL_PROGRAM_DIR", oldProgram_);
    Restore("XDG_DATA_HOME", oldData_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
}

QString TempFolders::programFolder() const { return dir_.filePath("program"); }
QString TempFolders::dataFolder() const { return dir_.filePath("data"); }
QString TempFolders::configFolder() const { return dir_.filePath("config"); }
QString TempFolders::programFile(const QString& name) const { return QDir(programFolder()).filePath(name); }

QString TestDataPath(const QString& name) { return QDir(STROVEL_TEST_DATA_DIR).filePath(name); }

} // namespace strovel::test

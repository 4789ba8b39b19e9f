#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace strovel::test {

// Gives a test its own program folder (STROVEL_PROGRAM_DIR) and its own application-data
// and configuration folders (XDG_DATA_HOME, XDG_CONFIG_HOME), removed when the test ends.
class TempFolders {
public:
    TempFolders();
    ~TempFolders();
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    QString root() const { return dir_.path(); }
    QString programFolder() const;
    QString dataFolder() const;
    QString configFolder() const;
    // A path inside the program folder.
    QString programFile(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray oldProgram_, oldData_, oldConfig_;
};

// A GoogleTest fixture holding TempFolders for each test.
class FolderTest : public ::testing::Test {
protected:
    TempFolders folders;
};

// Path of a file under tests/data.
QString TestDataPath(const QString& name);

} // namespace strovel::test

#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "foundation/logging.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"

namespace strovel::test {

// A test with its own folders and a fresh program log in its data folder at level 10.
class LogTest : public FolderTest {
protected:
    LogTest() {
        logPath = QDir(folders.dataFolder()).filePath("Strovel.log");
        gsLogFile.clear();
        InitLogFile(logPath);
        SetLogLevel(giLOG_INFO);
    }
    ~LogTest() override {
        gsLogFile.clear();
        SetLogLevel(0);
    }

    // The bodies of the log's lines (after the time and its print zone), checking the layout
    // of each line on the way.
    QStringList logBodies() const {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString all = QString::fromUtf8(file.readAll());
        QStringList bodies;
        static const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d {6}(.*)$"));
        for (const QString& text : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const auto match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            bodies << match.captured(1);
        }
        EXPECT_TRUE(all.isEmpty() || all.endsWith(QStringLiteral("\r\n")));
        return bodies;
    }

    QString logPath;
};

} // namespace strovel::test

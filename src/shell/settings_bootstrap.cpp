/*
 * Supplies the settings needed before normal settings can be read: the starting log level, fresh
 * INI files and usable folder paths. The level text has to be chosen before CreateProgramIni runs,
 * because its source depends on whether the program INI exists and its number is stored in the new
 * file. For a new INI, the headers are written as plain text first and the default keys are then
 * added with WriteIni.
 */
#include "shell/settings_bootstrap.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// Writes a new file of section headers, each followed by two empty lines, and "[End]" last.
void WriteHeaders(const QString& path, std::initializer_list<const char*> sections) {
    // Truncate discards whatever the file holds, so the callers check that the path is free and
    // add keys only afterwards.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw StrovelError(75, QStringLiteral("Path/File access error: ") + path);
    QTextStream out(&file);
    for (const char* section : sections)
        out << '[' << section << "]\n\n\n";
    out << "[End]\n";
    // The stream buffers its text, so a full disk, for example, may show up only at the flush. The
    // error test has to come after it.
    out.flush();
    if (file.error() != QFile::NoError) throw StrovelError(75, QStringLiteral("Path/File access error: ") + path);
}

} // namespace

QString StartLogLevelText(bool programIniExists, const QString& commandLine) {
    if (programIniExists)
        return ReadIni(QStringLiteral("General"), QStringLiteral("LogLevel"), QStringLiteral("10"), gsIniFile);
    const int at = commandLine.indexOf(QLatin1String("LogLevel="), 0, Qt::CaseInsensitive);
    // 9 is the length of "LogLevel=". "LogLevel=10" gives "10" and "LogLevel=5 DevMode" gives "5
    // ", whose blank does no harm once the text is read as a number; digits after the second are
    // ignored.
    if (at >= 0) return commandLine.mid(at + 9, 2);
    return QStringLiteral(" 10");
}

void CreateProgramIni(const QString& path, int logLevel) {
    if (QFileInfo::exists(path)) return;
    LogInfo(QStringLiteral("Main"), QStringLiteral("Main"),
            QFileInfo(path).fileName() +
                QStringLiteral(" does not exist - create it by writing in the section headers"));
    WriteHeaders(path, {"General", "Communications", "Directories", "EncoderOffline", "GlimmercastOffline", "Remote"});
    const QString general = QStringLiteral("General");
    const QString comms = QStringLiteral("Communications");
    WriteIni(general, QStringLiteral("LogLevel"), QString::number(logLevel), path);
    const std::pair<const char*, const char*> keys[] = {
        {"ACK Timeout", "300"},           {"Retry Max", "2"},
        {"Net Announce Timeout", "2000"}, {"Device Lock Retry Max", "5"},
        {"Net Device Retry Time", "500"}, {"FlushDebugBuffer", "True"},
        {"ViewDebugFile", "True"},        {"HideDebugDLO", "False"},
    };
    // These defaults go into [Communications], while the log level above goes into [General].
    for (const auto& [key, value] : keys)
        WriteIni(comms, QLatin1String(key), QLatin1String(value), path);
}

void CreateUserIni(const QString& path) {
    if (QFileInfo::exists(path)) return;
    LogInfo(QStringLiteral("Main"), QStringLiteral("Main"),
            path + QStringLiteral(" does not exist - create it by writing in the section headers"));
    WriteHeaders(path, {"General", "DisplayOptions", "Recent Projects", "Reports", "Export", "Clean List", "Desktop"});
    for (const char* key : {"ShowChangeDeviceWarnings", "ShowAbortCaptureWarnings", "ShowLocalControlWarnings"})
        WriteIni(QStringLiteral("General"), QLatin1String(key), QStringLiteral("True"), path);
}

QString NormaliseFolderSetting(const QString& value, const QString& programFolder) {
    QString folder = vb::Trim(value);
    // Returned early, as the last step would otherwise turn an empty setting into "/", the root
    // folder.
    if (folder.isEmpty()) return folder;
    // mid(1) drops only the dot and keeps the separator, so programFolder has to come without one
    // at its end. With "/opt/app", the value ".\Data" becomes "/opt/app\Data", and the lines below
    // make it "/opt/app/Data/".
    if (folder.startsWith(QLatin1String(".\\")) || folder.startsWith(QLatin1String("./")))
        folder = programFolder + folder.mid(1);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

} // namespace strovel

/*
 * Writes the program log line by line, filtered by level, and moves an older log aside at the
 * start. The named functions such as LogError pass their level and letter to WriteLog, which
 * swallows whatever Write raises. Write checks the level, puts the time in front of the body from
 * LogLineBody and appends to the file. All of them share giLogLevel and gsLogFile, so InitLogFile
 * has to run before a line can reach the disk.
 */
#include "foundation/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// Print zones of the original's file output are 14 characters wide.
constexpr int kPrintZone = 14;

// Fills up to the next multiple of 14: "9:05:07 AM" has 10 characters and gets 4 spaces. A text of
// exactly 14 gets 14 more, so at least one space always follows.
QString PadToZone(const QString& text) {
    return text + QString(kPrintZone - int(text.size() % kPrintZone), QLatin1Char(' '));
}

void Write(int16_t level, const QString& letter, const QString& module, const QString& procedure,
           const QString& text) {
    // A line of level 10 is dropped while the current level is 5. A negative current level drops
    // even messages, whose level is 0.
    if (level > giLogLevel || gsLogFile.isEmpty())
        return;
    const QString line = PadToZone(vb::Format(QTime::currentTime(), QStringLiteral("Long Time"))) +
                         LogLineBody(level, letter, module, procedure, text) + QStringLiteral("\r\n");
    // The file is opened for each line and closed when it goes out of scope; opening it also
    // creates a missing log.
    QFile file(gsLogFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8());
}

} // namespace

void SetLogLevel(int16_t level) { giLogLevel = level; }
int16_t GetLogLevel() { return giLogLevel; }

void InitLogFile(const QString& path) {
    gsLogFile = vb::Trim(path);
    // An empty path ends here as well, and Write then drops the lines.
    if (!QFileInfo::exists(gsLogFile))
        return;
    // Backup name: the base name up to its first "." then "_bak." and the extension.
    const QFileInfo info(gsLogFile);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    // "Strovel.log" becomes "Strovel_bak.log", and "a.b.log" becomes "a_bak.log", since the base
    // ends at the first dot but the suffix starts after the last.
    const QString backup = info.dir().filePath(base + QStringLiteral("_bak.") + info.suffix());
    // QFile::copy does not overwrite, so an older backup has to go first.
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        throw StrovelError(75, "Path/File access error", "Strovel");
    if (!QFile::copy(gsLogFile, backup))
        throw StrovelError(75, "Path/File access error", "Strovel");
    // Removed only after the copy has succeeded, so a failed copy leaves the log in place.
    if (!QFile::remove(gsLogFile))
        throw StrovelError(75, "Path/File access error", "Strovel");
}

QString LogLineBody(int16_t level, const QString& letter, const QString& module, const QString& procedure,
                    const QString& text) {
    if (level == giLOG_MESSAGES)
        return letter + QLatin1Char(' ') + text;
    // The current level decides the form, not the level of the line: an error reads "E text" at
    // level 10 but "E module::procedure:text" at level 15.
    if (giLogLevel <= giLOG_INFO)
        return letter + QLatin1Char(' ') + (text.isEmpty() ? vb::Trim(procedure) : text);
    return letter + QLatin1Char(' ') + vb::Trim(module) + QStringLiteral("::") + vb::Trim(procedure) +
           QLatin1Char(':') + text;
}

void WriteLog(int16_t level, const QString& letter, const QString& module, const QString& procedure,
              const QString& text) {
    try {
        Write(level, letter, module, procedure, text);
    } catch (...) {
        // A line that cannot be written is lost; the caller goes on.
    }
}

void LogMessage(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_MESSAGES, QStringLiteral("M"), module, procedure, text);
}
void LogError(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_ERRORS, QStringLiteral("E"), module, procedure, text);
}
void LogWarning(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_WARNINGS, QStringLiteral("W"), module, procedure, text);
}
void LogInfo(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_INFO, QStringLiteral("I"), module, procedure, text);
}
void LogDebug(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_DEBUG, QStringLiteral("D"), module, procedure, text);
}
void LogAll(const QString& module, const QString& procedure, const QString& text) {
    WriteLog(giLOG_ALL, QStringLiteral("X"), module, procedure, text);
}

void LogFormPlace(const LoggedFormPlace& place) {
    if (giLogLevel < giLOG_DEBUG)
        return;
    // Twips divided by twips per pixel: at 15 per pixel, a top of 1500 and a height of 3000 give
    // T:100, B:300 and H:200.
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    auto n = [](double v) { return vb::NumberText(v); };
    const QString text = QStringLiteral("Position: T:") + n(place.top / ty) + QStringLiteral(" L:") +
                         n(place.left / tx) + QStringLiteral(" B:") + n((place.top + place.height) / ty) +
                         QStringLiteral(" R:") + n((place.left + place.width) / tx) + QStringLiteral(" H:") +
                         n(place.height / ty) + QStringLiteral(" W:") + n(place.width / tx) + QStringLiteral(" P:") +
                         QString::number(place.extra);
    LogDebug(place.name, QStringLiteral("Form_Activate"), text);
}

} // namespace strovel

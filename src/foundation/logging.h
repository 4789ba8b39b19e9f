#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// The program log: one text file, appended to line by line, with levels and the line layout
// below. Module name of this code in its own lines: "modLogging".

inline constexpr int16_t giLOG_MESSAGES = 0;
inline constexpr int16_t giLOG_ERRORS = 1;
inline constexpr int16_t giLOG_WARNINGS = 5;
inline constexpr int16_t giLOG_INFO = 10;
inline constexpr int16_t giLOG_DEBUG = 15;
inline constexpr int16_t giLOG_ALL = 20;

// The current level: 0 until the start-up sets it; any value is accepted.
inline int16_t giLogLevel = 0;
// The log file in use; empty until InitLogFile, and lines written before are lost.
inline QString gsLogFile;
// The start-up's path of the log (the data folder and "Strovel.log"); the Debug Logging window
// opens it in the text editor.
inline QString gsLogFilePath;

void SetLogLevel(int16_t level);
int16_t GetLogLevel();

// Sets the log path (trimmed) and moves an existing log aside to the copy named with "_bak."
// between its base name and extension, replacing an older copy. Raises StrovelError when the
// copy cannot be made; the path is set in any case.
void InitLogFile(const QString& path);

// Writes one line when `level` is at or below the current level. Never fails towards the
// caller: a line that cannot be written is lost.
void WriteLog(int16_t level, const QString& letter, const QString& module, const QString& procedure,
              const QString& text);

// The body of a line (without time and line end) as WriteLog builds it at the current level.
QString LogLineBody(int16_t level, const QString& letter, const QString& module, const QString& procedure,
                    const QString& text);

void LogMessage(const QString& module, const QString& procedure, const QString& text);
void LogError(const QString& module, const QString& procedure, const QString& text);
void LogWarning(const QString& module, const QString& procedure, const QString& text);
void LogInfo(const QString& module, const QString& procedure, const QString& text);
void LogDebug(const QString& module, const QString& procedure, const QString& text);
void LogAll(const QString& module, const QString& procedure, const QString& text);

// A window's place as LogFormPosition reports it: twips, and one further integer property.
struct LoggedFormPlace {
    QString name;
    double top = 0, left = 0, height = 0, width = 0;
    int extra = 0;
};

// At level 15 and above writes a D line "Position: T:… L:… B:… R:… H:… W:… P:…" (pixels) for
// the window; below 15 it does nothing.
void LogFormPlace(const LoggedFormPlace& place);

} // namespace strovel

#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace strovel {

// The communication trace ring: the latest device-traffic lines kept in memory. It exists only
// when the trace switch was on at start-up. After every write the slot at the write position
// holds the end marker; the slots after it, wrapping round, hold the entries oldest first, so
// at most capacity - 1 entries are kept.
inline std::optional<std::vector<QString>> gaDebugLog;
inline int32_t glDebugLogIndex = 0;

inline const QString gsDEBUG_LOG_EOF = QStringLiteral("****** EOF ******");
// The most slots the start-up gives the ring.
inline constexpr int32_t glDEBUG_LOG_MAX = 16384;

// Creates the ring with every slot empty and the write position at 0.
void CreateDebugLog(int32_t capacity);

// Stores the text as the newest entry; lost when no ring exists.
void AddToDebugBuffer(const QString& text);

// Empties every slot and sets the write position to 0 (no end marker).
void FlushDebugLog();

// The time field of a trace entry: seconds since midnight with two decimals and thousands
// grouped ("45,296.17").
QString CommLogTimeField(const QTime& time);

// The whole seconds since midnight an entry carries in its time field, 0 when it has none.
int32_t DebugLogEntryTime(const QString& entry);

// The time reference of the oldest entry that has one, 0 when none has.
int32_t FirstDebugLogTime();

// Entries held (neither empty nor the end marker) and the capacity: "Buffer Status: 37/16384".
QString DebugBufferStatus();

// What a dump writes and how.
struct CommDumpOptions {
    QDateTime now;           // for the header
    QString version;         // major.minor.revision
    bool verbose = true;     // column titles
    bool hideDataLog = false; // leave broadcast-packet entries out
    bool dumpAll = true;     // every entry, else from `startTime` on
    int32_t startTime = 0;   // seconds since midnight
};

// The header, the two rulers and (verbose) the column titles of a dump file, one per element.
std::vector<QString> CommDumpHeader(const CommDumpOptions& options);

// The ring's lines as the dump writes them, oldest first.
std::vector<QString> CommDumpEntries(const CommDumpOptions& options);

// Writes the dump file (each line ended by CR LF); raises StrovelError when it cannot be written.
void WriteCommDump(const QString& path, const CommDumpOptions& options);

} // namespace strovel

namespace strovel {

// The dump window's description of a span of seconds: "Dump all events in the last 90 seconds."
// up to 60, else "… the last 1 minutes and 30 seconds.".
QString DumpSpanText(int seconds);

} // namespace strovel

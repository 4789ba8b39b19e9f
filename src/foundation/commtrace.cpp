/*
 * Keeps the latest trace lines in a ring in memory and turns them into the text of a dump file.
 * Adding a line moves a shared write position; the time search and the dump start one slot after
 * it and wrap round, so they meet the oldest entry first and the write slot last. Without a ring,
 * adding does nothing and a dump holds only its header.
 */
#include "foundation/commtrace.h"

#include <QFile>
#include <QRegularExpression>

#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// Byte positions of a broadcast packet after which the hexadecimal layout leaves a blank.
constexpr int kGroupEnds[] = {5, 7, 12, 16, 25, 30, 34, 41, 44, 48, 52};
constexpr int kPacketBytes = 53;

bool EndsGroup(int position) {
    for (int end : kGroupEnds)
        if (end == position)
            return true;
    return false;
}

} // namespace

// A negative capacity becomes 0, since converting it to size_t would ask for a huge vector. A
// second call replaces the ring and drops its entries.
void CreateDebugLog(int32_t capacity) {
    gaDebugLog.emplace(size_t(std::max<int32_t>(capacity, 0)));
    glDebugLogIndex = 0;
}

void AddToDebugBuffer(const QString& text) {
    if (!gaDebugLog || gaDebugLog->empty())
        return;
    std::vector<QString>& ring = *gaDebugLog;
    // The text overwrites the end marker, which then moves to the next slot and drops the oldest
    // entry there. With four slots, A, B and C leave "A B C EOF" and position 3; D goes into slot
    // 3, the position wraps to 0 and the slots hold "EOF B C D".
    ring[size_t(glDebugLogIndex)] = text;
    if (++glDebugLogIndex >= int32_t(ring.size()))
        glDebugLogIndex = 0;
    ring[size_t(glDebugLogIndex)] = gsDEBUG_LOG_EOF;
}

void FlushDebugLog() {
    if (gaDebugLog)
        for (QString& slot : *gaDebugLog)
            slot.clear();
    glDebugLogIndex = 0;
}

QString CommLogTimeField(const QTime& time) {
    return vb::Format(time.msecsSinceStartOfDay() / 1000.0, QStringLiteral("Standard"));
}

int32_t DebugLogEntryTime(const QString& entry) {
    const qsizetype first = entry.indexOf(QLatin1Char(' '));
    if (first < 0)
        return 0;
    // Starting no earlier than position 6 leaves room for the shortest field, such as "5.17",
    // after a two-character prefix. In "R 45,296.17 02" the blank is found at 11, and dropping two
    // characters leaves "45,296.17".
    const qsizetype second = entry.indexOf(QLatin1Char(' '), std::max<qsizetype>(first + 1, 6));
    if (second < 0)
        return 0;
    QString field = entry.left(second).mid(2);
    // Val stops at a comma but skips blanks, so the field reads as 45296.17 instead of 45; CLng
    // then rounds it to 45296.
    field.replace(QLatin1Char(','), QLatin1Char(' '));
    if (field.size() < 3 || field.at(field.size() - 3) != QLatin1Char('.'))
        return 0;
    try {
        return vb::CLng(vb::Val(field));
    } catch (const StrovelError&) {
        return 0;
    }
}

int32_t FirstDebugLogTime() {
    if (!gaDebugLog)
        return 0;
    const std::vector<QString>& ring = *gaDebugLog;
    const size_t n = ring.size();
    // An empty ring never enters the loop, so the modulo cannot divide by zero.
    for (size_t k = 1; k <= n; ++k) {
        const int32_t time = DebugLogEntryTime(ring[(size_t(glDebugLogIndex) + k) % n]);
        if (time != 0)
            return time;
    }
    return 0;
}

QString DebugBufferStatus() {
    int held = 0;
    const size_t n = gaDebugLog ? gaDebugLog->size() : 0;
    for (size_t i = 0; i < n; ++i) {
        const QString slot = vb::Trim((*gaDebugLog)[i]);
        if (!slot.isEmpty() && slot != gsDEBUG_LOG_EOF)
            ++held;
    }
    return QStringLiteral("Buffer Status: %1/%2").arg(held).arg(n);
}

std::vector<QString> CommDumpHeader(const CommDumpOptions& options) {
    std::vector<QString> lines;
    lines.push_back(QStringLiteral("Comm dump at ") + vb::Format(options.now.time(), QStringLiteral("Long Time")) +
                    QStringLiteral(" on ") + vb::Format(options.now.date(), QStringLiteral("Short Date")) +
                    QStringLiteral(" by Tessan Strovel ") + options.version);
    QString tens, units;
    // Each byte takes two columns, plus one after a group end. Byte 10 shows 1 above 0.
    for (int p = 1; p <= kPacketBytes; ++p) {
        tens += p % 10 == 0 ? QStringLiteral(" ") + QString::number(p / 10) : QStringLiteral("  ");
        units += QStringLiteral(" ") + QString::number(p % 10);
        if (EndsGroup(p)) {
            tens += QLatin1Char(' ');
            units += QLatin1Char(' ');
        }
    }
    lines.push_back(tens);
    lines.push_back(units);
    if (options.verbose) {
        // A title and its blanks fill the width of its group: "Header" has 6 + 5 = 11 columns, as
        // bytes 1 to 5 take 5 * 2 + 1. Changing the group ends means changing these counts too.
        static const std::pair<const char*, int> titles[] = {
            {"Header", 5}, {"DLO", 2},    {"VTR TC", 5}, {"VTR UB", 3}, {"KeyKode", 12},  {"ATR TC", 5},
            {"ATR UB", 3}, {"Ink", 12},   {"ABS FR", 1}, {"Status", 3}, {"LED/STS", 2},   {"CKSUM", 0}};
        QString line;
        for (const auto& [title, blanks] : titles)
            line += QLatin1String(title) + QString(blanks, QLatin1Char(' '));
        lines.push_back(line);
    }
    return lines;
}

std::vector<QString> CommDumpEntries(const CommDumpOptions& options) {
    std::vector<QString> lines;
    if (!gaDebugLog)
        return lines;
    // Broadcast packets show "02", six characters and "BB" in their hexadecimal line.
    static const QRegularExpression dataLog(QStringLiteral("02.{6}BB"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const std::vector<QString>& ring = *gaDebugLog;
    const size_t n = ring.size();
    bool dumping = options.dumpAll;
    for (size_t k = 1; k <= n; ++k) {
        const QString& entry = ring[(size_t(glDebugLogIndex) + k) % n];
        if (!dumping) {
            const int32_t time = DebugLogEntryTime(entry);
            // Once switched on, dumping stays on, so later entries without a time, or with a
            // smaller one after midnight, are still written.
            dumping = time != 0 && time >= options.startTime;
        }
        if (!dumping || vb::Trim(entry).isEmpty())
            continue;
        if (options.hideDataLog && entry.contains(dataLog))
            continue;
        lines.push_back(entry);
    }
    return lines;
}

void WriteCommDump(const QString& path, const CommDumpOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw StrovelError(75, QStringLiteral("Path/File access error"), QStringLiteral("Strovel"));
    QByteArray bytes;
    for (const auto& part : {CommDumpHeader(options), CommDumpEntries(options)})
        for (const QString& line : part)
            bytes += ToCodePage(line) + "\r\n";
    // The flush brings out write errors that buffering would otherwise hold back.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw StrovelError(61, QStringLiteral("Disk full"), QStringLiteral("Strovel"));
}

} // namespace strovel

namespace strovel {

// Exactly 60 stays in seconds, while 120 gives "2 minutes and 0 seconds".
QString DumpSpanText(int seconds) {
    if (seconds <= 60)
        return QStringLiteral("Dump all events in the last %1 seconds.").arg(seconds);
    return QStringLiteral("Dump all events in the last %1 minutes and %2 seconds.").arg(seconds / 60).arg(seconds % 60);
}

} // namespace strovel

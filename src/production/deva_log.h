#pragma once

// The Deva log: one line per Broadcast Wave file of a folder (name, start time code, user bits,
// sample rate), read from the files' "bext" and "fmt " chunks; the daily-roll import reads it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class QIODevice;

namespace strovel {

// What a BWF file's header gives the log. A value that could not be read stays unset.
struct BwfHeader {
    std::optional<QByteArray> description; // the bext Description, 256 bytes
    std::optional<uint64_t> timeReference; // samples from midnight to the recording's start
    std::optional<uint32_t> sampleRate;    // fmt nSamplesPerSec
    // Why the header could not be read whole ("" when it could).
    QString fault;
};

// Walks the RIFF chunks of the file (id, 32-bit size, data padded to an even length) for "bext"
// and "fmt ", reading only their headers, in whatever order they come.
BwfHeader ReadBwfHeader(QIODevice& file);

// The start time code at 30 frames per second ("01:02:03:15"); "00:00:00:00" for a rate of 0.
QString DevaTimeCode(uint64_t samples, uint32_t rate);

// One line of the log, without its line end: FILENAME, TIMECODE, USER-BITS, RECORD LENGTH and
// RATE separated by tabs; a value that was not read takes its nothing-read form.
QString DevaLogLine(const QString& fileName, const BwfHeader& header);

// The log file's bytes (Windows-1252, CR LF) for its lines: an empty line, the header, the
// lines and "*EOF".
QByteArray DevaLogText(const QStringList& lines);

// The log lines of the "*.bwf" files of a folder (any case), sorted by name; a file whose header
// cannot be read whole is logged with what could be read and goes to `report`, the files without a
// "bext" chunk all in one report that lists them.
QStringList DevaFolderLines(const QString& folder, const std::function<void(const std::exception&)>& report);

// File > New Deva File...: asks for the log and for the folder to log, writes the log and opens
// it in the text editor, the unit's broadcast stopped meanwhile.
void NewDevaFile();

} // namespace strovel

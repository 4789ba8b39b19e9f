#pragma once

// Text files sent to the current unit line by line as acknowledged device messages (Addr 2,
// ID 8, Cmd 0x2C): the custom downconverter filter of a configuration download and the
// parameter, look-up-table and filter files of the upload window share this one sender.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace strovel {

class SerialPort;

// The lines of a text file. A line ends at CR, CR LF or a lone LF (files written on Linux); the
// end is not part of the line; a last line without an end counts; an empty file has no lines.
QList<QByteArray> TextFileLines(const QByteArray& contents);

// Keeps the serial port's input length and send threshold, empties its input and sets them to
// 1 and 0 for a transfer; puts both back when it goes. A null port is left alone.
class SerialTransferSettings {
public:
    explicit SerialTransferSettings(SerialPort* port);
    ~SerialTransferSettings();
    SerialTransferSettings(const SerialTransferSettings&) = delete;
    SerialTransferSettings& operator=(const SerialTransferSettings&) = delete;

private:
    SerialPort* port_;
    int sThreshold_ = 0;
    int inputLen_ = 0;
};

// How a caller sends its file: the names its messages carry in the log and the trace, whether
// the end mark goes out also while the link is down (lines always do), and its hooks.
struct TextFileSend {
    QString lineName;
    QString endName;
    bool forceEnd = true;
    // Asked before each line and before the end mark: true stops the upload without the end mark.
    std::function<bool()> stop;
    // After each line was sent: the line and whether the unit acknowledged it.
    std::function<void(const QByteArray& line, bool acknowledged)> sent;
};

// The longest line one message carries: the line, CR, LF and NUL fill a serial message's data.
inline constexpr int kMaxTextFileLine = 249;
// The number (from 1) of the first line longer than that, or 0 when every line fits.
int FirstLineTooLong(const QList<QByteArray>& lines);

// Sends each line followed by CR, LF and NUL, then the end mark 1A 00, each with its acknowledge
// wait. Returns true when the end mark was sent. A line that cannot be framed raises.
bool SendTextFileLines(const QList<QByteArray>& lines, const TextFileSend& how);

} // namespace strovel

/*
 * Splits a file into lines and sends them one by one through SendMessageWaitforACK, closing with
 * an end mark. SendTextFileLines does not check lengths itself, so FirstLineTooLong is the way to
 * find an oversized line before anything goes out.
 */
#include "devicelink/text_file_sender.h"

#include "devicelink/framing.h"
#include "devicelink/send_engine.h"
#include "platform/serial.h"

// 249 plus CR, LF and NUL; changing either limit alone stops the build.
static_assert(strovel::kMaxTextFileLine + 3 == strovel::kMaxSerialData);

namespace strovel {

QList<QByteArray> TextFileLines(const QByteArray& contents) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c != '\r' && c != '\n') continue;
        // Empty lines are kept: "a\r\n\nb" gives "a", "" and "b".
        lines << contents.mid(start, i - start);
        if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < contents.size()) lines << contents.mid(start);
    return lines;
}

SerialTransferSettings::SerialTransferSettings(SerialPort* port) : port_(port) {
    if (!port_) return;
    sThreshold_ = port_->sThreshold();
    inputLen_ = port_->inputLen();
    port_->clearInput();
    port_->setInputLen(1);
    port_->setSThreshold(0);
}

SerialTransferSettings::~SerialTransferSettings() {
    if (!port_) return;
    port_->setSThreshold(sThreshold_);
    port_->setInputLen(inputLen_);
}

int FirstLineTooLong(const QList<QByteArray>& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxTextFileLine) return int(i + 1);
    return 0;
}

bool SendTextFileLines(const QList<QByteArray>& lines, const TextFileSend& how) {
    for (const QByteArray& line : lines) {
        if (how.stop && how.stop()) return false;
        // An unacknowledged line does not stop the upload; the result goes to the sent hook. The
        // explicit length 3 keeps the NUL.
        const bool acknowledged =
            SendMessageWaitforACK(BuildMessage(2, 8, 0x2C, line + QByteArray("\r\n\0", 3)), how.lineName, true);
        if (how.sent) how.sent(line, acknowledged);
    }
    if (how.stop && how.stop()) return false;
    SendMessageWaitforACK(BuildMessage(2, 8, 0x2C, QByteArray("\x1A\0", 2)), how.endName, how.forceEnd);
    // True even if the end mark was not acknowledged.
    return true;
}

} // namespace strovel

/*
 * Turns the time of day and raw bytes into the text of trace lines, with HexByte as the step both
 * byte formatters repeat for each byte.
 */
#include "devicelink/trace_text.h"

#include "platform/vb.h"

#include <QTime>

namespace strovel {

QString TraceTime() {
    return vb::Format(QTime::currentTime().msecsSinceStartOfDay() / 1000.0, QStringLiteral("Standard"));
}

QString HexByte(uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString HexSpaced(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i) text += QLatin1Char(' ');
        text += HexByte(static_cast<uint8_t>(bytes[i]));
    }
    return text;
}

QString HexTraceLine(const QString& markAndTime, const QByteArray& bytes) {
    const int n = static_cast<int>(bytes.size());
    // Byte j goes to index 3j + 9, so two bytes land at 12 and 15 whatever the mark's length; the
    // surplus blanks are cut below.
    QString line = markAndTime + QString(3 * n + 9, QLatin1Char(' '));
    for (int j = 1; j <= n; ++j)
        line.replace(3 * j + 9, 2, HexByte(static_cast<uint8_t>(bytes[j - 1])));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace strovel

/*
 * Builds trace lines and appends them to the trace file of the calling thread. The helpers for
 * each severity fix a level and a letter and hand over to WriteTraceLine, which compares the level
 * with the threshold before it builds any text.
 */
#include "remote/trace_log.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace strovel::remote {

namespace {

struct TraceSettings {
    qint16 level = 0;
    QString file;
};

TraceSettings& Settings() {
    // Each thread has its own copy, starting at level 0 with no file, so no lock is needed, but a
    // thread that sets nothing also writes nothing.
    thread_local TraceSettings settings;
    return settings;
}

// The time of day in the system's long time format, without a time-zone part.
QString TimeText() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // QTime carries no zone, so the "t" and the blanks before it go: "HH:mm:ss t" becomes
    // "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

constexpr int kPrintZone = 14;

} // namespace

void SetTraceLevel(qint16 level) { Settings().level = level; }
void SetTraceFile(const QString& file) { Settings().file = file.trimmed(); }
qint16 TraceLevel() { return Settings().level; }
QString TraceFile() { return Settings().file; }

void WriteTraceLine(qint16 level, const QString& letter, const QString& module, const QString& procedure,
                    const QString& text) {
    const TraceSettings& settings = Settings();
    if (level > settings.level || settings.file.isEmpty())
        return;
    QString line = TimeText();
    // Pads to the next multiple of 14 and leaves at least one blank: 8 characters grow to 14, and
    // exactly 14 grow to 28.
    line = line.leftJustified((line.size() / kPrintZone + 1) * kPrintZone, QLatin1Char(' '));
    line += letter + QLatin1Char(' ');
    // This depends on the threshold, not on the line's own level: at TraceDebug even an error line
    // names its module and procedure.
    if (settings.level > 10)
        line += module.trimmed() + QStringLiteral("::") + procedure.trimmed() + QLatin1Char(':');
    line += text + QStringLiteral("\r\n");
    QFile file(settings.file);
    // The file is opened for each line and closed when the object goes out of scope. If it can't
    // be opened, the line is dropped without notice.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8());
}

void WriteErrorLine(const QString& module, const QString& procedure, const QString& text) {
    WriteTraceLine(TraceError, QStringLiteral("E"), module, procedure, text);
}
void WriteWarningLine(const QString& module, const QString& procedure, const QString& text) {
    WriteTraceLine(TraceWarning, QStringLiteral("W"), module, procedure, text);
}
void WriteInfoLine(const QString& module, const QString& procedure, const QString& text) {
    WriteTraceLine(TraceInfo, QStringLiteral("I"), module, procedure, text);
}
void WriteDebugLine(const QString& module, const QString& procedure, const QString& text) {
    WriteTraceLine(TraceDebug, QStringLiteral("D"), module, procedure, text);
}
void WriteDumpLine(const QString& module, const QString& procedure, const QString& text) {
    WriteTraceLine(TraceDump, QStringLiteral("X"), module, procedure, text);
}

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.metaType().id();
    // Must come before the string conversion below, which would put a byte array's contents into
    // the trace.
    if (type == QMetaType::QByteArray || type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return QStringLiteral("<Array>");
    if (type == QMetaType::QObjectStar || (value.metaType().flags() & QMetaType::PointerToQObject))
        return QStringLiteral("<Object>");
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("<Other-%1>").arg(type);
}

} // namespace strovel::remote

#include "production/deva_log.h"

#include "devicelink/link_states.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "foundation/texteditor.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shell/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("Main");
const QString kProcedure = QStringLiteral("NewDevaFile");
const QString kNothing = QStringLiteral("00:00:00:00");
constexpr long kErrInputPastEnd = 62;
constexpr long kErrFileAccess = 75;

// Bytes of the bext data up to its TimeReference, and of the fmt data up to its sample rate.
constexpr int kBextRead = 346;
constexpr int kFmtRead = 8;

bool ReadExactly(QIODevice& file, qint64 at, qint64 count, QByteArray& into) {
    if (!file.seek(at)) return false;
    into = file.read(count);
    return into.size() == count;
}

// A folder as the INI keeps it: trimmed, with its trailing slash.
QString WithSlash(QString folder) {
    folder = folder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// A text as one column of the log: a control character is a blank, since a tab or a line end would
// break the line, and a run of blanks is one, since the import reads two blanks as a column's end.
QString LogColumn(QString text) {
    for (QChar& ch : text) {
        if (ch.unicode() < u' ' || ch.unicode() == 0x7F) ch = u' ';
    }
    static const QRegularExpression kBlanks(QStringLiteral(" {2,}"));
    return text.replace(kBlanks, QStringLiteral(" "));
}

void Report(const std::exception& error) {
    ReportError(QStringLiteral("Error creating new deva file."), QString(), kModule, kProcedure, error);
}

} // namespace

BwfHeader ReadBwfHeader(QIODevice& file) {
    BwfHeader header;
    QByteArray head;
    if (!ReadExactly(file, 0, 12, head) || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        header.fault = QStringLiteral("Not a RIFF WAVE file");
        return header;
    }
    const qint64 size = file.size();
    qint64 at = 12;
    QByteArray chunk;
    while ((!header.description || !header.sampleRate) && at + 8 <= size) {
        if (!ReadExactly(file, at, 8, chunk)) break;
        const QByteArray id = chunk.left(4);
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 data = at + 8;
        QByteArray body;
        if (id == "bext" && !header.description) {
            if (!ReadExactly(file, data, kBextRead, body)) break;
            header.description = body.left(256);
            header.timeReference = qFromLittleEndian<quint64>(body.constData() + 338);
        } else if (id == "fmt " && !header.sampleRate) {
            if (!ReadExactly(file, data, kFmtRead, body)) break;
            header.sampleRate = qFromLittleEndian<quint32>(body.constData() + 4);
        }
        at = data + length + (length & 1);
    }
    if (!header.description)
        header.fault = QStringLiteral("No complete \"bext\" chunk");
    else if (!header.sampleRate)
        header.fault = QStringLiteral("No complete \"fmt \" chunk");
    return header;
}

QString DevaTimeCode(uint64_t samples, uint32_t rate) {
    if (rate == 0) return kNothing;
    const uint64_t r = rate;
    const uint64_t hours = samples / (3600 * r);
    samples -= hours * 3600 * r;
    const uint64_t minutes = samples / (60 * r);
    samples -= minutes * 60 * r;
    const uint64_t seconds = samples / r;
    samples -= seconds * r;
    const uint64_t frames = 30 * samples / r;
    auto two = [](uint64_t n) { return QString::number(n % 100).rightJustified(2, u'0'); };
    return two(hours) + u':' + two(minutes) + u':' + two(seconds) + u':' + two(frames);
}

QString DevaLogLine(const QString& fileName, const BwfHeader& header) {
    const qsizetype ext = fileName.indexOf(QLatin1String(".BWF"), 0, Qt::CaseInsensitive);
    const QString name = LogColumn(ext < 0 ? fileName : fileName.left(ext));
    QString timeCode = kNothing;
    QString userBits = kNothing;
    QString rate = QStringLiteral("00000");
    if (header.sampleRate && *header.sampleRate != 0) {
        rate = QString::number(*header.sampleRate);
        if (header.timeReference) timeCode = DevaTimeCode(*header.timeReference, *header.sampleRate);
    }
    if (header.description) {
        // Characters 9 to 16 of the Description, in pairs, in the log's code page so that they are
        // written back as they came. A NUL (or one missing) is "0"; other control characters go as
        // every log column's do.
        QByteArray bits = header.description->mid(8, 8).leftJustified(8, '\0');
        std::replace(bits.begin(), bits.end(), '\0', '0');
        const QString text = FromCodePage(bits);
        userBits =
            LogColumn(QStringList{text.mid(0, 2), text.mid(2, 2), text.mid(4, 2), text.mid(6, 2)}.join(u':'));
    }
    return QStringList{name, timeCode, userBits, kNothing, rate}.join(u'\t');
}

QByteArray DevaLogText(const QStringList& lines) {
    QStringList all{QString(), QStringLiteral("*FILENAME       TIMECODE        USER-BITS       RECORD LENGTH   RATE")};
    all += lines;
    all << QStringLiteral("*EOF");
    QByteArray text;
    for (const QString& line : all)
        text += ToCodePage(line) + "\r\n";
    return text;
}

QStringList DevaFolderLines(const QString& folder, const std::function<void(const std::exception&)>& report) {
    QStringList lines;
    QStringList withoutBext;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.bwf")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        QFile file(dir.filePath(name));
        BwfHeader header;
        if (!file.open(QIODevice::ReadOnly))
            header.fault = file.errorString();
        else
            header = ReadBwfHeader(file);
        if (file.isOpen() && !header.description)
            withoutBext << name;
        else if (!header.fault.isEmpty())
            report(StrovelError(file.isOpen() ? kErrInputPastEnd : kErrFileAccess, header.fault, name));
        lines << DevaLogLine(name, header);
    }
    // Plain WAV files of a folder are told in one report that lists them; a long list gives its first
    // names and the count of the rest, so that the box fits the screen.
    if (!withoutBext.isEmpty()) {
        constexpr qsizetype kListed = 20;
        QStringList listed = withoutBext.mid(0, kListed);
        if (withoutBext.size() > kListed) listed << QStringLiteral("and %1 more").arg(withoutBext.size() - kListed);
        report(StrovelError(kErrInputPastEnd,
                            QStringLiteral("No complete \"bext\" chunk in %1 of the files:\n").arg(withoutBext.size()) +
                                listed.join(u'\n'),
                            folder));
    }
    return lines;
}

void NewDevaFile() {
    LogInfo(kModule, kProcedure, QString());
    SendSelect();
    // Every way out starts the unit's broadcast again.
    const auto restart = qScopeGuard([] { SendBroadcasting(); });
    const QString section = QStringLiteral("Directories");
    const QString importDir = WithSlash(
        ReadIni(section, QStringLiteral("ImportDir"), ProgramFolder() + QStringLiteral("/Projects/"), gsIniFile));
    const QString logPath = InputFilename(importDir, QString(), QStringLiteral("Output Deva Log"),
                                          QStringLiteral("Deva Log File (*.txt)|*.txt|All Files (*.*)|*.*"), true);
    if (logPath.isEmpty() || logPath == importDir) return;
    WriteIni(section, QStringLiteral("ImportDir"), FolderOfPath(logPath), gsIniFile);
    const QString devaDir =
        WithSlash(ReadIni(section, QStringLiteral("DevaDir"), QDir::homePath() + QLatin1Char('/'), gsIniFile));
    // The folder itself is chosen, so that one without BWF files can be logged too.
    const QString chosen = Prompts().folderDialog(QStringLiteral("Select the folder of the Deva DVD audio files"), devaDir);
    if (chosen.trimmed().isEmpty()) return;
    const QString folder = WithSlash(chosen);
    WriteIni(section, QStringLiteral("DevaDir"), folder, gsIniFile);

    const QStringList lines = DevaFolderLines(folder, Report);
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Report(StrovelError(kErrFileAccess, log.errorString(), logPath));
        return;
    }
    const QByteArray text = DevaLogText(lines);
    if (log.write(text) != text.size() || !log.flush()) {
        Report(StrovelError(kErrFileAccess, log.errorString(), logPath));
        return;
    }
    log.close();
    if (!OpenInTextEditor(logPath))
        Report(StrovelError(kErrFileAccess, QStringLiteral("The text editor could not be started"), logPath));
}

} // namespace strovel

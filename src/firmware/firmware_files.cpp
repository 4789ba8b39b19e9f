/*
 * Maps a unit's hardware ID to the names, masks and folders the upload window offers, finds a
 * matching image on disk, and reads and checks images. For display, GetFileVersion reads a file,
 * takes the version text from the head of a BIN or the tail of a HEX, and reports errors itself.
 * Before sending, the two completeness checks take bytes already read and answer yes or no.
 * ReadFirmwareFile throws on failure, so a caller must catch StrovelError.
 */
#include "firmware/firmware_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "devicelink/text_file_sender.h"
#include "firmware/xmodem.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace strovel {

namespace {

// Starts with the separator because it is appended to a "description|mask" pair, which makes two
// pairs in one filter string.
const QString kAllFiles = QStringLiteral("|All files (*.*)|*.*");

// The trailing slash lets callers append a file mask directly, as the upload window does with
// FirmwareFolder() + files.mask.
QString Folder(const QString& name) {
    return QDir(ProgramFolder()).filePath(name) + QLatin1Char('/');
}

// Files of the folder whose names match the pattern without regard to case, in name order.
QStringList Matching(const QString& folder, const QString& pattern) {
    // QDir's name filters ignore case unless QDir::CaseSensitive is given; the IgnoreCase flag
    // below affects only the sorting. A missing folder gives an empty list.
    QDir dir(folder);
    return dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

QString FirmwareFolder() {
    return Folder(QStringLiteral("FIRMWARE"));
}

QString FirmwareFiles::filter() const {
    return description + QLatin1Char('|') + mask + kAllFiles;
}

QString TextFiles::filter() const {
    return description + QLatin1Char('|') + mask + kAllFiles;
}

// The option flag matters only for 0x4100, where it selects another stem and mask. IDs that share
// a case share one image file.
FirmwareFiles FirmwareFilesOf(int hardwareId, bool rdxOption) {
    auto bin = [](const char* caption, const char* stem, const char* description, const char* mask) {
        return FirmwareFiles{QLatin1String(caption), QLatin1String(stem), QLatin1String(description),
                             QLatin1String(mask), false};
    };
    switch (hardwareId) {
    case 256:
        return bin("Upload RO6120TR Firmware", "EN6120", "RO6120TR Firmware Files", "EN6120*.BIN");
    case 512:
    case 517:
        return bin("Upload ZU6210/RO6250 Firmware", "DE6210", "ZU6210/RO6250 Firmware Files", "DE6210*.BIN");
    case 1024:
        return bin("Upload RA6120TR Firmware", "HS6120", "RA6120TR Firmware Files", "HS6120*.BIN");
    case 1280:
        return bin("Upload DODU6120TR Firmware", "HS6120", "DODU6120TR Firmware Files", "HS6120*.BIN");
    case 2048:
        // With an empty stem FindFirmwareFile returns nothing, so the operator has to browse; the
        // mask still narrows the dialog.
        return bin("", "", "ZO6210 Firmware Files", "DE6210*.BIN");
    case 2560:
        return bin("", "", "ZORA6210 Firmware Files", "DE6210*.BIN");
    // The one model with a HEX image; the hex flag also sets the dialog's default extension.
    case 4096:
        return {QStringLiteral("Upload 7730TR Firmware"), QStringLiteral("QB71C4"),
                QStringLiteral("7730TR 537 Module Firmware Files"), QStringLiteral("QB71C4*.HEX"), true};
    case 8192:
    case 8197:
        return bin("Upload DI6210Z/VU6250Z Firmware", "HQ6210", "DI6210Z/VU6250Z Firmware Files", "HQ6210*.BIN");
    case 0x4100:
        return rdxOption ? bin("Upload ZI6140RDX Firmware", "GX6140", "ZI6140RDX Firmware Files", "GX6140*.BIN")
                         : bin("Upload ZI6140TR Firmware", "LP6140", "ZI6140TR Firmware Files", "LP6140*.BIN");
    case 0x4500:
        return bin("Upload VIRI6140DU Firmware", "HS6140", "VIRI6140DU Firmware Files", "HS6140*.BIN");
    case 0x6800:
        return bin("Upload DERO6250Z Firmware", "HS6250", "DERO6250Z Firmware Files", "HS6250*.BIN");
    default:
        return bin("", "", "Firmware Files", "*.BIN");
    }
}

TextFiles TextFilesOf(int hardwareId) {
    switch (hardwareId) {
    case 8192:
    case 8197:
        return {QStringLiteral("TXT"), QStringLiteral("Downconverter Parameter Files"), QStringLiteral("*.TXT"),
                Folder(QStringLiteral("HDC"))};
    case 0x4100:
    case 0x4500:
        return {QStringLiteral("LT*"), QStringLiteral("Look Up Table Files"), QStringLiteral("*.LT*"),
                Folder(QStringLiteral("LUT"))};
    default:
        return {QStringLiteral("TXT"), QStringLiteral("Text Files"), QStringLiteral("*.TXT"),
                QDir(ProgramFolder()).absolutePath() + QLatin1Char('/')};
    }
}

QString FindFirmwareFile(const QString& folder, const QString& stem, bool hex) {
    if (stem.isEmpty()) return QString();
    const QString extension = hex ? QStringLiteral(".HEX") : QStringLiteral(".BIN");
    const QStringList exact = Matching(folder, stem + extension);
    if (!exact.isEmpty()) return QDir(folder).filePath(exact.first());
    const QStringList found = Matching(folder, stem + QLatin1Char('*') + extension);
    // Several HEX candidates give no result, which leaves the choice to the operator.
    if (hex) return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.last());
}

std::optional<QString> BinVersionText(const QByteArray& header) {
    if (header.size() < 128) return std::nullopt;
    QByteArray bytes = header.left(128);
    // One blank replaces one NUL, and Latin-1 gives one character per byte, so the offsets below
    // still count bytes while trimmed() can drop the padding.
    bytes.replace('\0', ' ');
    const QString text = QString::fromLatin1(bytes);
    const qsizetype intel = text.indexOf(QLatin1String("Intel"));
    const qsizetype build = text.indexOf(QLatin1String("build"));
    if (intel < 0 || build < 0) return std::nullopt;
    // The fields sit at fixed distances from the "b" of "build". With "build" at 40, they are
    // characters 40-49, 55-60 and 71-74. Near the end of the header mid() returns a shorter or
    // empty piece instead of failing.
    return text.left(intel).trimmed() + QLatin1Char(' ') + text.mid(build, 10).trimmed() + QLatin1Char(' ') +
           text.mid(build + 15, 6).trimmed() + QStringLiteral(", ") + text.mid(build + 31, 4).trimmed();
}

std::optional<QString> HexVersionText(const QByteArray& tail) {
    // In a HEX record's address and type fields these six digits are address FFE0 and type 00, so
    // the 64 digits that follow are 32 data bytes.
    const qsizetype at = tail.indexOf("FFE000");
    if (at < 0) return std::nullopt;
    const QByteArray digits = tail.mid(at + 6, 64);
    QString text;
    // Each pair of digits becomes one character, for example "41" becomes "A", so the positions
    // used below are byte offsets into the record's data.
    for (qsizetype i = 0; i < 64; i += 2)
        text += QChar(char16_t(uint8_t(HexToInt(QString::fromLatin1(digits.mid(i, 2))))));
    return text.mid(0, 6).trimmed() + QLatin1Char('.') + text.mid(8, 1).trimmed() + QStringLiteral(" Version: ") +
           text.mid(16, 6).trimmed() + QLatin1Char(' ') + text.mid(22, 1).trimmed() + QLatin1Char(' ') +
           text.mid(23, 6).trimmed();
}

QByteArray ReadFirmwareFile(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.exists())
        throw StrovelError(53, QStringLiteral("File not found"), QStringLiteral("Strovel"));
    if (!file.open(QIODevice::ReadOnly))
        throw StrovelError(75, QStringLiteral("Path/File access error"), QStringLiteral("Strovel"));
    const QByteArray contents = file.readAll();
    // readAll() has no error result of its own: a failed read only returns fewer bytes, so the
    // file's error state must be checked or a partial image would pass as whole.
    if (file.error() != QFileDevice::NoError)
        throw StrovelError(57, QStringLiteral("Device I/O error"), QStringLiteral("Strovel"));
    return contents;
}

QString AccessErrorMessage() {
    return QStringLiteral("You do not have read/write access to this file. \r\n\r\nTry copying the file to a "
                          "location with full access and then try uploading again.");
}

// The last three characters decide the type, in either case. An empty path or a folder path ending
// in a slash is therefore answered without touching the disk.
QString GetFileVersion(const QString& path) {
    const QString extension = path.right(3).toUpper();
    if (extension != QLatin1String("BIN") && extension != QLatin1String("HEX"))
        return QStringLiteral("File version not available");
    try {
        const QByteArray bytes = ReadFirmwareFile(path);
        std::optional<QString> version;
        // For a HEX file of 5000 bytes the tail is bytes 3975 to 4998. A HEX file of 1024 bytes or
        // fewer leaves the version unset and ends in the error below.
        if (extension == QLatin1String("BIN"))
            version = BinVersionText(bytes.left(128));
        else if (bytes.size() > 1024)
            version = HexVersionText(bytes.mid(bytes.size() - 1025, 1024));
        // Thrown inside the try so that an unreadable version takes the same reporting path as a
        // failed read.
        if (!version) throw StrovelError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("Strovel"));
        return *version;
    } catch (const StrovelError& e) {
        ReportError(e.number() == 75 ? AccessErrorMessage() : QStringLiteral("Error checking firmware version."),
                    QString(), QStringLiteral("frmFileTrsf"), QStringLiteral("GetFileVersion"), e);
        return QString();
    }
}

QString FirmwareDescription(const QString& path) {
    const QString version = GetFileVersion(path);
    // An empty version stays empty, because the browse handler takes that as the sign to reject
    // the file.
    if (version.isEmpty() || path.right(3).toUpper() != QLatin1String("BIN")) return version;
    return version + QStringLiteral(" (%1 bytes)").arg(QFileInfo(path).size());
}

bool HexImageComplete(const QByteArray& contents) {
    bool end = false;
    for (const QByteArray& line : TextFileLines(contents)) {
        // Lines without a leading colon are skipped wherever they stand, even after the
        // end-of-file record.
        if (!line.startsWith(':')) continue;
        if (end) return false; // a record after the end-of-file record
        if (line.size() < 3 || !IsHexDigit(line[1]) || !IsHexDigit(line[2])) return false;
        const int count = HexToInt(QString::fromLatin1(line.mid(1, 2)));
        // Eleven characters are the colon, two count digits, four address digits, two type digits
        // and two checksum digits. A count of 16 needs 11 + 32 = 43 characters; a longer line is
        // accepted, a shorter one is cut.
        const qsizetype length = 11 + 2 * count;
        if (line.size() < length) return false;
        // Digits are checked before the record goes to CheckHexRecord and before the type is
        // converted.
        for (qsizetype i = 1; i < length; ++i)
            if (!IsHexDigit(line[i])) return false;
        if (CheckHexRecord(line) == 1) return false;
        const int type = HexToInt(QString::fromLatin1(line.mid(7, 2)));
        if (type > 5) return false;
        // Stays true only if the last record has type 1, so an empty file or one cut before its
        // end record fails.
        end = type == 1;
    }
    return end;
}

// Needs at least 128 bytes containing both "Intel" and "build"; the bytes after the header are not
// examined.
bool BinImageComplete(const QByteArray& image) {
    return BinVersionText(image).has_value();
}

} // namespace strovel

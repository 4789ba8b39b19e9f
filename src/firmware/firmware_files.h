#pragma once

// Where the upload window finds its files: the firmware image of each unit model in the program's
// firmware folder, the text files of each model, and the version text of an image.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace strovel {

// The program's firmware folder "FIRMWARE/" (also the home of the network upgrade program).
QString FirmwareFolder();

// What the upload window offers for a unit model's firmware. The stem is empty for a model whose
// window looks for no file; an empty caption leaves the window's caption as it is.
struct FirmwareFiles {
    QString caption;
    QString stem;
    QString description;
    QString mask;
    bool hex = false;

    // The file dialog's filter: the description, the mask and "All files".
    QString filter() const;
};
FirmwareFiles FirmwareFilesOf(int hardwareId, bool rdxOption);

// What it offers for a model's text files, and the folder the dialog starts in.
struct TextFiles {
    QString defaultExt;
    QString description;
    QString mask;
    QString startFolder;

    QString filter() const;
};
TextFiles TextFilesOf(int hardwareId);

// The image for a stem in the folder: the file named exactly as the stem and the extension, else
// for BIN the last file of the listing that matches stem*.BIN, for HEX the one file that matches
// stem*.HEX (none when several match). Names match without regard to case. "" when none.
QString FindFirmwareFile(const QString& folder, const QString& stem, bool hex);

// The version text of a BIN image's first 128 bytes, or of the last 1024 characters of a HEX file
// before its last one; nothing when it cannot be read.
std::optional<QString> BinVersionText(const QByteArray& header);
std::optional<QString> HexVersionText(const QByteArray& tail);

// The whole file; raises error 53 for a missing file (or a folder), 75 when it cannot be opened.
QByteArray ReadFirmwareFile(const QString& path);
// The message for a file that cannot be opened: copy it where it can be read.
QString AccessErrorMessage();

// The version text of a firmware file by its extension: "File version not available" for a file
// that is neither BIN nor HEX, "" after an error (reported).
QString GetFileVersion(const QString& path);

// The version text shown for a firmware file. A BIN image's size in bytes follows its version: its header gives no
// length or checksum to check the image by, so the size is what shows a cut image before it is sent.
QString FirmwareDescription(const QString& path);

// Whether a whole image may go to the unit: a HEX file whose every record is of a defined type (00 to 05), adds up
// at the length its byte count gives, and whose end-of-file record comes last; a BIN file with its header.
bool HexImageComplete(const QByteArray& contents);
bool BinImageComplete(const QByteArray& image);

} // namespace strovel

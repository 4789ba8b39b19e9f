/*
 * Reads the whole filter file into memory, splits it into lines and hands them to the text file
 * sender, with each sent line moving the progress bar one step.
 */
#include "configuration/filter_upload.h"

#include "configuration/config_download.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_host.h"
#include "devicelink/text_file_sender.h"
#include "foundation/errors.h"
#include "platform/error.h"
#include "platform/serial.h"

#include <QFile>

namespace strovel {

namespace {

QByteArray ReadFilterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An open failure is told apart here: a path that does not exist gives error 53, one that
        // exists but cannot be opened gives 75.
        if (!QFile::exists(path)) throw StrovelError(53, "File not found", "Strovel");
        throw StrovelError(75, "Path/File access error", "Strovel");
    }
    const QByteArray contents = file.readAll();
    // readAll returns what it got before a failure, so without this check a truncated filter would
    // be sent.
    if (file.error() != QFileDevice::NoError) throw StrovelError(57, "Device I/O error", "Strovel");
    return contents;
}

} // namespace

void upload_txt(frmConfigDetail& f, const QString& path) {
    // Declared outside the try block, so the port settings outlast the error report and are put
    // back on either way out.
    SerialTransferSettings kept(Host().Comm1());
    try {
        const QByteArray contents = ReadFilterFile(path);
        InitProgress(f, 256, 0, "Sending Custom Filter File ...");
        TextFileSend how;
        how.lineName = kSendHDCParameter.name();
        how.endName = kSendHDCParameterEOF.name();
        // The download never looks at a line's acknowledge; its skip rule stops the sender instead.
        how.sent = [&f](const QByteArray&, bool) { f.IncProgress(QString()); };
        SendTextFileLines(TextFileLines(contents), how);
    } catch (const std::exception& e) {
        ReportError("Error uploading file.", QString(), frmConfigDetail::kName, "upload_txt", e);
    }
}

} // namespace strovel

#include "configuration/filter_upload.h"

#include "configuration/config_download.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/send_engine.h"
#include "foundation/errors.h"
#include "platform/error.h"
#include "platform/serial.h"

#include <QFile>

namespace strovel {

QList<QByteArray> FilterFileLines(const QByteArray& contents) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c != '\r' && c != '\n') continue;
        lines << contents.mid(start, i - start);
        if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < contents.size()) lines << contents.mid(start);
    return lines;
}

namespace {

// The serial port's send threshold and input length for the upload, put back afterwards.
class SerialSettingsKept {
public:
    explicit SerialSettingsKept(SerialPort* port) : port_(port) {
        if (!port_) return;
        sThreshold_ = port_->sThreshold();
        inputLen_ = port_->inputLen();
        port_->clearInput();
        port_->setInputLen(1);
        port_->setSThreshold(0);
    }
    ~SerialSettingsKept() {
        if (!port_) return;
        port_->setSThreshold(sThreshold_);
        port_->setInputLen(inputLen_);
    }
    SerialSettingsKept(const SerialSettingsKept&) = delete;
    SerialSettingsKept& operator=(const SerialSettingsKept&) = delete;

private:
    SerialPort* port_;
    int sThreshold_ = 0;
    int inputLen_ = 0;
};

QByteArray ReadFilterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFile::exists(path)) throw StrovelError(53, "File not found", "Strovel");
        throw StrovelError(75, "Path/File access error", "Strovel");
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) throw StrovelError(57, "Device I/O error", "Strovel");
    return contents;
}

void SendHdc(const QByteArray& data, const QString& name) {
    SendMessageWaitforACK(BuildMessage(2, 8, 0x2C, data), name, true);
}

} // namespace

void upload_txt(frmConfigDetail& f, const QString& path) {
    SerialSettingsKept kept(Host().Comm1());
    try {
        const QByteArray contents = ReadFilterFile(path);
        InitProgress(f, 256, 0, "Sending Custom Filter File ...");
        for (const QByteArray& line : FilterFileLines(contents)) {
            SendHdc(line + QByteArray("\r\n\0", 3), "Send HDC Parameter");
            f.IncProgress(QString());
        }
        SendHdc(QByteArray("\x1A\0", 2), "Send HDC Parameter EOF");
    } catch (const std::exception& e) {
        ReportError("Error uploading file.", QString(), frmConfigDetail::kName, "upload_txt", e);
    }
}

} // namespace strovel

#include "reports/export_file.h"

#include "platform/codepage.h"

namespace strovel {

namespace {
// Buffered bytes are written once they pass this size.
constexpr qsizetype kFlushSize = 256 * 1024;
} // namespace

ExportFile::ExportFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) error_ = file_.errorString();
    buffer_.reserve(kFlushSize + 4096);
}

ExportFile::~ExportFile() { Close(); }

void ExportFile::WriteLine(QStringView line) {
    // Each character becomes its one byte in place (as ToCodePage gives it), then CR LF.
    const qsizetype at = buffer_.size();
    buffer_.resize(at + line.size() + 2);
    char* out = buffer_.data() + at;
    for (QChar c : line)
        *out++ = codepage::EncodeChar(c.unicode());
    *out++ = '\r';
    *out = '\n';
    if (buffer_.size() >= kFlushSize) Flush();
}

void ExportFile::Flush() {
    if (buffer_.isEmpty()) return;
    if (file_.isOpen() && file_.write(buffer_) != buffer_.size() && error_.isEmpty()) error_ = file_.errorString();
    buffer_.clear();
}

bool ExportFile::Close() {
    if (file_.isOpen()) {
        Flush();
        if (!file_.flush() && error_.isEmpty()) error_ = file_.errorString();
        file_.close();
    }
    buffer_.clear();
    return error_.isEmpty();
}

} // namespace strovel

#include "reports/export_file.h"

#include "foundation/textutil.h"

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
    buffer_.append(ToCodePage(line.toString()));
    buffer_.append("\r\n", 2);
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

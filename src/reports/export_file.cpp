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
    // Each character becomes its one byte in place (as ToCodePage gives it), then CR LF. A line of ASCII
    // alone (the usual one) is copied by a plain loop.
    const qsizetype at = buffer_.size();
    const qsizetype n = line.size();
    buffer_.resize(at + n + 2);
    char* out = buffer_.data() + at;
    const char16_t* in = line.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i)
        all |= in[i];
    if (all < 0x80) {
        for (qsizetype i = 0; i < n; ++i)
            out[i] = static_cast<char>(in[i]);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            out[i] = codepage::EncodeChar(in[i]);
    }
    out += n;
    *out++ = '\r';
    *out = '\n';
    if (buffer_.size() >= kFlushSize) Flush();
}

void ExportFile::Flush() {
    if (buffer_.isEmpty()) return;
    if (file_.isOpen() && file_.write(buffer_) != buffer_.size() && error_.isEmpty()) error_ = file_.errorString();
    buffer_.resize(0); // keeps its room for the next block (clear() would free it)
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

#include "production/import_format.h"

#include "foundation/textutil.h"

#include <algorithm>

namespace strovel {

namespace {

constexpr char kTab = 9;
constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kBlank = 32;
constexpr char kQuote = 34;
constexpr char kComma = 44;

bool Printable(char c) {
    return c >= 32 && c <= 126;
}

// The lines of a file, each without its end (CR, CR LF or a lone LF); a last line without an end
// counts when it holds a character.
std::vector<QByteArray> SplitLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != kCr && c != kLf) continue;
        lines.push_back(bytes.mid(start, i - start));
        if (c == kCr && i + 1 < bytes.size() && bytes[i + 1] == kLf) ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.mid(start));
    return lines;
}

// The first line of a file, the one that gives the header: the first that holds a character other
// than a quote, so that blank lines, and lines of quotes alone, before it are passed over. The
// number of lines when there is none.
size_t HeaderLine(const std::vector<QByteArray>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        for (char c : lines[i])
            if (c != kQuote) return i;
    return lines.size();
}

// The first line of a file, its kind decided by the first delimiter met.
class HeaderReader {
public:
    ImportHeader Read(const QByteArray& bytes) {
        const std::vector<QByteArray> lines = SplitLines(bytes);
        if (const size_t first = HeaderLine(lines); first < lines.size())
            for (char c : lines[first])
                Take(c);
        return Finish();
    }

private:
    // One character of the first line.
    void Take(char c) {
        switch (c) {
        case kTab:
            if (kind_ == ImportKind::None) kind_ = ImportKind::Tab;
            if (kind_ == ImportKind::Tab) EndColumn(current_);
            AfterDelimiter(c);
            return;
        case kQuote:
            afterQuote_ = true;
            blanks_ = 0;
            return;
        case kComma:
            if (kind_ == ImportKind::None) kind_ = afterQuote_ ? ImportKind::QuoteComma : ImportKind::Comma;
            if (kind_ == ImportKind::Comma || (kind_ == ImportKind::QuoteComma && afterQuote_))
                EndColumn(current_);
            else if (kind_ == ImportKind::QuoteComma)
                current_ += c;
            AfterDelimiter(c);
            return;
        case kBlank:
            sample_ += c;
            afterQuote_ = false;
            if (kind_ != ImportKind::None && kind_ != ImportKind::Deva) {
                current_ += c;
                return;
            }
            ++blanks_;
            if (blanks_ == 1) {
                current_ += c;
            } else if (blanks_ == 2) {
                // Two blanks in a row make a Deva log; the column they end loses its blanks.
                kind_ = ImportKind::Deva;
                EndColumn(current_.trimmed());
            }
            return;
        default:
            current_ += c;
            sample_ += c;
            afterQuote_ = false;
            blanks_ = 0;
            return;
        }
    }

    void AfterDelimiter(char c) {
        sample_ += c;
        afterQuote_ = false;
        blanks_ = 0;
    }

    void EndColumn(const QByteArray& text) {
        header_ << FromCodePage(text);
        current_.clear();
    }

    ImportHeader Finish() {
        ImportHeader h;
        header_ << FromCodePage(current_);
        h.kind = kind_;
        h.columns = int(header_.size());
        h.header = header_;
        h.sample = FromCodePage(sample_);
        if (kind_ == ImportKind::Deva)
            h.caption = QStringLiteral("This Deva file contains %1 white space delimited columns.").arg(h.columns);
        else
            h.caption = QStringLiteral("This file contains %1 %2  delimited columns.").arg(h.columns).arg(
                ImportKindName(kind_));
        return h;
    }

    ImportKind kind_ = ImportKind::None;
    QByteArray current_;
    QByteArray sample_;
    QStringList header_;
    bool afterQuote_ = false;
    int blanks_ = 0;
};

// The header skip: the header line and the lines before it.
size_t FirstRow(const std::vector<QByteArray>& lines, bool skipHeader) {
    return skipHeader ? std::min(HeaderLine(lines) + 1, lines.size()) : 0;
}

QStringList DelimitedRow(const QByteArray& line, ImportKind kind) {
    QStringList fields;
    QByteArray current;
    bool afterQuote = false;
    for (char c : line) {
        if (c == kTab) {
            if (kind == ImportKind::Tab) {
                fields << QString::fromLatin1(current);
                current.clear();
            }
            afterQuote = false;
        } else if (c == kQuote) {
            afterQuote = kind == ImportKind::QuoteComma;
        } else if (c == kComma) {
            // A quoted-comma field ends only at a comma right after a quote.
            if (kind == ImportKind::Comma || (kind == ImportKind::QuoteComma && afterQuote)) {
                fields << QString::fromLatin1(current);
                current.clear();
            } else {
                current += c;
            }
            afterQuote = false;
        } else if (Printable(c)) {
            current += c;
            afterQuote = false;
        }
    }
    fields << QString::fromLatin1(current);
    return fields;
}

// A Deva line: two or more blanks, or a tab, separate columns; one blank stays inside a value.
QStringList DevaRow(const QByteArray& line) {
    QStringList fields;
    QByteArray current;
    int blanks = 0;
    const auto store = [&] {
        fields << QString::fromLatin1(current.trimmed());
        current.clear();
    };
    for (char c : line) {
        if (c == kTab) {
            store();
            blanks = 2;
        } else if (c == kBlank) {
            ++blanks;
            if (blanks == 1)
                current += c;
            else if (blanks == 2)
                store();
        } else {
            if (Printable(c)) current += c;
            blanks = 0;
        }
    }
    store();
    return fields;
}

} // namespace

QString ImportKindName(ImportKind kind) {
    switch (kind) {
    case ImportKind::Tab:
        return QStringLiteral("Tab");
    case ImportKind::Comma:
        return QStringLiteral("Comma");
    case ImportKind::QuoteComma:
        return QStringLiteral("QuoteComma");
    case ImportKind::Deva:
        return QStringLiteral("Deva");
    case ImportKind::None:
        break;
    }
    return QString();
}

ImportHeader ReadImportHeader(const QByteArray& bytes) {
    return HeaderReader().Read(bytes);
}

std::vector<QStringList> ReadImportRows(const QByteArray& bytes, ImportKind kind, bool skipHeader) {
    std::vector<QStringList> rows;
    if (kind == ImportKind::None) return rows;
    const std::vector<QByteArray> lines = SplitLines(bytes);
    rows.reserve(lines.size());
    for (size_t i = FirstRow(lines, skipHeader); i < lines.size(); ++i) {
        if (kind != ImportKind::Deva) {
            rows.push_back(DelimitedRow(lines[i], kind));
        } else if (lines[i].trimmed() != "*EOF") {
            // Only the end line is left out: a take may well hold the letters EOF.
            rows.push_back(DevaRow(lines[i]));
        }
    }
    return rows;
}

} // namespace strovel

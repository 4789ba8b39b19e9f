#include "platform/ini.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringList>
#include <optional>
#include <vector>

namespace strovel::ini {

namespace {

// One line of the file: its bytes as stored, its text, and its own ending ("\n", "\r\n" or none
// on a last line). Only a line the write changes is encoded again; every other keeps its bytes.
struct Line {
    QByteArray bytes;
    QString text;
    QByteArray ending;
};

// The file split into lines, with the byte-order marks before its first line and the encoding
// its text is in: UTF-8, or Windows-1252 (the original's code page) when it is not valid UTF-8.
struct Contents {
    QByteArray marks;
    bool utf8 = true;
    std::vector<Line> lines;
};

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

QString Decode(const QByteArray& bytes, bool utf8) {
    if (utf8) return QString::fromUtf8(bytes);
    return codepage::Decode(bytes);
}

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

std::optional<Contents> Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray all = file.readAll();
    Contents contents;
    // Every leading mark is kept as it stands and read past, so none hides the first section.
    while (all.startsWith(kUtf8Mark)) {
        contents.marks += kUtf8Mark;
        all.remove(0, 3);
    }
    contents.utf8 = IsUtf8(all);
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype lf = all.indexOf('\n', start);
        qsizetype end = lf < 0 ? all.size() : lf;
        QByteArray ending = lf < 0 ? QByteArray() : QByteArrayLiteral("\n");
        if (lf >= 0 && end > start && all.at(end - 1) == '\r') {
            --end;
            ending = QByteArrayLiteral("\r\n");
        }
        const QByteArray bytes = all.mid(start, end - start);
        contents.lines.push_back({bytes, Decode(bytes, contents.utf8), ending});
        start = end + ending.size();
    }
    return contents;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> SectionOf(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key name of a "key=value" line, or nothing for comments and lines without "=".
std::optional<QString> KeyOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return t.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the named section's header, or -1.
qsizetype FindSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i].text);
        if (name && SameName(*name, section)) return qsizetype(i);
    }
    return -1;
}

// Index just past the last line of the section whose header is at `header`.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && !SectionOf(lines[i].text))
        ++i;
    return i;
}

QString Unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString ReadValue(const QString& path, const QString& section, const QString& key, const QString& defaultValue) {
    const auto contents = Load(path);
    const std::vector<Line>* lines = contents ? &contents->lines : nullptr;
    QString result = defaultValue;
    if (lines) {
        const qsizetype header = FindSection(*lines, section);
        if (header >= 0) {
            const size_t end = SectionEnd(*lines, size_t(header));
            for (size_t i = size_t(header) + 1; i < end; ++i) {
                const auto name = KeyOf((*lines)[i].text);
                if (name && SameName(*name, key)) {
                    const QString& text = (*lines)[i].text;
                    result = Unquote(text.mid(text.indexOf(QLatin1Char('=')) + 1));
                    break;
                }
            }
        }
    }
    return result.left(kMaxValueLength);
}

bool WriteValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    auto loaded = Load(path);
    if (!loaded && QFile::exists(path)) return false; // present but unreadable: leave it alone
    Contents contents = loaded ? std::move(*loaded) : Contents();
    std::vector<Line>& lines = contents.lines;

    // The file's own line ending, taken from its first ended line; LF for a new file.
    QByteArray ending = QByteArrayLiteral("\n");
    for (const Line& line : lines) {
        if (!line.ending.isEmpty()) {
            ending = line.ending;
            break;
        }
    }
    QString clean = value;
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString keyLine = key + QLatin1Char('=') + clean;

    // A new line goes after `pos`; the line before it must then be ended.
    auto insertAt = [&](size_t pos, const QString& text) {
        if (pos > 0 && lines[pos - 1].ending.isEmpty()) lines[pos - 1].ending = ending;
        lines.insert(lines.begin() + qsizetype(pos), Line{QByteArray(), text, ending});
    };
    std::vector<size_t> changed;

    const qsizetype header = FindSection(lines, section);
    if (header < 0) {
        insertAt(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        changed.push_back(lines.size() - 1);
        insertAt(lines.size(), keyLine);
        changed.push_back(lines.size() - 1);
    } else {
        const size_t end = SectionEnd(lines, size_t(header));
        bool replaced = false;
        for (size_t i = size_t(header) + 1; i < end && !replaced; ++i) {
            const auto name = KeyOf(lines[i].text);
            if (name && SameName(*name, key)) {
                lines[i].text = keyLine;
                changed.push_back(i);
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so blank separators stay before the next section.
            size_t pos = end;
            while (pos > size_t(header) + 1 && lines[pos - 1].text.trimmed().isEmpty())
                --pos;
            insertAt(pos, keyLine);
            changed.push_back(pos);
        }
    }

    // The written lines in the file's encoding. A text the code page cannot hold turns the whole
    // file into UTF-8, each line's text kept, rather than lose characters of the value.
    if (!contents.utf8) {
        bool held = true;
        for (size_t i : changed) {
            lines[i].bytes = codepage::Encode(lines[i].text);
            held = held && Decode(lines[i].bytes, false) == lines[i].text;
        }
        if (!held) {
            contents.utf8 = true;
            changed.clear();
            for (size_t i = 0; i < lines.size(); ++i)
                changed.push_back(i);
        }
    }
    if (contents.utf8)
        for (size_t i : changed)
            lines[i].bytes = lines[i].text.toUtf8();

    QByteArray all = contents.marks;
    for (const Line& line : lines)
        all += line.bytes + line.ending;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(all);
    return file.commit();
}

} // namespace strovel::ini

#include "platform/ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>
#include <vector>

namespace strovel::ini {

namespace {

// One line of the file with its own ending ("\n", "\r\n" or none on a last line).
struct Line {
    QString text;
    QString ending;
};

std::optional<std::vector<Line>> LoadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString all = QString::fromUtf8(file.readAll());
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype lf = all.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines.push_back({all.mid(start), QString()});
            break;
        }
        qsizetype end = lf;
        QString ending = QStringLiteral("\n");
        if (end > start && all.at(end - 1) == QLatin1Char('\r')) {
            --end;
            ending = QStringLiteral("\r\n");
        }
        lines.push_back({all.mid(start, end - start), ending});
        start = lf + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> SectionOf(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key name of a "key=value" line, or nothing for comments and lines without "=".
std::optional<QString> KeyOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first line of the named section's header, or -1.
qsizetype FindSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i].text);
        if (name && SameName(*name, section))
            return qsizetype(i);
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
    const auto lines = LoadLines(path);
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
    auto loaded = LoadLines(path);
    if (!loaded && QFile::exists(path))
        return false; // present but unreadable: leave it alone
    std::vector<Line> lines = loaded ? std::move(*loaded) : std::vector<Line>();

    // The file's own line ending, taken from its first ended line; LF for a new file.
    QString ending = QStringLiteral("\n");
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
        if (pos > 0 && lines[pos - 1].ending.isEmpty())
            lines[pos - 1].ending = ending;
        lines.insert(lines.begin() + qsizetype(pos), Line{text, ending});
    };

    const qsizetype header = FindSection(lines, section);
    if (header < 0) {
        insertAt(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertAt(lines.size(), keyLine);
    } else {
        const size_t end = SectionEnd(lines, size_t(header));
        bool replaced = false;
        for (size_t i = size_t(header) + 1; i < end && !replaced; ++i) {
            const auto name = KeyOf(lines[i].text);
            if (name && SameName(*name, key)) {
                lines[i].text = keyLine;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so blank separators stay before the next section.
            size_t pos = end;
            while (pos > size_t(header) + 1 && lines[pos - 1].text.trimmed().isEmpty())
                --pos;
            insertAt(pos, keyLine);
        }
    }

    QString all;
    for (const Line& line : lines)
        all += line.text + line.ending;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(all.toUtf8());
    return file.commit();
}

} // namespace strovel::ini

/*
 * Turns the bytes of an export back into lines, fields and records so that tests can check them.
 * Each reader first passes the bytes through ReadCrLfLines, which checks line ends and decodes the
 * code page, and then takes its own format apart. Problems are not thrown: the first one is kept
 * in the error text and later ones do not replace it. Whatever was read up to then is still
 * returned, so callers must look at the error before they trust the parts.
 */
#include "reports/export_readers.h"

namespace strovel::test {

namespace {

// Windows-1252 bytes 0x80-0x9F (0 where the code page has no character); the rest is Latin-1.
constexpr char16_t kWin1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString Decode(const QByteArray& bytes) {
    QString text;
    for (char b : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and
        // miss the table. Byte 0x80 takes entry 0, the euro sign, while 0xE9 is already é.
        const auto u = static_cast<unsigned char>(b);
        text += QChar(u >= 0x80 && u < 0xA0 ? kWin1252[u - 0x80] : char16_t(u));
    }
    return text;
}

} // namespace

QStringList ReadCrLfLines(const QByteArray& bytes, QString& error) {
    QStringList lines;
    if (bytes.startsWith("\xEF\xBB\xBF")) error = "byte-order mark";
    qsizetype start = 0;
    // A CR LF at the very end adds no empty line: "a", CR LF, CR LF gives "a" and one empty line.
    // Empty input gives no lines and no error.
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0) {
            if (error.isEmpty()) error = QString("line %1 does not end with CR LF").arg(lines.size() + 1);
            // The unfinished rest is kept, so a test can still show its text.
            lines << Decode(bytes.mid(start));
            break;
        }
        const QByteArray line = bytes.mid(start, end - start);
        // The search finds only the pair, so a single CR or LF stays inside the line, as in "a",
        // CR, CR LF.
        if ((line.contains('\r') || line.contains('\n')) && error.isEmpty())
            error = QString("line %1 holds a lone CR or LF").arg(lines.size() + 1);
        lines << Decode(line);
        start = end + 2;
    }
    return lines;
}

QString AleFile::value(int row, const QString& column) const {
    const qsizetype at = columns.indexOf(column);
    // The same marker covers a row past the end. Rows count from 0, and a negative one must not be
    // passed.
    if (at < 0 || row >= rows.size()) return "<no column>";
    return rows[row].value(at);
}

AleFile ReadAle(const QByteArray& bytes) {
    AleFile ale;
    const QStringList lines = ReadCrLfLines(bytes, ale.error);
    qsizetype i = 0;
    // Moves on only when the line matches, so on failure the error names the line where reading
    // stopped.
    const auto expect = [&](const QString& text) {
        if (i >= lines.size() || lines[i] != text) {
            if (ale.error.isEmpty()) ale.error = QString("line %1 is not \"%2\"").arg(i + 1).arg(text);
            return false;
        }
        ++i;
        return true;
    };
    if (!expect("Heading")) return ale;
    // The blank line after the heading ends the loop and is left for the next expect to consume. A
    // repeated key keeps its last values.
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        QStringList parts = lines[i].split('\t');
        const QString key = parts.takeFirst();
        ale.heading[key] = parts;
    }
    if (!expect("") || !expect("Column") || i >= lines.size()) return ale;
    ale.columns = lines[i++].split('\t');
    if (!expect("") || !expect("Data")) return ale;
    for (; i < lines.size(); ++i) {
        const QStringList values = lines[i].split('\t');
        // A line with the wrong number of values is reported but still added, so later rows keep
        // their index.
        if (values.size() != ale.columns.size() && ale.error.isEmpty())
            ale.error = QString("data line %1 has %2 values for %3 columns")
                            .arg(ale.rows.size() + 1)
                            .arg(values.size())
                            .arg(ale.columns.size());
        ale.rows << values;
    }
    return ale;
}

OdbFile ReadOdb(const QByteArray& bytes) {
    OdbFile odb;
    for (const QString& line : ReadCrLfLines(bytes, odb.error)) {
        // The length test rejects a lone quote, which would count as both the opening and the
        // closing one.
        if (line.size() < 2 || !line.startsWith('"') || !line.endsWith('"')) {
            if (odb.error.isEmpty()) odb.error = "a line is not quoted: " + line;
            // An empty entry holds the place, so that indexes still match the lines of the file.
            odb.lines << QStringList();
            continue;
        }
        // With the outer quotes removed, the fields part at quote-comma-quote, so a comma inside a
        // value does not split it.
        odb.lines << line.mid(1, line.size() - 2).split("\",\"");
    }
    return odb;
}

QStringList FlexFile::records(const QString& number) const {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(number + ' ')) found << line;
    return found;
}

FlexFile ReadFlex(const QByteArray& bytes) {
    FlexFile flex;
    flex.lines = ReadCrLfLines(bytes, flex.error);
    for (const QString& line : flex.lines) {
        if (line.isEmpty()) continue;
        // The length is tested first because the characters are then read by index. Blank lines
        // were passed over, but they stay in the list.
        const bool numbered = line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() &&
                              line[3] == ' ';
        if ((!numbered || line.size() > 80) && flex.error.isEmpty()) flex.error = "not a record: " + line;
    }
    return flex;
}

} // namespace strovel::test

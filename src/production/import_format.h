#pragma once

// The text files that the daily-roll import reads: the kind of file found in its first line, and
// the rows of each kind. Pure functions over the file's bytes (Windows-1252). A line ends at a CR,
// a CR LF or a lone LF.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace strovel {

enum class ImportKind { None, Tab, Comma, QuoteComma, Deva };

// The kind's name as the import window keeps it (sDelimiter): "", "Tab", "Comma", "QuoteComma", "Deva".
QString ImportKindName(ImportKind kind);

// What the first line of a file tells (GetHeader).
struct ImportHeader {
    ImportKind kind = ImportKind::None;
    // The number of columns; 1 when no delimiter was found.
    int columns = 1;
    // The first line's column texts, column n at index n - 1.
    QStringList header;
    // The first line as read, without quotes and line ends.
    QString sample;
    // The column-count message.
    QString caption;
};

// Reads the first line, passing over lines before it that are empty or hold only quotes; the first
// delimiter met decides the kind.
ImportHeader ReadImportHeader(const QByteArray& bytes);

// The rows of a file of the given kind, after the first line (as ReadImportHeader finds it) and the
// lines before it when `skipHeader` is set: each row's
// fields, field n at index n - 1. Every line end completes a row (an empty line too), and so does
// the end of the file after a row's characters. Characters outside 32 to 126 are dropped. A Deva
// log's end line "*EOF" is no row.
std::vector<QStringList> ReadImportRows(const QByteArray& bytes, ImportKind kind, bool skipHeader);

} // namespace strovel

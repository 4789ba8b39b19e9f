#pragma once

// Readers of the editing-system files, written from each format's own description and sharing no code with
// the writers: they check the framing (Windows-1252, CR LF after every line) and give the files' parts.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace strovel::test {

// The lines of a file whose every line ends with CR LF; `error` names the first line that does not.
QStringList ReadCrLfLines(const QByteArray& bytes, QString& error);

// ALE: heading keys and values, the column names and the data lines split at tabs.
struct AleFile {
    QMap<QString, QStringList> heading; // key -> the values after it
    QStringList columns;
    QList<QStringList> rows;
    QString error;
    // The value of a named column on a data line ("<no column>" when the file has no such column).
    QString value(int row, const QString& column) const;
};
AleFile ReadAle(const QByteArray& bytes);

// ODB: every line as its quoted fields.
struct OdbFile {
    QList<QStringList> lines;
    QString error;
};
OdbFile ReadOdb(const QByteArray& bytes);

// FLEx: records by their number, each with its text; columns count from 1.
struct FlexFile {
    QStringList lines;
    QString error;
    QStringList records(const QString& number) const;
    static QString field(const QString& record, int column, int width) { return record.mid(column - 1, width); }
};
FlexFile ReadFlex(const QByteArray& bytes);

} // namespace strovel::test

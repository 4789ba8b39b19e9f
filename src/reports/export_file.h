#pragma once

// The text file every export writer fills (FTL, ALE, ODB, FLEx). How to use it:
//
//     ExportFile file(path);          // creates the file, or empties an existing one
//     if (!file.IsOpen()) ...         // file.ErrorText() says why
//     file.WriteLine(text);           // one line: Windows-1252, CR LF after it
//     file.Close();                   // writes what is buffered; false when the file is not whole
//
// Lines go out in Windows-1252 by ToCodePage's table, one byte per character ("?" for a character the code
// page cannot hold), with no byte-order mark and CR LF after every line, the last one too. Lines are
// collected in memory and written in large blocks; the destructor closes a file left open.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

namespace strovel {

class ExportFile {
public:
    explicit ExportFile(const QString& path);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool IsOpen() const { return file_.isOpen(); }
    // Why the file could not be opened or written (the system's text); empty while all is well.
    QString ErrorText() const { return error_; }

    void WriteLine(QStringView line);
    // Writes what is buffered and closes the file; false when opening or any write failed.
    bool Close();

private:
    void Flush();

    QFile file_;
    QByteArray buffer_;
    QString error_;
};

} // namespace strovel

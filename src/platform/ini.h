#pragma once

#include <QString>

namespace strovel::ini {

// Profile files (INI) read and written the way the original platform's profile functions
// did: section and key names match without regard to case and the first match wins; a value
// loses the blanks round it and one pair of surrounding quotes; a write replaces the value
// in place, or adds the key at the end of its section, or the section at the end of the file,
// creating the file when needed; every other line keeps its bytes. LF and CR LF files are
// read, an existing file keeps its line ending, new files use LF. Text is UTF-8; a file that is
// not valid UTF-8 is read and written in Windows-1252, the original's code page. Byte-order
// marks at the start are kept and read past.
// Nothing is cached: each call reads or writes the file.

// The longest value a read returns; longer values are cut (the original read into a buffer
// of 1024 characters).
inline constexpr int kMaxValueLength = 1023;

// The value of the key, or the default when the file, the section or the key is missing.
// A key present with an empty value gives the empty text.
QString ReadValue(const QString& path, const QString& section, const QString& key, const QString& defaultValue);

// Writes the value; says whether the file was written. A line break in the value would end
// the key's line and start an unintended one, so breaks are written as blanks.
bool WriteValue(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace strovel::ini

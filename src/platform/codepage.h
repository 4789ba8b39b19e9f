#pragma once

// Windows-1252, the 8-bit code page of the files and peers the program shares with the original:
// one byte per character both ways. Header only, so that the remote-control library, which links
// Qt alone, reads and writes texts by the same table as the program.

#include <QByteArray>
#include <QString>

namespace strovel::codepage {

// Bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined, which stand for the
// control characters of the same number.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

inline QString Decode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0 ? kHigh[u - 0x80] : char16_t(u));
    }
    return text;
}

// A character the code page cannot hold becomes "?", so the byte count equals the character count.
inline char EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c || (kHigh[i] == 0 && c == 0x80 + i)) return static_cast<char>(0x80 + i);
    return '?';
}

inline QByteArray Encode(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : text)
        *out++ = EncodeChar(c.unicode());
    return bytes;
}

} // namespace strovel::codepage

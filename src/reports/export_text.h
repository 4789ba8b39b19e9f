#pragma once

// Fixed-width fields of the export records, joined by QStringBuilder's `%` so that a whole record is made
// with one allocation and no piece of its own:
//
//     file.WriteLine(u"110 Scene " % Padded(scene, 8) % u" Take " % Padded(take, 8));
//
// - Padded: the text left-aligned, blanks after it, cut to the width.
// - RightAligned: blanks before the text, its last `width` characters kept.
// - ZeroPadded: right-aligned with leading zeros, its last `width` characters kept; blanks when empty.
// - Blanks: that many blanks.
// Each holds a view of its text: use it inside the expression that makes the record, never keep it (nor the
// `%` expression) in a variable. Each also converts to a QString of its own.

#include <QString>
#include <QStringBuilder>
#include <QStringView>
#include <algorithm>

namespace strovel {

namespace exporttext {
// The field's text made on its own (the `%` expressions write it in place instead).
template <typename Field> QString Make(const Field& field);
} // namespace exporttext

struct Padded {
    Padded(QStringView text, qsizetype width) : text(text), width(width) {}
    operator QString() const { return exporttext::Make(*this); }
    QStringView text;
    qsizetype width;
};

struct RightAligned {
    RightAligned(QStringView text, qsizetype width) : text(text), width(width) {}
    operator QString() const { return exporttext::Make(*this); }
    QStringView text;
    qsizetype width;
};

struct ZeroPadded {
    ZeroPadded(QStringView text, qsizetype width) : text(text), width(width) {}
    operator QString() const { return exporttext::Make(*this); }
    QStringView text;
    qsizetype width;
};

struct Blanks {
    explicit Blanks(qsizetype width) : width(width) {}
    qsizetype width;
};

} // namespace strovel

template <> struct QConcatenable<strovel::Padded> {
    using type = strovel::Padded;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const type& f) { return f.width; }
    static void appendTo(const type& f, QChar*& out) {
        const qsizetype n = std::min(f.text.size(), f.width);
        std::copy_n(f.text.data(), n, out);
        std::fill_n(out + n, f.width - n, QChar(u' '));
        out += f.width;
    }
};

template <> struct QConcatenable<strovel::RightAligned> {
    using type = strovel::RightAligned;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const type& f) { return f.width; }
    static void appendTo(const type& f, QChar*& out) {
        const qsizetype n = std::min(f.text.size(), f.width);
        std::fill_n(out, f.width - n, QChar(u' '));
        std::copy_n(f.text.data() + (f.text.size() - n), n, out + (f.width - n));
        out += f.width;
    }
};

template <> struct QConcatenable<strovel::ZeroPadded> {
    using type = strovel::ZeroPadded;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const type& f) { return f.width; }
    static void appendTo(const type& f, QChar*& out) {
        if (f.text.isEmpty()) {
            std::fill_n(out, f.width, QChar(u' '));
        } else {
            const qsizetype n = std::min(f.text.size(), f.width);
            std::fill_n(out, f.width - n, QChar(u'0'));
            std::copy_n(f.text.data() + (f.text.size() - n), n, out + (f.width - n));
        }
        out += f.width;
    }
};

template <> struct QConcatenable<strovel::Blanks> {
    using type = strovel::Blanks;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const type& f) { return f.width; }
    static void appendTo(const type& f, QChar*& out) {
        std::fill_n(out, f.width, QChar(u' '));
        out += f.width;
    }
};

template <typename Field> QString strovel::exporttext::Make(const Field& field) {
    QString text(QConcatenable<Field>::size(field), Qt::Uninitialized);
    QChar* out = text.data();
    QConcatenable<Field>::appendTo(field, out);
    return text;
}

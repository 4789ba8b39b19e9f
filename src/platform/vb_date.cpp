#include "platform/vb_date.h"

#include <QRegularExpression>

#include "platform/vb.h"

namespace strovel::vb {

namespace {

// Order of day, month and year in the short date form, as a text such as "MDY".
QString ShortDateOrder() {
    QString order;
    for (QChar c : ShortDateQtPattern()) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u)) order += u;
    }
    return order.size() == 3 ? order : QStringLiteral("MDY");
}

// A date with its numbers in the given order; a two-digit year is read in the window 1930 to 2029.
QDate DateInOrder(const int (&fields)[3], const qsizetype (&digits)[3], const QString& order) {
    int day = 0, month = 0, year = 0;
    qsizetype yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        const char16_t which = order[i].unicode();
        if (which == u'D')
            day = fields[i];
        else if (which == u'M')
            month = fields[i];
        else
            year = fields[i], yearDigits = digits[i];
    }
    if (yearDigits == 3) return {};
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, day);
}

// The time of day that may follow a date (hours, minutes and optional seconds captured from `first` on): midnight
// where there is none, an invalid QDateTime when it is no time.
QDateTime WithTime(const QDate& date, const QRegularExpressionMatch& m, int first) {
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (m.capturedLength(first) > 0) {
        time = QTime(m.captured(first).toInt(), m.captured(first + 1).toInt(), m.captured(first + 2).toInt());
        if (!time.isValid()) return {};
    }
    return QDateTime(date, time);
}

// Three numbers separated by "/", "-" or "." alike, in any locale.
QDateTime NumericDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const int fields[3] = {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    const qsizetype digits[3] = {m.capturedLength(1), m.capturedLength(3), m.capturedLength(4)};
    QDate date;
    if (digits[0] > 2) {
        if (digits[0] == 4 && digits[2] <= 2) date = QDate(fields[0], fields[1], fields[2]);
    } else if (digits[2] <= 2) {
        // Three short numbers: a two-digit year does not show which of them it is, so they are read
        // in the short date form's order alone; a reading in another order would give a date the
        // operator did not mean.
        date = DateInOrder(fields, digits, ShortDateOrder());
    } else {
        // A long last number is the year; month and day are read in the short date form's order
        // first, then the other way round.
        const QString form = ShortDateOrder();
        const bool monthFirst = form.indexOf(u'M') < form.indexOf(u'D');
        for (const QString& order : {monthFirst ? QStringLiteral("MDY") : QStringLiteral("DMY"),
                                     monthFirst ? QStringLiteral("DMY") : QStringLiteral("MDY")}) {
            date = DateInOrder(fields, digits, order);
            if (date.isValid()) break;
        }
    }
    return WithTime(date, m, 5);
}

// The short date form as a pattern that reads it back: the form's numbers in its order, between its own
// separators and text ("yyyy. M. d.", "d.MM.yyyy 'г'.", "d\u200f/M\u200f/yyyy"). Blanks and direction marks may
// stand anywhere between the numbers or be left out, and so may the text before the first number and after the
// last, so that the date the program shows, the pattern its refusal names and a date typed in either are read.
struct ShortForm {
    QString qtPattern;
    QRegularExpression pattern;
    QString order;   // empty where the form is not three numbers
    QString closing; // the form's text after its last number, without blanks and direction marks
    qsizetype yearDigits = 4;
};

// The text without its blanks and direction marks.
QString WithoutGaps(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format) kept += c;
    return kept;
}

ShortForm ReadShortForm(const QString& qtPattern) {
    static const QString gap = QStringLiteral(R"([\s\p{Z}\p{Cf}]*)");
    QStringList texts(1);
    QString order;
    QString numbers[3];
    qsizetype yearDigits = 4;
    for (qsizetype i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern[i];
        if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            const qsizetype close = qtPattern.indexOf(u'\'', i + 1);
            const qsizetype stop = close < 0 ? qtPattern.size() : close;
            texts.back() += stop == i + 1 ? QStringLiteral("'") : qtPattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < qtPattern.size() && qtPattern[i + run] == c)
            ++run;
        if (c == u'd' || c == u'M' || c == u'y') {
            if (order.size() == 3 || run > (c == u'y' ? 4 : 2)) return {qtPattern, {}, {}};
            numbers[order.size()] = c == u'y' ? QStringLiteral(R"((\d{1,4}))") : QStringLiteral(R"((\d{1,2}))");
            if (c == u'y') yearDigits = run;
            order += c == u'd' ? u'D' : c == u'M' ? u'M' : u'Y';
            texts.append(QString());
        } else {
            texts.back() += QString(run, c);
        }
        i += run;
    }
    if (order.size() != 3 || order.count(u'D') != 1 || order.count(u'M') != 1) return {qtPattern, {}, {}};
    // A separator's own characters, blanks and direction marks left out; a separator of blanks alone is one blank
    // at least.
    const auto text = [](const QString& separator, bool between) -> QString {
        QStringList kept;
        for (QChar c : WithoutGaps(separator))
            kept << QRegularExpression::escape(QString(c));
        if (kept.isEmpty()) return between ? QStringLiteral(R"([\s\p{Z}\p{Cf}]+)") : QString();
        return gap + kept.join(gap) + gap;
    };
    const QString expression =
        QStringLiteral("^%1(?:%2)?%1%3%4%5%6%7%1(?:%8)?%9%1$")
            .arg(gap, text(texts[0], false), numbers[0], text(texts[1], true), numbers[1], text(texts[2], true),
                 numbers[2], text(texts[3], false), QStringLiteral(R"((?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?)"));
    return {qtPattern, QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption), order,
            WithoutGaps(texts[3]), yearDigits};
}

// The locale's short date form, read again when the locale changed.
const ShortForm& CurrentShortForm() {
    thread_local ShortForm form;
    if (const QString qtPattern = ShortDateQtPattern(); qtPattern != form.qtPattern) form = ReadShortForm(qtPattern);
    return form;
}

// The locale's short date form as the program writes it.
QDateTime ShortFormDate(const QString& text) {
    const ShortForm& form = CurrentShortForm();
    if (form.order.isEmpty()) return {};
    const QRegularExpressionMatch m = form.pattern.match(text);
    if (!m.hasMatch()) return {};
    const int fields[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    const qsizetype digits[3] = {m.capturedLength(1), m.capturedLength(2), m.capturedLength(3)};
    return WithTime(DateInOrder(fields, digits, form.order), m, 4);
}

} // namespace

QDateTime RecogniseDate(const QString& text) {
    // The numeric form keeps every reading it has; the locale's own form reads what it leaves, the forms with
    // blanks, a closing dot, text or direction marks.
    const QDateTime numeric = NumericDate(text);
    return numeric.isValid() ? numeric : ShortFormDate(text);
}

std::optional<QDate> SixDigitDate(const QString& digits) {
    static const QRegularExpression six(QStringLiteral(R"(^(\d\d)(\d\d)(\d\d)$)"));
    const QRegularExpressionMatch m = six.match(digits);
    if (!m.hasMatch()) return std::nullopt;
    const int fields[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    const qsizetype widths[3] = {2, 2, 2};
    return DateInOrder(fields, widths, ShortDateOrder());
}

bool DigitsOnly(const QString& text) {
    static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
    return digits.match(text).hasMatch();
}

bool DateTypedWhole(const QString& text) {
    const QString typed = text.trimmed();
    // Digits alone may be six of a date or the start of eight: only eight are whole while typed.
    if (DigitsOnly(typed)) return typed.size() == 8;
    static const QRegularExpression threeNumbers(QStringLiteral(R"(^\D*(\d+)\D+(\d+)\D+(\d+)(\D*)$)"));
    const QRegularExpressionMatch m = threeNumbers.match(typed);
    if (!m.hasMatch()) return false;
    const ShortForm& form = CurrentShortForm();
    const QString order = form.order.isEmpty() ? ShortDateOrder() : form.order;
    if (m.capturedLength(1 + order.indexOf(u'Y')) != form.yearDigits) return false;
    // A closing text ends the date; without one, a last number ends it when it can take no more digits.
    const QString after = WithoutGaps(m.captured(4));
    if (!form.closing.isEmpty()) return after.compare(form.closing, Qt::CaseInsensitive) == 0;
    return after.isEmpty() && (order.back() == u'Y' || m.capturedLength(3) == 2);
}

} // namespace strovel::vb

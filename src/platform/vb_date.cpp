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
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, day);
}

} // namespace

QDateTime RecogniseDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const int fields[3] = {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    const qsizetype digits[3] = {m.capturedLength(1), m.capturedLength(3), m.capturedLength(4)};
    QDate date;
    if (digits[0] > 2) {
        if (digits[2] <= 2) date = QDate(fields[0], fields[1], fields[2]);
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
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (m.capturedLength(5) > 0) {
        time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
        if (!time.isValid()) return {};
    }
    return QDateTime(date, time);
}

std::optional<QDate> SixDigitDate(const QString& digits) {
    static const QRegularExpression six(QStringLiteral(R"(^(\d\d)(\d\d)(\d\d)$)"));
    const QRegularExpressionMatch m = six.match(digits);
    if (!m.hasMatch()) return std::nullopt;
    const int fields[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    const qsizetype widths[3] = {2, 2, 2};
    return DateInOrder(fields, widths, ShortDateOrder());
}

} // namespace strovel::vb

// The Format helper: numeric and date/time patterns with the original runtime's rules.
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/vb.h"

namespace strovel::vb {

namespace {

// One piece of a pattern: a placeholder character or literal text.
struct Token {
    // Placeholder text holds at least one character, or a run of one letter in the case it was
    // typed, so callers may read its first character.
    bool literal;
    QString text;
};

// Splits a pattern into placeholders (`placeholders` characters, or a run of one date
// letter) and literals; "\x" and "quoted text" are literals.
std::vector<Token> Tokenise(const QString& pattern, const QString& placeholders, bool runs) {
    std::vector<Token> tokens;
    auto addLiteral = [&](const QString& text) {
        if (!tokens.empty() && tokens.back().literal)
            tokens.back().text += text;
        else
            tokens.push_back({true, text});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            addLiteral(pattern.at(++i));
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            // A quote left open takes the rest of the pattern as literal. The index ends on the
            // closing quote or past the end, and the loop's increment moves on.
            const qsizetype end = close < 0 ? pattern.size() : close;
            addLiteral(pattern.mid(i + 1, end - i - 1));
            i = end;
        } else if (placeholders.contains(c, Qt::CaseInsensitive)) {
            qsizetype j = i + 1;
            // With runs, "yyyy" is one token of four letters; without them "00" gives two tokens,
            // which FormatSection relies on when it counts digit places.
            while (runs && j < pattern.size() && pattern.at(j).toLower() == c.toLower())
                ++j;
            tokens.push_back({false, pattern.mid(i, j - i)});
            i = j - 1;
        } else {
            addLiteral(c);
        }
    }
    return tokens;
}

QString Grouped(const QString& digits) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit that has a multiple of three digits left, itself included,
        // but never first: "1234567" gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Formats a non-negative number with one section of a numeric pattern.
QString FormatSection(double value, const QString& section) {
    const std::vector<Token> tokens = Tokenise(section, QStringLiteral("0#.,%"), false);
    int intPlaces = 0, intZeros = 0, fracPlaces = 0;
    bool point = false, grouping = false;
    // Places are counted and the value scaled before anything is written, because rounding needs
    // both. A comma groups only left of the point, and each percent sign multiplies by 100.
    for (const Token& t : tokens) {
        if (t.literal) continue;
        const QChar c = t.text.at(0);
        if (c == QLatin1Char('.'))
            point = true;
        else if (c == QLatin1Char('%'))
            value *= 100;
        else if (c == QLatin1Char(','))
            grouping = grouping || !point;
        else if (point)
            ++fracPlaces;
        else
            ++intPlaces, intZeros += c == QLatin1Char('0');
    }

    // Round half away from zero to the shown decimals, then split into digit strings.
    QString fixed = QString::number(std::round(value * std::pow(10.0, fracPlaces)), 'f', 0);
    // Zeros in front guarantee an integer digit to split off: 0.05 under "0.00" rounds to "5",
    // becomes "005", and splits into "0" and "05".
    while (fixed.size() <= fracPlaces)
        fixed.prepend(QLatin1Char('0'));
    QString intDigits = fixed.left(fixed.size() - fracPlaces);
    QString fracDigits = fixed.right(fracPlaces);
    // A lone zero is dropped here so that "#.00" shows 0.05 as ".05"; under "0.00" the placeholder
    // writes the zero back.
    if (intDigits == QLatin1String("0")) intDigits.clear();
    // Trailing digits under "#" are dropped when they are zeros.
    int fracKeep = fracPlaces;
    int pos = 0;
    std::vector<QChar> fracKinds;
    for (const Token& t : tokens) {
        if (t.literal) continue;
        if (t.text == QLatin1String("."))
            pos = 1;
        else if (pos == 1 && (t.text == QLatin1String("0") || t.text == QLatin1String("#")))
            fracKinds.push_back(t.text.at(0));
    }
    // Trimming stops at the first "0" place or non-zero digit from the right: 1.5 under "0.0##"
    // has digits "500" and keeps one, giving "1.5". The point itself stays, so 2 under "0.##"
    // gives "2.".
    while (fracKeep > 0 && fracKinds[size_t(fracKeep - 1)] == QLatin1Char('#') &&
           fracDigits.at(fracKeep - 1) == QLatin1Char('0'))
        --fracKeep;

    // Integer placeholders take digits from the right; the leftmost takes any extra digits.
    QString out;
    int intSeen = 0;
    int fracSeen = 0;
    bool afterPoint = false;
    for (const Token& t : tokens) {
        if (t.literal) {
            out += t.text;
            continue;
        }
        const QChar c = t.text.at(0);
        if (c == QLatin1Char('.')) {
            afterPoint = true;
            out += QLatin1Char('.');
        } else if (c == QLatin1Char('%')) {
            out += QLatin1Char('%');
        } else if (c == QLatin1Char(',')) {
            continue;
        } else if (!afterPoint) {
            const int fromRight = intPlaces - 1 - intSeen;
            if (grouping) {
                // With grouping the first integer placeholder writes the whole number and the
                // others nothing, as commas depend on the full length. Padding comes first: 12
                // under "0,000" becomes "0012", then "0,012".
                if (intSeen == 0) {
                    QString digits = intDigits;
                    while (digits.size() < intZeros)
                        digits.prepend(QLatin1Char('0'));
                    out += Grouped(digits);
                }
            } else {
                // 12345 under "00" writes "123" here, then "4" and "5" through the two
                // placeholders. 5 under "000" has no digit for the first two places, so each
                // writes a zero, where "#" would write nothing.
                if (intSeen == 0 && intDigits.size() > intPlaces) out += intDigits.left(intDigits.size() - intPlaces);
                if (fromRight < intDigits.size())
                    out += intDigits.at(intDigits.size() - 1 - fromRight);
                else if (c == QLatin1Char('0'))
                    out += QLatin1Char('0');
            }
            ++intSeen;
        } else {
            if (fracSeen < fracKeep) out += fracDigits.at(fracSeen);
            ++fracSeen;
        }
    }
    // A pattern such as ".00" has no placeholder to carry the integer digits, so they are put in
    // front: 12.5 gives "12.50".
    if (intPlaces == 0 && !intDigits.isEmpty()) out.prepend(intDigits);
    return out;
}

QString FormatNumber(double value, const QString& pattern) {
    const QString named = pattern.toLower();
    if (named.isEmpty() || named == QLatin1String("general number")) return NumberText(value);
    if (named == QLatin1String("fixed")) return FormatNumber(value, QStringLiteral("0.00"));
    if (named == QLatin1String("standard")) return FormatNumber(value, QStringLiteral("#,##0.00"));
    if (named == QLatin1String("percent")) return FormatNumber(value, QStringLiteral("0.00%"));
    if (named == QLatin1String("yes/no")) return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (named == QLatin1String("true/false")) return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (named == QLatin1String("on/off")) return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");

    const QStringList sections = pattern.split(QLatin1Char(';'));
    // The second section receives the magnitude and gets no minus sign, so the pattern must show
    // the sign itself: -5 under "0;(0)" gives "(5)". An empty section falls back to the first.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return FormatSection(-value, sections[1]);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return FormatSection(0, sections[2]);
    const QString text = FormatSection(std::fabs(value), sections[0]);
    // No sign when the shown digits are all zero.
    const bool shownZero = std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    // The minus sign goes before everything, literals included: -1.5 under "$0.00" gives "-$1.50",
    // while -0.001 gives "$0.00".
    return value < 0 && !shownZero ? QLatin1Char('-') + text : text;
}

// hasDate and hasTime matter only to the general date; other patterns print the parts they ask
// for, even the date or midnight that Format filled in.
QString FormatDateTime(const QDateTime& when, bool hasDate, bool hasTime, const QString& pattern) {
    const QString named = pattern.toLower();
    if (named == QLatin1String("short date")) return when.date().toString(ShortDateQtPattern());
    if (named == QLatin1String("long date")) return QLocale().toString(when.date(), QLocale::LongFormat);
    if (named == QLatin1String("short time")) return when.time().toString(QStringLiteral("HH:mm"));
    if (named == QLatin1String("long time")) return when.time().toString(QStringLiteral("HH:mm:ss"));
    if (named.isEmpty() || named == QLatin1String("general date")) {
        QStringList parts;
        if (hasDate) parts << when.date().toString(ShortDateQtPattern());
        // Midnight is left out after a date, so a date stored with no time prints alone; a bare
        // time of midnight still prints "00:00:00".
        if (hasTime && (!hasDate || when.time() != QTime(0, 0)))
            parts << when.time().toString(QStringLiteral("HH:mm:ss"));
        return parts.join(QLatin1Char(' '));
    }

    // "AM/PM" and "am/pm" switch hours to 12; protect them from the letter runs first.
    QString work = pattern;
    // Asked of the whole pattern before anything is written, because the marker usually follows
    // the hour it changes, as in "h:mm AM/PM".
    const bool twelve = work.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    // The control characters are not placeholder letters, so Tokenise leaves them in literal text,
    // where the loop below swaps them for the half of the day.
    work.replace(QLatin1String("AM/PM"), QLatin1String("\x01"));
    work.replace(QLatin1String("am/pm"), QLatin1String("\x02"));
    const std::vector<Token> tokens = Tokenise(work, QStringLiteral("ymdhns"), true);

    auto kindAt = [&](size_t i) { return tokens[i].literal ? QChar() : tokens[i].text.at(0).toLower(); };
    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.literal) {
            QString text = t.text;
            const QString ampm = when.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            text.replace(QLatin1Char('\x01'), ampm);
            text.replace(QLatin1Char('\x02'), ampm.toLower());
            out += text;
            continue;
        }
        const QChar kind = kindAt(i);
        const int n = int(t.text.size());
        auto two = [&](int v, bool pad) {
            return pad ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
        };
        if (kind == QLatin1Char('y')) {
            out += n >= 3 ? QString::number(when.date().year()) : two(when.date().year() % 100, true);
        } else if (kind == QLatin1Char('m')) {
            // Minutes when it follows an hour or comes before seconds.
            bool minutes = false;
            // The nearest placeholder on the left decides first, then the nearest on the right,
            // with literals skipped. In "dd/mm/yyyy hh:mm:ss" the first "mm" lies between d and y
            // and is the month; the second follows h.
            for (size_t j = i; j-- > 0;)
                if (!tokens[j].literal) {
                    minutes = kindAt(j) == QLatin1Char('h');
                    break;
                }
            for (size_t j = i + 1; !minutes && j < tokens.size(); ++j)
                if (!tokens[j].literal) {
                    minutes = kindAt(j) == QLatin1Char('s');
                    break;
                }
            // Three or more letters give a month name even after an hour. Names come from the C
            // locale, so they are English whatever the user's language.
            if (minutes && n <= 2)
                out += two(when.time().minute(), n == 2);
            else if (n >= 4)
                out += QLocale::c().monthName(when.date().month(), QLocale::LongFormat);
            else if (n == 3)
                out += QLocale::c().monthName(when.date().month(), QLocale::ShortFormat);
            else
                out += two(when.date().month(), n == 2);
        } else if (kind == QLatin1Char('d')) {
            if (n >= 4)
                out += QLocale::c().dayName(when.date().dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += QLocale::c().dayName(when.date().dayOfWeek(), QLocale::ShortFormat);
            else
                out += two(when.date().day(), n == 2);
        } else if (kind == QLatin1Char('h')) {
            int hour = when.time().hour();
            // Hours 0 and 12 both show as 12, and 13 as 1.
            if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += two(hour, n >= 2);
        } else if (kind == QLatin1Char('n')) {
            out += two(when.time().minute(), n >= 2);
        } else {
            out += two(when.time().second(), n >= 2);
        }
    }
    return out;
}

} // namespace

QString Format(const QVariant& value, const QString& pattern) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return FormatDateTime(value.toDateTime(), true, true, pattern);
    case QMetaType::QDate:
        return FormatDateTime(QDateTime(value.toDate(), QTime(0, 0)), true, false, pattern);
    case QMetaType::QTime:
        // A bare time needs some date to make a QDateTime. 30 December 1899 is day zero of the OLE
        // date type, and date letters in the pattern would print it.
        return FormatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), false, true, pattern);
    case QMetaType::Bool:
        return FormatNumber(value.toBool() ? kTrue : 0, pattern);
    case QMetaType::QString: {
        if (value.toString().isEmpty()) return QString();
        // Text that reads as a number is formatted as one; when CDbl throws, the text comes back
        // unchanged instead of the error reaching the caller.
        try {
            return FormatNumber(CDbl(value), pattern);
        } catch (const std::exception&) {
            return value.toString();
        }
    }
    default:
        if (value.isNull()) return QString();
        return FormatNumber(value.toDouble(), pattern);
    }
}

} // namespace strovel::vb

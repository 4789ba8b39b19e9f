/*
 * Converts between loosely typed values and the texts shown or stored: variants that may be Null,
 * typed numbers and dates, paths, numbered names, code page bytes and hexadecimal. The functions
 * keep no state of their own and mostly answer unusable input with an empty text or a default.
 * ShortDatePattern and HexToInt raise a StrovelError instead, so their callers must be ready for
 * one. Parsing and formatting rest on the vb helpers, and the hexadecimal forms of text go through
 * the code page conversion.
 */
#include "foundation/textutil.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <chrono>
#include <thread>

#include "foundation/codefields.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "platform/vb_date.h"

namespace strovel {

namespace {

// The source named by errors raised here, as for every error of the program's own code.
const QString kSource = QStringLiteral("Strovel");

bool IsDateValue(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

} // namespace

QString NzString(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return vb::Format(value);
    }
}

// The default stands for Null only: a value that cannot be converted gives 0 whatever default was
// passed.
int16_t NzInteger(const QVariant& value, int16_t defaultValue) {
    if (value.isNull()) return defaultValue;
    try {
        return vb::CInt(value);
    } catch (const std::exception&) {
        return 0;
    }
}

double NzNumber(const QVariant& value) {
    if (value.isNull()) return 0;
    // Taken before the text route below, because QVariant turns a Bool into the word "true" or
    // "false", which holds no digits to read.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? vb::kTrue : 0;
    return vb::Val(value.toString());
}

// Dates and texts that read as a date come out in one form; a variant of another type, such as a
// number, gives empty text.
QString DateToText(const QVariant& value) {
    if (value.isNull()) return QString();
    if (IsDateValue(value)) return vb::Format(value, QStringLiteral("General Date"));
    if (value.typeId() != QMetaType::QString) return QString();
    const QDateTime when = vb::RecogniseDate(value.toString());
    return when.isValid() ? vb::Format(when, QStringLiteral("General Date")) : QString();
}

QVariant TextToDateOrNull(const QString& text) {
    const QDateTime when = vb::RecogniseDate(text);
    return when.isValid() ? QVariant(when) : QVariant();
}

// The converted number must print back as the trimmed text, so "007", "1.5" and "12abc" all fall
// to the default. The range is applied last and to the default as well: with 1 to 99 and default
// 10, "150" gives "99" and "abc" gives "10".
QString ClampToRange(const QString& text, int16_t minimum, int16_t maximum, int16_t defaultValue) {
    int16_t number;
    try {
        number = vb::CInt(vb::Val(text));
        if (vb::Trim(text) != QString::number(number)) number = defaultValue;
    } catch (const std::exception&) {
        number = defaultValue;
    }
    if (number < minimum)
        number = minimum;
    else if (number > maximum)
        number = maximum;
    return QString::number(number);
}

// Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole text. The cut is
// at the first dot: "/a/b.tar.gz" gives "b".
QString FileNameOfPath(const QString& path, bool cutExtension) {
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (cutExtension) {
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0) name.truncate(dot);
    }
    return name;
}

// Looks at the last four characters only, so an extension has at most three: "file.gz" gives "gz",
// while "a.jpeg" gives empty text.
QString FileExtension(const QString& path) {
    if (path.size() <= 4) return QString();
    const QString last = path.right(4);
    const qsizetype dot = last.indexOf(u'.');
    return dot >= 0 ? last.mid(dot + 1) : QString();
}

// Keeps the closing slash unless told to drop it; a path without a slash has no folder and gives
// empty text.
QString FolderOfPath(const QString& path, bool dropSlash) {
    QString folder = path.left(path.lastIndexOf(u'/') + 1);
    if (dropSlash && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

// Keeps the head and as many whole trailing parts as fit. "/home/user/docs/report.txt" at 20 has
// the head "/home/" (6), which leaves 20 - 6 - 3 = 11 characters of tail, "/report.txt", and gives
// "/home/.../report.txt". A path of exactly the maximum length is shortened too.
QString ShortenPath(const QString& path, int16_t maximumLength) {
    if (path.size() < maximumLength) return path;
    // The head: "//server/" of a network path, the first folder of a rooted one ("/home/"),
    // otherwise the first three characters.
    qsizetype headLength = 3;
    if (path.startsWith(u'/')) {
        const qsizetype slash = path.indexOf(u'/', 2);
        headLength = slash >= 0 ? slash + 1 : path.size();
    }
    headLength = std::min(headLength, path.size());
    // No room for the head and the three dots: nothing is shown.
    if (maximumLength < headLength + 3) return QString();
    const QString head = path.left(headLength);
    const QString tail = path.right(maximumLength - headLength - 3);
    const qsizetype slash = tail.indexOf(u'/');
    if (slash >= 0) return head + QStringLiteral("...") + tail.mid(slash);
    // The tail holds no slash, so the file name alone is longer than the room left. It is kept
    // whole, and the result may exceed the maximum length.
    return head + QStringLiteral(".../") + FileNameOfPath(path);
}

// True with the result untouched means the typed text can stand; callers should preset the result
// if they read it afterwards. Eight digits are regrouped with slashes first: "12251999" is read as
// "12/25/1999".
bool ParseDateEntry(const QString& typed, QString& result) {
    if (vb::RecogniseDate(typed).isValid()) return true;
    // Digits alone are a date only as six (two each for day, month and year in the short date form's order alone: a
    // reading in another order would give a date the operator did not mean) or eight (month and day, then the year).
    const QString digits = typed.trimmed();
    QDate date;
    if (const std::optional<QDate> six = vb::SixDigitDate(digits))
        date = *six;
    else if (digits.size() == 8 && vb::DigitsOnly(digits))
        date = vb::RecogniseDate(digits.left(2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4)).date();
    result.clear();
    if (!date.isValid()) return false;
    result = vb::Format(date, QStringLiteral("Short Date"));
    return true;
}

// Formats a sample date whose month, day and year digits all differ, then swaps each pair for its
// letters: "12/31/1996" becomes "mm/dd/1996", then "mm/dd/19yy" and at last "mm/dd/yyyy". Another
// sample must keep the pairs distinct, or the wrong place would be replaced.
QString ShortDatePattern() {
    QString pattern = vb::Format(QDate(1996, 12, 31), QStringLiteral("Short Date"));
    for (const auto& [digits, letters] : {std::pair{"12", "mm"}, std::pair{"31", "dd"}, std::pair{"96", "yy"}}) {
        const qsizetype at = pattern.indexOf(QLatin1StringView(digits));
        if (at < 0)
            throw StrovelError(vb::kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"), kSource);
        pattern.replace(at, 2, QLatin1StringView(letters));
    }
    // A form with a two-digit year has no "19", and its pattern keeps the single "yy".
    const qsizetype century = pattern.indexOf(QLatin1StringView("19"));
    if (century >= 0) pattern.replace(century, 2, QStringLiteral("yy"));
    return pattern;
}

// Compares the first two characters as text, with the turn at 50: "49" becomes "2049" and "50"
// becomes "1950".
QString AddCentury(const QString& text) {
    return (text.left(2) < QLatin1StringView("50") ? QStringLiteral("20") : QStringLiteral("19")) + text;
}

// Counts up the first run of digits only and leaves what follows it alone. A name without digits
// comes back unchanged.
QString IncrementName(const QString& name, int16_t width) {
    qsizetype start = 0;
    while (start < name.size() && !codefields::IsDigit(name[start]))
        ++start;
    if (start == name.size()) return name;
    qsizetype end = start;
    while (end < name.size() && codefields::IsDigit(name[end]))
        ++end;
    const QString head = name.left(start);
    QString run = name.mid(start, end - start);
    const QString rest = name.mid(end);

    QString result;
    // With a digit below 9 in the run, the carry must stop inside it and the length stays: "VT199"
    // turns its nines to 0 and the 1 to 2, giving "VT200".
    if (run.count(u'9') != run.size()) {
        for (qsizetype i = run.size() - 1; i >= 0; --i) {
            if (run[i] != u'9') {
                run[i] = QChar(run[i].unicode() + 1);
                break;
            }
            run[i] = u'0';
        }
        result = head + run + rest;
    } else {
        // A run of nines grows by one digit, which needs a free place: "VT999" becomes "VT1000" at
        // width 6 but stays "VT999" at width 5. A caller can therefore get the same name back.
        if (vb::Trim(name).size() >= width) return name;
        result = head + u'1' + QString(run.size(), u'0') + rest;
    }
    // Cuts from the left, so the counted end survives rather than the start of the name.
    return result.size() > width ? vb::Right(result, width) : result;
}

void Delay(float milliseconds) {
    // A monotonic clock: unlike a clock of seconds since midnight it keeps counting across midnight.
    if (!(milliseconds > 0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
    if (gAfterDelay) gAfterDelay();
}

// Reads up to the first character that is no hexadecimal digit; no digits at all give 0. Leading
// zeros count as digits and so choose the width: "FFFF" is -1, but "0FFFF" is read as 32 bits,
// 65535, and raises the overflow.
int16_t HexToInt(const QString& text) {
    uint64_t value = 0;
    int digits = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int d = (u >= u'0' && u <= u'9')   ? u - u'0'
                      : (u >= u'A' && u <= u'F') ? u - u'A' + 10
                      : (u >= u'a' && u <= u'f') ? u - u'a' + 10
                                                 : -1;
        if (d < 0) break;
        if (++digits > 8) throw StrovelError(vb::kErrOverflow, QStringLiteral("Overflow"), kSource);
        value = value * 16 + uint64_t(d);
    }
    // Up to four digits form a 16-bit value, up to eight a 32-bit one, both two's complement.
    const int64_t signedValue = digits <= 4 ? int64_t(int16_t(uint16_t(value))) : int64_t(int32_t(uint32_t(value)));
    if (signedValue < INT16_MIN || signedValue > INT16_MAX)
        throw StrovelError(vb::kErrOverflow, QStringLiteral("Overflow"), kSource);
    return int16_t(signedValue);
}

QByteArray ToCodePage(const QString& text) {
    return codepage::Encode(text);
}

QString FromCodePage(const QByteArray& bytes) {
    return codepage::Decode(bytes);
}

QString CharToHex(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("nn");
    // The cast to an unsigned byte keeps codes from 128 up positive, so "é" gives "E9".
    const auto code = uint8_t(ToCodePage(text.left(1)).at(0));
    return QStringLiteral("%1").arg(code, 2, 16, QChar(u'0')).toUpper();
}

QString TextToHex(const QString& text) {
    QStringList pairs;
    for (QChar c : text)
        pairs << CharToHex(QString(c));
    return pairs.join(u' ');
}

// Reads the same 32 bits as unsigned: -1 gives 4294967295.
double UnsignedToDouble(int32_t value) {
    return double(uint32_t(value));
}

QString RemoveApostrophes(const QString& text) {
    QString result = text;
    result.remove(u'\'');
    return result;
}

QString TrimCharacters(const QString& text, const QString& characters) {
    qsizetype b = 0;
    qsizetype e = text.size();
    // The two ends stop where they meet, so a text made up only of the given characters gives
    // empty text.
    while (b < e && characters.contains(text[b]))
        ++b;
    while (e > b && characters.contains(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString CutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul >= 0 ? text.left(nul) : text;
}

} // namespace strovel

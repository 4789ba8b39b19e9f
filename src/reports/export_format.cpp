/*
 * Turns event and configuration values into the text of export fields: standard names, rescaled
 * time codes, quoted values and FLEx columns. The free functions keep no state between calls,
 * though ConvertToOutputRate reads the global rates and can show a message. The KeyKode, ink and
 * footage formatters all end in SixDigitFeet, whose empty result means there is nothing to show.
 * ExportTexts is the one part with a memory, a cache over the system database, so it pays to keep
 * one object for a whole run.
 */
#include "reports/export_format.h"

#include <QStringBuilder>
#include <cmath>

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/msgdialog.h"
#include "platform/vb.h"
#include "reports/export_text.h"
#include "reports/report_rules.h"
#include "strovel_version.h"

namespace strovel {

namespace {

const QString kQuote = QStringLiteral("\"");

// Feet and frames of a footage text "<feet>?<ff>": the feet in six digits (their last six), the separator
// and the last two characters; "" when the text is too short to hold both.
QString SixDigitFeet(const QString& text, const QString& separator) {
    // The source's own separator is dropped, whatever character it is: "123+08" with "&" gives
    // "000123&08". A text of exactly three characters counts as zero feet, so "+08" gives
    // "000000&08".
    if (text.size() < 3) return QString();
    const QStringView feet = QStringView(text).first(text.size() - 3);
    return ZeroPadded(feet.isEmpty() ? QStringView(u"0") : feet, 6) % separator % QStringView(text).last(2);
}

} // namespace

QString ExportVideoStandard(const QString& videoStandard) {
    if (videoStandard == QLatin1StringView("525i/59.94")) return QStringLiteral("NTSC");
    if (videoStandard == QLatin1StringView("1080i/59.94")) return QStringLiteral("1080i/60");
    if (videoStandard == QLatin1StringView("1080p/23.98")) return QStringLiteral("1080p/24");
    if (videoStandard == QLatin1StringView("720p/59.94")) return QStringLiteral("720p/60");
    return videoStandard;
}

QString ExportVideoStdText(const QString& videoStandard, bool hdVideoTC, int videoTCRate) {
    return VideoModeFor(videoStandard, hdVideoTC, videoTCRate).text;
}

QString ExportVersionText(const QString& versionText) {
    const QString version = versionText.isEmpty() ? QStringLiteral(STROVEL_VERSION_TEXT) : versionText;
    const QStringList parts = version.split(QLatin1Char('.'));
    const QString major = parts.value(0, QStringLiteral("0"));
    const QString minor = parts.value(1, QStringLiteral("0"));
    // A missing part counts as zero, so "3.2" gives "3.2.000"; a revision longer than three digits
    // keeps its last three.
    const QString revision = (QStringLiteral("00") + parts.value(2, QStringLiteral("0"))).right(3);
    return major + QLatin1Char('.') + minor + QLatin1Char('.') + revision;
}

QString ConvertToOutputRate(const QString& timeCode) {
    if (giVideoFrameRate != 24) return timeCode;
    // Two frame digits whose converted count is whole: the new digits are made directly.
    const qsizetype n = timeCode.size();
    // isDigit also accepts digits of other scripts, for which subtracting u'0' gives a wrong
    // number, hence the limit to ASCII.
    if (n >= 2 && timeCode[n - 2].isDigit() && timeCode[n - 1].isDigit() && timeCode[n - 2].unicode() < 0x80 &&
        timeCode[n - 1].unicode() < 0x80) {
        const int frames = (timeCode[n - 2].unicode() - u'0') * 10 + (timeCode[n - 1].unicode() - u'0');
        const int scaled = giVideoTCRate * frames;
        // Frame 8 at an output rate of 30 gives 240 / 24 = 10. At 25, frame 4 gives 100, which 24
        // does not divide, so the floating-point path below takes over.
        if (frames % 4 == 0 && scaled % 24 == 0 && scaled / 24 < 100) {
            const int converted = scaled / 24;
            return QStringView(timeCode).left(9) % QChar(u'0' + converted / 10) % QChar(u'0' + converted % 10);
        }
    }
    const double frames = vb::Val(timeCode.right(2));
    // Frames 0, 4, 8 and so on pass; 22 leaves a remainder of 2 and is reported.
    if (std::fmod(frames, 4.0) != 0) {
        MsgDialog(timeCode + QStringLiteral(" not an A frame, can not convert to output video rate."), 48);
        return QString();
    }
    const double converted = double(giVideoTCRate) * frames / double(giVideoFrameRate);
    return timeCode.left(9) + (QStringLiteral("00") + vb::NumberText(converted)).right(2);
}

QString DigitsToTimeCode(const QString& digits, bool dropFrame) {
    // "0102" becomes "01:02:00:00"; the characters are placed without a check that they are
    // digits.
    const QString d = (digits + QStringLiteral("00000000")).left(8);
    const QChar sep = dropFrame ? QLatin1Char(';') : QLatin1Char(':');
    QString out;
    out.reserve(11);
    out += QStringView(d).mid(0, 2);
    out += sep;
    out += QStringView(d).mid(2, 2);
    out += sep;
    out += QStringView(d).mid(4, 2);
    out += sep;
    out += QStringView(d).mid(6, 2);
    return out;
}

QString ExportValueText(const QVariant& value) { return value.isNull() ? QString() : FieldText(value); }

QString OdbValue(const QVariant& value) { return OdbLastValue(value) + QLatin1Char(','); }

QString OdbLastValue(const QVariant& value) { return kQuote + ExportValueText(value) + kQuote; }

// The lists hold whole-rate names, so a raw "1080p/23.98" would match neither and give "". In the
// first list a film rate starting with 24 gives 23.98 and another, Null included, gives 29.97.
QString FlexRateText(const QVariant& filmRate, const QString& standard) {
    const QString rate = filmRate.isNull() ? QString() : filmRate.toString();
    static const QStringList sixty{"NTSC", "525i/60", "1080i/60", "1080p/24", "720p/60"};
    static const QStringList fifty{"PAL", "625i/50", "1080i/50"};
    if (sixty.contains(standard))
        return rate.left(2) == QLatin1StringView("24") ? QStringLiteral("23.98 ") : QStringLiteral("29.97 ");
    if (fifty.contains(standard)) return rate.left(2) + QStringLiteral(".00 ");
    return QString();
}

// Every result must be six characters, since WriteFilmRecord joins it without padding.
QString KeyKodeMakerText(const QVariant& prefix) {
    const QString p = prefix.isNull() ? QString() : prefix.toString();
    const QChar first = p.isEmpty() ? QChar() : p[0];
    if (first == QLatin1Char('K') || first == QLatin1Char('E')) return QStringLiteral("EASTM ");
    if (first == QLatin1Char('F')) return QStringLiteral("FUJI  ");
    if (first == QLatin1Char('A')) return QStringLiteral("AGFA  ");
    return QStringLiteral("      ");
}

QString FlexKeyKodeText(const QVariant& prefix, const QVariant& keyKode, const QString& separator) {
    if (keyKode.isNull()) return QString();
    const QString feet = SixDigitFeet(keyKode.toString(), separator);
    // A KeyKode too short to read drops the prefix as well, so the field is blank as a whole.
    if (feet.isEmpty()) return QString();
    const QString p = prefix.isNull() ? QString() : prefix.toString();
    return Padded(p, 8) % QLatin1Char(' ') % feet;
}

QString FlexInkText(const QString& separator, bool useInk, const QVariant& inkIn, const QVariant& absFramesIn) {
    const QVariant& source = useInk ? inkIn : absFramesIn;
    if (source.isNull()) return QString();
    if (useInk) return SixDigitFeet(source.toString(), separator);
    bool ok = false;
    const double count = source.toDouble(&ok);
    // Text that is no number and a negative count do not reach the feet conversion. A count of 100
    // is 6 feet and 4 frames, "000006+04".
    if (!ok || count < 0) return QString();
    return SixDigitFeet(FilmFramesToFeetFrames(count, true, 64, 4, 64, 0), separator);
}

QString FlexFootageText(const QString& separator, const QVariant& footage) {
    if (footage.isNull()) return QString();
    const QString text = footage.toString();
    return SixDigitFeet(text.isEmpty() ? QStringLiteral("0000+00") : text, separator);
}

QString ExportTexts::Gauge(const QString& description, const QString& field) {
    return Lookup(QStringLiteral("Film Gauge"), description, field);
}

QString ExportTexts::Rate(const QString& description, const QString& field) {
    return Lookup(QStringLiteral("Film Rate"), description, field);
}

QString ExportTexts::Lookup(const QString& table, const QString& description, const QString& field) {
    // The control character keeps the three parts from running together into the key of another
    // entry.
    const QString key = table + QLatin1Char('\x1f') + field + QLatin1Char('\x1f') + description;
    const auto found = cache_.constFind(key);
    if (found != cache_.constEnd()) return *found;
    // An empty result is cached too, so a description without a row costs one look-up; a row
    // changed later is not seen by this object.
    const QString text = LookupString(gdbSystem, table, QStringLiteral("Description"), field, description);
    cache_.insert(key, text);
    return text;
}

} // namespace strovel

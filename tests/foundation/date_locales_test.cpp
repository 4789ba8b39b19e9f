// Every date the program shows is read back as the same date in every locale the system has, and so is a date
// typed in the form a refusal asks for; six digits keep their reading in the short date form's order.
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "platform/vb_date.h"
#include "support/scoped_locale.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace strovel;

namespace {

// The date as six digits, two for each of day, month and year in the short date form's order.
QString SixDigits(const QDate& date) {
    QString digits;
    for (QChar c : vb::ShortDateQtPattern()) {
        const QString field = c == u'd'   ? QStringLiteral("dd")
                              : c == u'M' ? QStringLiteral("MM")
                                          : QStringLiteral("yy");
        if (QStringLiteral("dMy").contains(c) && !digits.contains(field)) digits += field;
    }
    return date.toString(digits);
}

// The pattern a refusal names ("yyyy. mm. dd.") filled in with the date, as an operator types it.
QString TypedAsAsked(const QDate& date) {
    return ShortDatePattern()
        .replace(QStringLiteral("yyyy"), date.toString(QStringLiteral("yyyy")))
        .replace(QStringLiteral("yy"), date.toString(QStringLiteral("yy")))
        .replace(QStringLiteral("mm"), date.toString(QStringLiteral("MM")))
        .replace(QStringLiteral("dd"), date.toString(QStringLiteral("dd")));
}

} // namespace

TEST(DateLocales, EveryDateShownOrTypedAsAskedIsReadBackInEveryInstalledLocale) {
    const QStringList locales = test::InstalledLocales();
    // The locales of the system (Debian's locales-all, which scripts/setup installs); Korean writes its short date
    // with blanks and a closing dot, a form the numeric reading does not take.
    ASSERT_TRUE(locales.contains(QStringLiteral("ko_KR"))) << "locales-all is not installed (scripts/setup)";
    // A day above 12, the first and the last day of a year, a leap day, years of both centuries.
    const QDate dates[] = {QDate(2026, 12, 16), QDate(2027, 1, 1),  QDate(1999, 12, 31),
                           QDate(2024, 2, 29),  QDate(1987, 7, 23), QDate(2035, 6, 30)};
    int checked = 0;
    for (const QString& name : locales) {
        test::ScopedLocale locale(name.toLatin1().constData());
        SCOPED_TRACE(name.toStdString() + " (" + vb::ShortDateQtPattern().toStdString() + ")");
        for (const QDate& date : dates) {
            const QDateTime midnight(date, QTime(0, 0)), afternoon(date, QTime(14, 7, 9));
            // The Production window's date, yesterday's put back after a refusal, the daily roll record's and the
            // event editor's boxes (a stored date, with its time of day where it has one), the form a refusal asks
            // for.
            const QString shown[] = {vb::Format(date, QStringLiteral("Short Date")), DateToText(midnight),
                                     DateToText(afternoon), NzString(afternoon), TypedAsAsked(date)};
            for (const QString& text : shown) {
                QString result = QStringLiteral("kept");
                EXPECT_TRUE(ParseDateEntry(text, result)) << text.toStdString();
                EXPECT_EQ(result, QStringLiteral("kept")) << text.toStdString();
                EXPECT_EQ(TextToDateOrNull(text).toDateTime().date(), date) << text.toStdString();
                ++checked;
            }
            EXPECT_EQ(TextToDateOrNull(DateToText(afternoon)).toDateTime(), afternoon);
            // Six digits: read in the short date form's order alone (a two-digit year in 1930 to 2029), and
            // written in the short date form.
            if (date.year() >= 1930 && date.year() <= 2029) {
                QString result;
                EXPECT_TRUE(ParseDateEntry(SixDigits(date), result)) << SixDigits(date).toStdString();
                EXPECT_EQ(result, vb::Format(date, QStringLiteral("Short Date"))) << SixDigits(date).toStdString();
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The locale's own form is read with its numbers in its order only, its blanks and direction marks free and its
// text around the numbers optional; what is not its form or the numeric one stays refused.
TEST(DateLocales, TheLocalesOwnFormIsReadInItsOrder) {
    const struct {
        const char* locale;
        const char* text;
        QDate date; // invalid: refused
    } cases[] = {
        {"ko_KR", "2026. 12. 16.", QDate(2026, 12, 16)},
        {"ko_KR", " 2026.12. 16 ", QDate(2026, 12, 16)},
        {"ko_KR", "2026.\u00a012.\u00a016.", QDate(2026, 12, 16)},
        {"ko_KR", "26. 12. 16.", QDate(2026, 12, 16)}, // the form the unit's date window gets
        {"ko_KR", "2026. 12. 16. 14:07", QDate(2026, 12, 16)},
        {"ko_KR", "16. 12. 2026.", QDate()},
        {"ko_KR", "2026. 13. 45.", QDate()},
        {"ko_KR", "2026. 12. 1 6.", QDate()},
        {"ko_KR", "2026. 12. 16. 25:00", QDate()},
        {"hu_HU", "2026. 02. 29.", QDate()},
        {"hu_HU", "2024. 02. 29.", QDate(2024, 2, 29)},
        {"bg_BG", "16.12.2026 г.", QDate(2026, 12, 16)},
        {"bg_BG", "16.12.2026 Г.", QDate(2026, 12, 16)},
        {"bg_BG", "16.12.2026 x.", QDate()},
        {"sk_SK", "1. 2. 2027", QDate(2027, 2, 1)},
        {"ar_EG", "16\u200f/12\u200f/2026", QDate(2026, 12, 16)},
        {"ar_EG", "16/12/2026", QDate(2026, 12, 16)},
        {"sr_RS", "16.12.26.", QDate(2026, 12, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " [" + c.text + "]");
        test::ScopedLocale locale(c.locale);
        EXPECT_EQ(vb::RecogniseDate(QString::fromUtf8(c.text)).date(), c.date);
    }
}

// A date being typed is read only once it is whole in the short date form's shape: its year with the form's four
// digits in the form's place, its end the form's closing text or a last number that takes no more digits; digits
// alone are whole at eight. Whatever is shorter, or another order, waits for the box to be left.
TEST(DateLocales, ADateTypedIsWholeOnlyInTheFormsShape) {
    const struct {
        const char* locale;
        const char* typed;
        bool whole;
    } cases[] = {
        {"de_DE", "14. 12. 2026", true},   {"de_DE", "14. 12. 20", false},  {"de_DE", "14. 12. 202", false},
        {"de_DE", "14.12. 2026", true},    {"de_DE", "14.12. 20", false},   {"de_DE", "1. 12. 2026", true},
        {"de_DE", "1. 12. 202", false},    {"de_DE", "141226", false},       {"de_DE", "14-12-2026", true},
        {"de_DE", "2026-12-14", false},    {"de_DE", "14.13.2026", true},   {"de_DE", "14.12.2026 1", false},
        {"ko_KR", "2026. 12. 15.", true},  {"ko_KR", "2026. 12. 15", false}, {"ko_KR", "2026. 12. 1", false},
        {"ko_KR", "2026. 13. 1", false},   {"ko_KR", "2026. 12. 1.", true}, {"ko_KR", "2026-12-15", false},
        {"ko_KR", "2026-1", false},        {"ko_KR", "26-12-01", false},    {"ko_KR", "26-12-", false},
        {"ko_KR", "26. 12. 1.", false},    {"ko_KR", "261201", false},       {"ko_KR", "2026. 13. 45.", true},
        {"en_GB", "25.11.2026", true},     {"en_GB", "25.11.", false},      {"en_GB", "25/11/20", false},
        {"en_GB", "2026-11-25", false},    {"en_GB", "2026-11-2", false},   {"en_GB", "25/11/2026", true},
        {"de_CH", "25-11-2026", true},     {"de_CH", "25-11-", false},      {"lt_LT", "2026/11/25", true},
        {"lt_LT", "2026/11/2", false},     {"lt_LT", "2026-11-25", true},   {"lt_LT", "25.11.2026", false},
        {"ja_JP", "2026/11/25", true},     {"ja_JP", "2026-11-2", false},   {"ja_JP", "26/11/25", false},
        {"ja_JP", "2026/11/", false},      {"bg_BG", "16.12.2026", false},  {"bg_BG", "16.12.2026 \u0433.", true},
        {"en_US", "12/31/2024", true},     {"en_US", "1/2/2024", true},     {"en_US", "1/2/24", false},
        // Digits alone are whole at eight: six may be the start of eight.
        {"de_DE", "14122026", true},       {"ko_KR", "12152026", true},     {"ja_JP", "1220202", false},
        {"en_US", "121420", false},        {"en_US", "123456789", false},   {"en_US", "12/17/202", false},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        SCOPED_TRACE(std::string(c.locale) + " (" + vb::ShortDateQtPattern().toStdString() + ") [" + c.typed + "]");
        EXPECT_EQ(vb::DateTypedWhole(QString::fromUtf8(c.typed)), c.whole);
    }
}

// In every installed locale, a date typed as the refusal asks for it is whole once typed to its end and not before,
// and no part of a date as the program shows it is whole before its end: a date read while typed is never cut short.
TEST(DateLocales, NoDateIsWholeBeforeItsEndInAnyInstalledLocale) {
    const QStringList locales = test::InstalledLocales();
    ASSERT_TRUE(locales.contains(QStringLiteral("ko_KR"))) << "locales-all is not installed (scripts/setup)";
    const QDate dates[] = {QDate(2026, 12, 16), QDate(2027, 1, 1), QDate(1999, 11, 30)};
    for (const QString& name : locales) {
        test::ScopedLocale locale(name.toLatin1().constData());
        SCOPED_TRACE(name.toStdString() + " (" + vb::ShortDateQtPattern().toStdString() + ")");
        for (const QDate& date : dates) {
            const QString asked = TypedAsAsked(date), shown = vb::Format(date, QStringLiteral("Short Date"));
            EXPECT_TRUE(vb::DateTypedWhole(asked)) << asked.toStdString();
            for (const QString& text : {asked, shown})
                for (qsizetype length = 1; length < text.trimmed().size(); ++length)
                    EXPECT_FALSE(vb::DateTypedWhole(text.left(length))) << text.left(length).toStdString();
        }
    }
}

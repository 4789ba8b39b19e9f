#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "headoffset/film_pictures.h"

using namespace strovel::headoffset;

namespace {
using P = FilmPicture;
using S = BarcodeStrip;
} // namespace

// The KeyKode wizard's picture by gauge: Step 2's strip position, then Step 3's by perf, a perf
// (31 pixels) further left each, entries past the last perf at the last position.
TEST(FilmPictures, KeyKodeWizardByGaugeAndPerf) {
    const struct {
        const char* gauge;
        int perfIndex;
        PictureChoice expected;
    } cases[] = {
        {"FG1620", -1, {P::KeyKode16mm, S::None, 0}},
        {"FG1620", 0, {P::KeyKode16mm, S::None, 0}},
        {"FG353P", -1, {P::KeyKode35mm3Perf, S::Normal, 241}},
        {"FG353P", 0, {P::KeyKode35mm3Perf, S::Normal, 272}},
        {"FG353P", 2, {P::KeyKode35mm3Perf, S::Normal, 210}},
        {"FG353P", 5, {P::KeyKode35mm3Perf, S::Normal, 210}},
        {"FG354P", -1, {P::KeyKode35mm4Perf, S::Normal, 241}},
        {"FG354P", 3, {P::KeyKode35mm4Perf, S::Normal, 148}},
        {"FG354R", -1, {P::KeyKode35mm4Perf, S::Reversed, 143}},
        {"FG354R", 1, {P::KeyKode35mm4Perf, S::Reversed, 112}},
        {"FG354R", 7, {P::KeyKode35mm4Perf, S::Reversed, 50}},
        {"fg354p", -1, {}},
        {"FG161P", -1, {}},
        {"FG65FP", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyKodeWizardPicture(c.gauge, c.perfIndex), c.expected) << c.gauge << " " << c.perfIndex;
}

TEST(FilmPictures, FilmTCWizardByKindAndGauge) {
    const struct {
        FilmTCKind kind;
        const char* gauge;
        PictureChoice expected;
    } cases[] = {
        {FilmTCKind::ARRI, "FG1620", {P::Arri16mm, S::None, 0}},
        {FilmTCKind::ARRI, "FG354P", {P::Arri35mm4Perf, S::Normal, 241}},
        {FilmTCKind::ARRI, "FG354R", {P::Arri35mm4Perf, S::Reversed, 236}},
        {FilmTCKind::ARRI, "FG353P", {}},
        {FilmTCKind::Matrix, "FG1620", {P::Matrix16mm, S::None, 0}},
        {FilmTCKind::Matrix, "FG353P", {P::Matrix35mm3Perf, S::Normal, 117}},
        {FilmTCKind::Matrix, "FG354P", {P::Matrix35mm4Perf, S::Normal, 117}},
        {FilmTCKind::Matrix, "FG354R", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilmTCWizardPicture(c.kind, c.gauge), c.expected) << c.gauge;
}

// The time code the film time-code wizard tells the operator to look for is readable on each of its
// pictures: a font of 12 pixels or more, the whole text inside the picture, no bar-code strip over it.
TEST(FilmPictures, TheTimeCodeOfEachFilmTCPictureIsReadableAndUncovered) {
    for (const FilmTCKind kind : {FilmTCKind::ARRI, FilmTCKind::Matrix})
        for (const char* gauge : {"FG1620", "FG353P", "FG354P", "FG354R"}) {
            const PictureChoice choice = FilmTCWizardPicture(kind, gauge);
            if (choice.picture == P::None) continue;
            const TimeCodeMark mark = TimeCodeMarkOf(choice.picture);
            EXPECT_EQ(mark.text, kind == FilmTCKind::ARRI ? "15:41:22:00" : "15:41:22") << gauge;
            EXPECT_GE(mark.pixels, 12) << gauge;
            QFont font(QStringLiteral("Sans Serif"));
            font.setPixelSize(mark.pixels);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(mark.text), mark.area.width()) << gauge;
            EXPECT_TRUE(QRect(QPoint(0, 0), PictureSize(choice.picture)).contains(mark.area)) << gauge;
            EXPECT_FALSE(mark.area.intersects(StripRect(choice))) << gauge;
        }
}

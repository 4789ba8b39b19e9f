#pragma once

// The pictures of the learning wizards: strips of film with their frames and perforations, and the
// KeyKode bar-code strip laid over their edge; which one a row's gauge shows, and where. The
// pictures are drawn by the program and registered by name for the wizards' picture labels.

#include <QRect>
#include <QSize>
#include <QString>

#include "headoffset/calibration_commands.h"

namespace strovel::headoffset {

enum class FilmPicture {
    None,
    KeyKode35mm4Perf,
    KeyKode35mm3Perf,
    KeyKode16mm,
    Arri16mm,
    Arri35mm4Perf,
    Matrix16mm,
    Matrix35mm3Perf,
    Matrix35mm4Perf,
};
// The bar-code strip: bars first with the number upside down, or the number upright first.
enum class BarcodeStrip { None, Normal, Reversed };

struct PictureChoice {
    FilmPicture picture = FilmPicture::None;
    BarcodeStrip strip = BarcodeStrip::None;
    int stripLeft = 0; // pixels from the page's left edge
    bool operator==(const PictureChoice&) const = default;
};

// Pixels from the page's left edge where every film picture sits.
inline constexpr int kPictureLeft = 20;

// The KeyKode wizard's picture of a gauge: on Step 2 (perfIndex -1), or on Step 3 with the perf list's
// entry (0 for perf 1); entries past the last perf take the last position.
PictureChoice KeyKodeWizardPicture(const QString& gauge, int perfIndex = -1);
// The film time-code wizard's picture of a kind and gauge (the same on Steps 2 and 3).
PictureChoice FilmTCWizardPicture(FilmTCKind kind, const QString& gauge);

// Size in pixels.
QSize PictureSize(FilmPicture picture);
QSize StripSize();
// Where a choice's bar-code strip lies on its picture, in the picture's pixels (empty for none).
QRect StripRect(const PictureChoice& choice);

// The time code a film time-code picture shows (printed on the edge, or on the slate in the
// reference frame): its text, where it is drawn in the picture's pixels and its font's pixel size.
struct TimeCodeMark {
    QString text;
    QRect area;
    int pixels = 0;
};
// Nothing shown: an empty mark.
TimeCodeMark TimeCodeMarkOf(FilmPicture picture);
// The registered names of the pictures ("" for none).
QString PictureName(FilmPicture picture);
QString StripName(BarcodeStrip strip);
// Registers every picture's painter (once).
void RegisterFilmPictures();

} // namespace strovel::headoffset

/*
 * Draws the wizards' film pictures and bar-code strips in code and decides which of them a gauge
 * gets and where the strip lies. Drawing starts from a picture's fixed pixel size: ArtOf adds
 * perfs and marking, LayoutOf derives the edge bands and frames, and DrawFilm paints from that
 * layout. Queries for the time code or the strip's place use the same sizes and helpers as the
 * painters, so their answers match the drawn pixels. RegisterFilmPictures hands the painters over
 * under the names that PictureName and StripName return.
 */
#include "headoffset/film_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "platform/controls/view.h"

namespace strovel::headoffset {

namespace {

// The drawn perforations and the strip's Step 3 moves both use this pitch, which keeps the strip
// in register with the film from perf to perf.
constexpr int kPerfPitch = 31; // pixels a perf; the strip moves by one perf at a time
constexpr int kStripTop = 11;   // the strip's top over a picture's upper edge
constexpr int kStripAboveBottom = 20; // the reversed strip's top, up from the picture's lower edge
constexpr int kLargestMark = 16;      // the largest font of a time code

PictureChoice Choose(FilmPicture picture, BarcodeStrip strip = BarcodeStrip::None, int left = 0) {
    return {picture, strip, left};
}

// What a film drawing shows beyond frames and perforations.
enum class Marking { KeyKodeEdge, ArriSlate, MatrixEdge };

struct FilmArt {
    QSize size;
    int perfsPerFrame = 4; // 0: 16 mm, one perf a frame along one edge
    Marking marking = Marking::KeyKodeEdge;
};

// Matrix35mm4Perf and None both leave the switch and share the last return. For None that means a
// Matrix marking on an invalid size, so callers must keep None out.
FilmArt ArtOf(FilmPicture picture) {
    switch (picture) {
    case FilmPicture::KeyKode35mm4Perf:
        return {PictureSize(picture), 4, Marking::KeyKodeEdge};
    case FilmPicture::KeyKode35mm3Perf:
        return {PictureSize(picture), 3, Marking::KeyKodeEdge};
    case FilmPicture::KeyKode16mm:
        return {PictureSize(picture), 0, Marking::KeyKodeEdge};
    case FilmPicture::Arri16mm:
        return {PictureSize(picture), 0, Marking::ArriSlate};
    case FilmPicture::Arri35mm4Perf:
        return {PictureSize(picture), 4, Marking::ArriSlate};
    case FilmPicture::Matrix16mm:
        return {PictureSize(picture), 0, Marking::MatrixEdge};
    case FilmPicture::Matrix35mm3Perf:
        return {PictureSize(picture), 3, Marking::MatrixEdge};
    case FilmPicture::Matrix35mm4Perf:
    case FilmPicture::None:
        break;
    }
    return {PictureSize(picture), 4, Marking::MatrixEdge};
}

// Where the parts of a film drawing lie.
struct FilmLayout {
    int edge = 0;  // the band along each edge
    int pitch = 0; // a frame's length
    QRect picture;
    QRect reference; // the second frame, which the operator marks
};

// Integer division sets the bands. KeyKode 35 mm 4-perf, 515 by 246: edge 246 / 6 = 41, pitch 4 *
// 31 = 124, picture 164 high from y 41, reference 118 by 156 at (128, 45). KeyKode 16 mm, 515 by
// 166, gets edge 33 and a reference of 114 by 92 at (124, 37).
FilmLayout LayoutOf(const FilmArt& art) {
    FilmLayout l;
    const int w = art.size.width();
    const int h = art.size.height();
    const bool sixteen = art.perfsPerFrame == 0;
    l.edge = sixteen ? h / 5 : h / 6;
    // A 16 mm frame is wider than it is high, one perf beside each.
    l.pitch = sixteen ? 120 : art.perfsPerFrame * kPerfPitch;
    l.picture = QRect(0, l.edge, w, h - 2 * l.edge);
    // Must stay equal to the second pass of DrawFilm's frame loop, where x is 2 + pitch; otherwise
    // the marks would sit off the frame that is drawn.
    l.reference = QRect(2 + l.pitch + 2, l.picture.top() + 4, l.pitch - 6, l.picture.height() - 8);
    return l;
}

QFont MarkFont(int pixels) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    return font;
}

// The largest font, up to kLargestMark pixels, whose text fits the area with a little room.
int FittingPixels(const QString& text, const QRect& area) {
    // Two pixels of height are kept free, so a 28-pixel slate starts at min(16, 26) = 16.
    // Shrinking ends at 6 pixels even if the text is still too wide.
    int pixels = std::min(kLargestMark, area.height() - 2);
    while (pixels > 6 && QFontMetrics(MarkFont(pixels)).horizontalAdvance(text) > area.width() - 4)
        --pixels;
    return pixels;
}

// The slate inside the reference frame, and the area of its text.
QRect SlateOf(const QRect& frame) {
    const int width = std::min(frame.width() - 8, frame.width() * 5 / 6);
    return QRect(frame.center().x() - width / 2, frame.center().y() - 14, width, 28);
}

// The printed time of the Matrix edge: beside the reference frame, below where the bar-code strip
// lies on 35 mm film so that the strip never covers it.
QRect PrintedTimeOf(const FilmLayout& l, bool sixteen) {
    // On 35 mm the strip covers rows 11 to 19, so the text area starts at 11 + 9 + 1 = 21 and has
    // 20 rows left in a 41-pixel band. The 16 mm pictures get no strip and use the whole band.
    const int top = sixteen ? 0 : kStripTop + StripSize().height() + 1;
    return QRect(l.reference.left() - 4, top, 100, l.edge - top);
}

const QColor kBase(58, 44, 30);
const QColor kPerf(236, 232, 220);
const QColor kEdgeText(250, 214, 120);

void DrawBars(QPainter& p, const QRect& area) {
    p.fillRect(area, Qt::white);
    int x = area.left() + 2;
    for (int i = 0; x < area.right() - 2; ++i) {
        // The widths come from the index alone, so the pattern is the same on each call and
        // carries no number. Bars 0 to 4 are 3, 1, 1, 2 and 1 pixels wide; even ones are black,
        // odd ones are white gaps.
        const int width = 1 + (i * 7 % 5 == 0 ? 1 : 0) + (i % 3 == 0 ? 1 : 0);
        if (i % 2 == 0) p.fillRect(QRect(x, area.top() + 1, width, area.height() - 2), Qt::black);
        x += width;
    }
}

void DrawSmallText(QPainter& p, const QRect& area, const QString& text, const QColor& color, int pixels,
                   bool upsideDown = false) {
    p.save();
    p.setFont(MarkFont(pixels));
    p.setPen(color);
    if (upsideDown) {
        p.translate(area.center());
        p.rotate(180);
        p.translate(-area.center());
    }
    p.drawText(area, Qt::AlignCenter, text);
    p.restore();
}

// A grease-pencil "A" on the reference frame's margin.
void DrawGreaseMark(QPainter& p, const QRect& frame) {
    p.save();
    QPen pen(QColor(255, 255, 240), 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int h = std::min(26, frame.height() / 3);
    const QPoint top(frame.left() + 14, frame.top() + 6);
    p.drawLine(top, top + QPoint(-8, h));
    p.drawLine(top, top + QPoint(8, h));
    p.drawLine(top + QPoint(-5, h * 2 / 3), top + QPoint(5, h * 2 / 3));
    p.restore();
}

// A time-code smart slate inside the reference frame.
void DrawSlate(QPainter& p, const TimeCodeMark& mark) {
    p.fillRect(mark.area, QColor(20, 20, 20));
    p.setPen(QColor(200, 200, 200));
    p.drawRect(mark.area.adjusted(0, 0, -1, -1));
    DrawSmallText(p, mark.area, mark.text, QColor(255, 60, 40), mark.pixels);
}

// Serves both the painting and TimeCodeMarkOf, so the reported rectangle and font size are those
// drawn. KeyKode pictures return before the fitting, with an empty text and 0 pixels.
TimeCodeMark MarkOf(const FilmArt& art) {
    const FilmLayout l = LayoutOf(art);
    TimeCodeMark mark;
    switch (art.marking) {
    case Marking::KeyKodeEdge:
        return mark;
    case Marking::ArriSlate:
        mark.text = QStringLiteral("15:41:22:00");
        mark.area = SlateOf(l.reference);
        break;
    case Marking::MatrixEdge:
        mark.text = QStringLiteral("15:41:22");
        mark.area = PrintedTimeOf(l, art.perfsPerFrame == 0);
        break;
    }
    mark.pixels = FittingPixels(mark.text, mark.area);
    return mark;
}

// Paints back to front: base, perforations, frames, then the marking, which has to lie over the
// others.
QPixmap DrawFilm(const FilmArt& art) {
    QPixmap pixmap(art.size);
    pixmap.fill(kBase);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = art.size.width();
    const int h = art.size.height();
    const bool sixteen = art.perfsPerFrame == 0;
    const FilmLayout layout = LayoutOf(art);
    const int edge = layout.edge;
    const int pitch = layout.pitch;
    const QRect& picture = layout.picture;

    // Perforations: both edges on 35 mm, the lower edge on 16 mm (its upper edge carries the codes).
    const QSize perf = sixteen ? QSize(16, edge / 2) : QSize(14, std::max(8, edge / 2));
    // On 35 mm 4-perf the holes start at x = 8, 39, 70 and 101 while the frame spans 4 to 121; the
    // next hole, at 132, belongs to the next frame. On 16 mm the step is a whole frame, giving one
    // hole each.
    for (int x = 8; x < w; x += sixteen ? pitch : kPerfPitch) {
        p.setBrush(kPerf);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(QPoint(x, h - edge + (edge - perf.height()) / 2), perf), 3, 3);
        if (!sixteen) p.drawRoundedRect(QRect(QPoint(x, (edge - perf.height()) / 2), perf), 3, 3);
    }

    // Frames of picture with frame lines between them; the second one is the reference frame.
    const QRect& reference = layout.reference;
    for (int x = 2; x < w; x += pitch) {
        const QRect frame(x + 2, picture.top() + 4, pitch - 6, picture.height() - 8);
        QLinearGradient shade(frame.topLeft(), frame.bottomRight());
        shade.setColorAt(0, QColor(120, 150, 175));
        shade.setColorAt(1, QColor(70, 95, 120));
        p.setBrush(shade);
        p.setPen(QPen(QColor(20, 16, 12), 1));
        p.drawRect(frame);
    }

    switch (art.marking) {
    case Marking::KeyKodeEdge:
        // KeyKodeWizardPicture lays no strip over 16 mm film, so its bars and number are part of
        // the drawing; on 35 mm the separate strip shows them and the picture leaves them out.
        if (sixteen) {
            DrawBars(p, QRect(reference.left(), 4, 120, edge / 2));
            DrawSmallText(p, QRect(reference.left() + 124, 0, 140, edge), QStringLiteral("KJ 23 1234 5678"),
                          kEdgeText, std::max(8, edge / 2));
        }
        break;
    case Marking::ArriSlate:
        DrawGreaseMark(p, reference);
        DrawSlate(p, MarkOf(art));
        break;
    case Marking::MatrixEdge: {
        DrawGreaseMark(p, reference);
        // Machine-readable code blocks along the upper edge, the time printed between two of them.
        const int band = sixteen ? edge : edge;
        for (int x = 4; x < w; x += 90) {
            const QRect block(x, band / 4, 40, band / 2);
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 3; ++j)
                    if ((i * 5 + j * 3 + x) % 4 != 0)
                        p.fillRect(QRect(block.left() + i * 5, block.top() + j * block.height() / 3, 3,
                                         std::max(2, block.height() / 3 - 1)),
                                   kEdgeText);
        }
        const TimeCodeMark printed = MarkOf(art);
        // Clears what lies under the time first. On 4-perf film the area spans x 124 to 223 and
        // overlaps the blocks at 94 and 184, which would otherwise show through the digits.
        p.fillRect(printed.area, kBase);
        DrawSmallText(p, printed.area, printed.text, kEdgeText, printed.pixels);
        break;
    }
    }
    return pixmap;
}

// Of the strip's 263 pixels the bars take 150 and the number the other 113, whichever end each is
// at.
QPixmap DrawStrip(bool reversed) {
    QPixmap pixmap(StripSize());
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    const int w = pixmap.width();
    const int h = pixmap.height();
    const int bars = 150;
    const QString number = QStringLiteral("KJ 23 1234 5678");
    if (reversed) {
        DrawSmallText(p, QRect(0, 0, w - bars, h), number, Qt::black, h);
        DrawBars(p, QRect(w - bars, 0, bars, h));
    } else {
        DrawBars(p, QRect(0, 0, bars, h));
        DrawSmallText(p, QRect(bars, 0, w - bars, h), number, Qt::black, h, true);
    }
    return pixmap;
}

} // namespace

// A negative perfIndex selects the Step 2 position. For FG353P that is 241, while indexes 0, 1 and
// 2 give 272, 241 and 210, and higher ones stay at 210. FG1620 has no strip, so its index is
// ignored; a gauge not listed gives an empty choice, with no picture.
PictureChoice KeyKodeWizardPicture(const QString& gauge, int perfIndex) {
    struct Row {
        const char* gauge;
        FilmPicture picture;
        BarcodeStrip strip;
        int step2;
        int perfs; // positions on Step 3, from step3First down by a perf each
        int step3First;
    };
    static const Row rows[] = {
        {"FG1620", FilmPicture::KeyKode16mm, BarcodeStrip::None, 0, 0, 0},
        {"FG353P", FilmPicture::KeyKode35mm3Perf, BarcodeStrip::Normal, 241, 3, 272},
        {"FG354P", FilmPicture::KeyKode35mm4Perf, BarcodeStrip::Normal, 241, 4, 241},
        {"FG354R", FilmPicture::KeyKode35mm4Perf, BarcodeStrip::Reversed, 143, 4, 143},
    };
    for (const Row& row : rows) {
        if (gauge != QLatin1String(row.gauge)) continue;
        if (row.strip == BarcodeStrip::None) return Choose(row.picture);
        if (perfIndex < 0) return Choose(row.picture, row.strip, row.step2);
        return Choose(row.picture, row.strip, row.step3First - kPerfPitch * std::min(perfIndex, row.perfs - 1));
    }
    return {};
}

// Kinds other than ARRI are handled as Matrix. Pairs without a drawing, ARRI with FG353P and
// Matrix with FG354R, fall through to an empty choice, as does an unknown gauge.
PictureChoice FilmTCWizardPicture(FilmTCKind kind, const QString& gauge) {
    const bool arri = kind == FilmTCKind::ARRI;
    if (gauge == QLatin1String("FG1620")) return Choose(arri ? FilmPicture::Arri16mm : FilmPicture::Matrix16mm);
    if (arri && gauge == QLatin1String("FG354P"))
        return Choose(FilmPicture::Arri35mm4Perf, BarcodeStrip::Normal, 241);
    if (arri && gauge == QLatin1String("FG354R"))
        return Choose(FilmPicture::Arri35mm4Perf, BarcodeStrip::Reversed, 236);
    if (!arri && gauge == QLatin1String("FG353P"))
        return Choose(FilmPicture::Matrix35mm3Perf, BarcodeStrip::Normal, 117);
    if (!arri && gauge == QLatin1String("FG354P"))
        return Choose(FilmPicture::Matrix35mm4Perf, BarcodeStrip::Normal, 117);
    return {};
}

QSize PictureSize(FilmPicture picture) {
    switch (picture) {
    case FilmPicture::KeyKode35mm4Perf:
        return {515, 246};
    case FilmPicture::KeyKode35mm3Perf:
        return {515, 239};
    case FilmPicture::KeyKode16mm:
        return {515, 166};
    case FilmPicture::Arri16mm:
    case FilmPicture::Matrix16mm:
        return {518, 166};
    case FilmPicture::Arri35mm4Perf:
        return {506, 246};
    case FilmPicture::Matrix35mm3Perf:
        return {504, 251};
    case FilmPicture::Matrix35mm4Perf:
        return {502, 252};
    case FilmPicture::None:
        break;
    }
    return {};
}

QSize StripSize() {
    return {263, 9};
}

// stripLeft counts from the page, so the picture's own offset of 20 is taken off. ARRI FG354P
// gives x = 241 - 20 = 221 at y 11; ARRI FG354R, 246 high, gives x = 216 at y = 246 - 20 = 226.
QRect StripRect(const PictureChoice& choice) {
    if (choice.strip == BarcodeStrip::None || choice.picture == FilmPicture::None) return {};
    const int top = choice.strip == BarcodeStrip::Normal ? kStripTop
                                                         : PictureSize(choice.picture).height() - kStripAboveBottom;
    return QRect(QPoint(choice.stripLeft - kPictureLeft, top), StripSize());
}

TimeCodeMark TimeCodeMarkOf(FilmPicture picture) {
    // Without this test None would come back from MarkOf with a Matrix time.
    if (picture == FilmPicture::None) return {};
    return MarkOf(ArtOf(picture));
}

// Indexed by the enum's value, so the names must stay in FilmPicture's order and a new enumerator
// needs its own entry; without one the index would run past the array.
QString PictureName(FilmPicture picture) {
    static const char* const names[] = {"",
                                        "strovel-film-35mm-4perf",
                                        "strovel-film-35mm-3perf",
                                        "strovel-film-16mm",
                                        "strovel-film-16mm-arri",
                                        "strovel-film-35mm-4perf-arri",
                                        "strovel-film-16mm-matrix",
                                        "strovel-film-35mm-3perf-matrix",
                                        "strovel-film-35mm-4perf-matrix"};
    return QLatin1String(names[static_cast<int>(picture)]);
}

QString StripName(BarcodeStrip strip) {
    switch (strip) {
    case BarcodeStrip::Normal:
        return QStringLiteral("strovel-keykode-barcode");
    case BarcodeStrip::Reversed:
        return QStringLiteral("strovel-keykode-barcode-reversed");
    case BarcodeStrip::None:
        break;
    }
    return {};
}

void RegisterFilmPictures() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Starts at 1 because None has no painter, and ends at Matrix35mm4Perf, which must therefore
    // stay the last enumerator. Each painter captures its picture by value, since it may run after
    // the loop is over.
    for (int i = 1; i <= static_cast<int>(FilmPicture::Matrix35mm4Perf); ++i) {
        const auto picture = static_cast<FilmPicture>(i);
        controls::RegisterPicture(PictureName(picture), [picture] { return DrawFilm(ArtOf(picture)); });
    }
    controls::RegisterPicture(StripName(BarcodeStrip::Normal), [] { return DrawStrip(false); });
    controls::RegisterPicture(StripName(BarcodeStrip::Reversed), [] { return DrawStrip(true); });
}

} // namespace strovel::headoffset

#include "support/film_reel.h"

#include <QRegularExpression>

namespace strovel::test {

namespace {

uint8_t Bcd(int64_t value) {
    const auto v = static_cast<int>(value % 100);
    return static_cast<uint8_t>(v / 10 * 16 + v % 10);
}

// Perf marks of the packet: bit 0x40 alone perf 1, 0x20 alone perf 2, both perf 3.
uint8_t PerfBits(int perf) {
    switch (perf) {
    case 1: return 0x40;
    case 2: return 0x20;
    case 3: return 0x60;
    default: return 0;
    }
}

// Frames of a key on 3-perf film with 64 perforations a key: a key whose count starts at perf 3
// holds 22 frames, the others 21, so three keys are 64 frames.
int ThreePerfKeyFrames(int perf) {
    return perf == 3 ? 22 : 21;
}

// Which film frame of the 3:2 cadence the first field of each of five video frames shows
// (A A, B B, B C, C D, D D), and the first video frame of each of the four film frames.
constexpr std::array<int, 5> kCadenceFilm{0, 1, 1, 2, 3};
constexpr std::array<int, 4> kCadenceFirstVideo{0, 1, 3, 4};

} // namespace

std::optional<FilmGauge> GaugeByName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == "35mm4") return FilmGauge{4, 64, 64};
    if (n == "35mm3") return FilmGauge{3, 64, 64};
    if (n == "35mm2") return FilmGauge{2, 64, 64};
    if (n == "16mm") return FilmGauge{1, 40, 20};
    if (n == "65mm") return FilmGauge{5, 120, 120};
    return std::nullopt;
}

bool ParseKeyKode(const QString& text, ReelOptions& options) {
    static const QRegularExpression form(QStringLiteral("^([A-Z])([A-Z])\\s*(\\d\\d)(\\d{4})\\s*(\\d{4})\\+(\\d\\d)$"));
    const auto m = form.match(text.trimmed().toUpper());
    if (!m.hasMatch() || !FilmReel::KeyKodeCodes(m.captured(1)[0].toLatin1(), m.captured(2)[0].toLatin1()))
        return false;
    options.kkManufacturer = m.captured(1)[0].toLatin1();
    options.kkFilm = m.captured(2)[0].toLatin1();
    options.kkNumberHigh = m.captured(3).toInt();
    options.keykode.key = m.captured(4).toLongLong() * 10000 + m.captured(5).toLongLong();
    options.keykode.frame = m.captured(6).toInt();
    return true;
}

bool ParseInk(const QString& text, ReelOptions& options) {
    static const QRegularExpression form(QStringLiteral("^(\\d{3})([A-Z ])\\s*(\\d{4})\\+(\\d\\d)$"));
    const auto m = form.match(text.toUpper());
    if (!m.hasMatch() || !FilmReel::InkCode(m.captured(2)[0].toLatin1())) return false;
    options.inkLetter = m.captured(2)[0].toLatin1();
    options.ink.key = m.captured(1).toLongLong() * 10000 + m.captured(3).toLongLong();
    options.ink.frame = m.captured(4).toInt();
    return true;
}

std::optional<std::pair<uint8_t, uint8_t>> FilmReel::KeyKodeCodes(char manufacturer, char film) {
    if (film < 'A' || film > 'Z') return std::nullopt;
    const auto id = static_cast<uint8_t>(film - 'A');
    switch (manufacturer) {
    case 'A': return std::pair<uint8_t, uint8_t>{1, id};
    case 'K': return std::pair<uint8_t, uint8_t>{2, id};
    case 'F': return id < 20 ? std::optional(std::pair<uint8_t, uint8_t>{3, id}) : std::nullopt;
    case 'O': return id < 10 ? std::optional(std::pair<uint8_t, uint8_t>{0, id}) : std::nullopt;
    // The fifth manufacturer shares the second's format code, with its films from id 26.
    case 'E': return id < 4 ? std::optional(std::pair<uint8_t, uint8_t>{2, uint8_t(26 + id)}) : std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<uint8_t> FilmReel::InkCode(char letter) {
    if (letter == ' ') return 32;
    if (letter >= 'A' && letter <= 'Z') return static_cast<uint8_t>(letter - 'A');
    return std::nullopt;
}

FilmReel::FilmReel(const ReelOptions& options) : options_(options) {
    if (options_.startTimeCode < 0) options_.startTimeCode = int64_t(3600) * options_.videoRate();
    if (options_.audioStartTimeCode < 0) options_.audioStartTimeCode = options_.startTimeCode;
}

int64_t FilmReel::filmFrameOf(int64_t video) const {
    if (!options_.threeTwo()) return video;
    return video / 5 * 4 + kCadenceFilm[size_t(video % 5)];
}

int64_t FilmReel::firstVideoOf(int64_t film) const {
    if (!options_.threeTwo()) return film;
    return film / 4 * 5 + kCadenceFirstVideo[size_t(film % 4)];
}

FilmPlace FilmReel::advance(const FilmPlace& first, int64_t frames, bool keykode) const {
    const FilmGauge& g = options_.gauge;
    FilmPlace place = first;
    int64_t total = first.frame + frames;
    if (g.perfsPerFrame != 3) {
        const int perKey = keykode ? options_.framesPerKey() : options_.framesPerFoot();
        place.key = first.key + total / perKey;
        place.frame = static_cast<int>(total % perKey);
        place.perf = 0;
        return place;
    }
    // Three keys are one cycle of 64 frames; walk the keys of the last, partial cycle.
    place.key += total / 64 * 3;
    total %= 64;
    while (total >= ThreePerfKeyFrames(place.perf)) {
        total -= ThreePerfKeyFrames(place.perf);
        ++place.key;
        place.perf = place.perf % 3 + 1;
    }
    place.frame = static_cast<int>(total);
    return place;
}

ReelFrame FilmReel::frame(int64_t video) const {
    ReelFrame f;
    f.video = video;
    f.film = filmFrameOf(video);
    // 3:2: the film frame of the video frame's first field is A, B, B, C, D over five frames.
    f.pulldown = options_.threeTwo() ? int(f.film % 4) + 1 : 1;
    f.keykode = advance(options_.keykode, f.film, true);
    f.ink = advance(options_.ink, f.film, false);
    f.counter = static_cast<int32_t>((options_.startCounter + f.film) & 0xFFFFFF);
    const int64_t day = int64_t(86400) * options_.videoRate();
    f.timeCode = (options_.startTimeCode + video) % day;
    f.audioTimeCode = (options_.audioStartTimeCode + video) % day;
    return f;
}

void FilmReel::stamp(std::array<uint8_t, 53>& p, int64_t video) const {
    const ReelFrame f = frame(video);
    const int rate = options_.videoRate();
    const auto stampTimeCode = [&](size_t offset, int64_t code) {
        const int64_t parts[] = {code % rate, code / rate % 60, code / (int64_t(rate) * 60) % 60,
                                 code / (int64_t(rate) * 3600)};
        for (size_t i = 0; i < 4; ++i)
            p[offset + i] = Bcd(parts[i]);
    };
    stampTimeCode(7, f.timeCode);
    stampTimeCode(25, f.audioTimeCode);
    p[11] = p[29] = 0; // non-drop
    for (int i = 0; i < 4; ++i) {
        p[size_t(12 + i)] = static_cast<uint8_t>(options_.videoUserBits >> (8 * i));
        p[size_t(30 + i)] = static_cast<uint8_t>(options_.audioUserBits >> (8 * i));
    }

    const auto codes = KeyKodeCodes(options_.kkManufacturer, options_.kkFilm).value_or(std::pair<uint8_t, uint8_t>{});
    const int64_t kkKey = f.keykode.key % 100000000;
    p[16] = PerfBits(f.keykode.perf);
    p[17] = Bcd(f.keykode.frame);
    p[18] = Bcd(kkKey);
    p[19] = Bcd(kkKey / 100);
    p[20] = Bcd(kkKey / 10000);
    p[21] = Bcd(kkKey / 1000000);
    p[22] = Bcd(options_.kkNumberHigh);
    p[23] = Bcd(codes.second);
    p[24] = Bcd(codes.first);

    const int64_t inkKey = f.ink.key % 10000000;
    p[34] = PerfBits(f.ink.perf);
    p[35] = Bcd(f.ink.frame);
    p[36] = Bcd(inkKey);
    p[37] = Bcd(inkKey / 100);
    p[38] = InkCode(options_.inkLetter).value_or(0);
    p[39] = static_cast<uint8_t>((inkKey / 10000 % 10) << 4); // the prefix's third digit, high nibble
    p[40] = Bcd(inkKey / 100000);

    for (int i = 0; i < 3; ++i)
        p[size_t(41 + i)] = static_cast<uint8_t>(f.counter >> (8 * i));

    for (int i = 44; i <= 51; ++i)
        p[size_t(i)] = 0;
    if (!options_.status) return;
    // Readers, generator, frame pulse and lock lit, KeyKode read and jammed in sync.
    uint8_t b48 = 0x01 | 0x04 | 0x80 | (options_.threeTwo() ? 0x08 : 0x20);
    uint8_t b49 = 0x01 | 0x02 | 0x04 | 0x20 | 0x80;
    uint8_t b50 = 0;
    if (rate == 30) b49 |= 0x10; // 525 lines
    if (rate == 25) b49 |= 0x40; // 625 lines
    if (rate == 24) {
        b49 |= 0x08; // high definition, 1080 psF at 24 frames
        b48 |= 0x02;
    }
    if (rate != 30) b50 |= 0x40; // a whole-number frame rate
    if (options_.stopped) b50 |= 0x04;
    p[48] = b48;
    p[49] = b49;
    p[50] = b50;
    p[45] = static_cast<uint8_t>(f.keykode.perf ? f.keykode.perf : 1);
    p[51] = static_cast<uint8_t>(f.pulldown);
}

} // namespace strovel::test

#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace strovel::test {

// A reel of film as a telecine plays it onto video: which film frame each video frame shows, its
// KeyKode and ink number with their perfs, its pulldown field and the frame counter, and the
// status of a unit that is playing it. Pure arithmetic over the reel's options, written apart
// from the program's footage code so that tests can check the program against it.

// A film gauge's perforations per frame, per foot (ink numbers) and per key (KeyKode).
struct FilmGauge {
    int perfsPerFrame = 4;
    int perfsPerFoot = 64;
    int perfsPerKey = 64;
};
// The gauges a reel can have, by the names the front end takes ("35mm4", "35mm3", "35mm2",
// "16mm", "65mm"), with the values of the shipped [Film Gauge] rows; none for another name.
std::optional<FilmGauge> GaugeByName(const QString& name);

// A place on the film: the key count (KeyKode: eight digits, the last four of the number and
// the four feet digits; ink: the prefix's three digits and the four feet digits), the frame
// within the key and, on 3-perf film, the key's own perf (1 to 3; 0 on other gauges).
struct FilmPlace {
    int64_t key = 0;
    int frame = 0;
    int perf = 0;
};

struct ReelOptions {
    FilmGauge gauge;
    int filmRate = 24;    // 24, 25 or 30 frames a second
    bool pulldown = true; // 24 fps film onto 30 fps video with 3:2 pulldown; otherwise 1:1
    // KeyKode of the first frame: manufacturer and film letters, the first two digits of the
    // number (the other four are the key count's high digits), the place.
    char kkManufacturer = 'K';
    char kkFilm = 'J';
    int kkNumberHigh = 23;
    FilmPlace keykode{12345678, 0, 1};
    // Ink number of the first frame: the prefix's letter (its three digits are the key count's
    // high digits) and the place.
    char inkLetter = 'A';
    FilmPlace ink{1230100, 0, 1};
    // The video time code of the first frame, in frames at the video rate (01:00:00:00).
    int64_t startTimeCode = -1; // -1: one hour at the video rate
    // The audio time code of the first frame, in frames at the video rate; -1: the video's, so
    // that the audio time code runs locked to the video.
    int64_t audioStartTimeCode = -1;
    int32_t startCounter = 0;   // frame counter of the first frame
    // The video and audio user bits as the time bar shows them (eight hexadecimal digits).
    uint32_t videoUserBits = 0x12345678;
    uint32_t audioUserBits = 0x9ABCDEF0;
    // The status of a unit playing the reel (video present, locked, standard sensed, KeyKode
    // read, jam in sync); off: the status bytes are clear (no film, no video).
    bool status = true;
    // The telecine stands (its load-film state): the status says so, and the program then lets
    // the operator load film or preset the unit's codes.
    bool stopped = false;

    int videoRate() const { return pulldown && filmRate == 24 ? 30 : filmRate; }
    bool threeTwo() const { return videoRate() != filmRate; }
    int framesPerKey() const { return gauge.perfsPerKey / gauge.perfsPerFrame; }
    int framesPerFoot() const { return gauge.perfsPerFoot / gauge.perfsPerFrame; }
};

// Reads "KJ231234 5678+12" (letters, six digits, four feet digits, "+", frames; blanks
// optional) into the options' KeyKode; false when the text has another form.
bool ParseKeyKode(const QString& text, ReelOptions& options);
// Reads "123A 0100+05" (three digits, the letter or a blank, four feet digits, "+", frames).
bool ParseInk(const QString& text, ReelOptions& options);

// What one video frame of the reel carries.
struct ReelFrame {
    int64_t video = 0; // video frame from the first one
    int64_t film = 0;  // film frame from the first one
    int pulldown = 1;  // pulldown field of the film frame: 1 to 4 for A to D (always A at 1:1)
    FilmPlace keykode;
    FilmPlace ink;
    int32_t counter = 0;     // 24-bit frame counter
    int64_t timeCode = 0;    // video time code in frames at the video rate, within the day
    int64_t audioTimeCode = 0; // audio time code, the same way
};

class FilmReel {
public:
    explicit FilmReel(const ReelOptions& options = {});
    const ReelOptions& options() const { return options_; }

    ReelFrame frame(int64_t video) const;
    // The film frame a video frame shows, and the first video frame that shows a film frame.
    int64_t filmFrameOf(int64_t video) const;
    int64_t firstVideoOf(int64_t film) const;
    // The place n film frames after a first place, for KeyKode (keys of perfsPerKey) or ink
    // (keys of one foot).
    FilmPlace advance(const FilmPlace& first, int64_t frames, bool keykode) const;

    // Writes what the frame carries into a 53-byte packet: time codes, KeyKode, ink, perf marks,
    // frame counter and the status section with the pulldown field. The hardware-ID byte decides
    // nothing: the status bits are those every model reads for a playing unit.
    void stamp(std::array<uint8_t, 53>& packet, int64_t video) const;

    // The packet codes of the KeyKode prefix letters and of the ink letter, as the shipped
    // KeyKode ID table holds them (film letter A is id 0, B id 1 ...).
    static std::optional<std::pair<uint8_t, uint8_t>> KeyKodeCodes(char manufacturer, char film);
    static std::optional<uint8_t> InkCode(char letter);

private:
    ReelOptions options_;
};

} // namespace strovel::test

/*
 * Decodes the Encoder's head offset replies into what a window shows, and turns readings into new
 * offsets. ReadHeadOffsetStats first rejects unusable replies, then derives the telecine state,
 * and decodes the error and perf only when that state allows a reading. The learn and suggestion
 * functions are plain arithmetic without shared state; CaptionNumber links the two halves by
 * turning displayed text back into numbers.
 */
#include "headoffset/head_offset_stats.h"

#include <algorithm>
#include <cmath>

namespace strovel::headoffset {

namespace {

// Positions count from 1, as in the field comments of HeadOffsetReading. The caller must have
// checked the length. The cast keeps bytes above 127 from turning negative where char is signed.
int Byte(const QByteArray& reply, int position) {
    return static_cast<uint8_t>(reply.at(position - 1));
}

bool IsKeyKode(StatsReader reader) {
    return reader == StatsReader::KeyKodeWizard || reader == StatsReader::KeyKodeAdjust ||
           reader == StatsReader::KeyKodeTest;
}

bool IsTest(StatsReader reader) {
    return reader == StatsReader::KeyKodeTest || reader == StatsReader::FilmTCTest;
}

// The 3-perf gates: the KeyKode wizard's on perfs above 127, the adjust and test windows' above 3.
bool Gated(StatsReader reader, const QString& gauge, int perf) {
    if (reader == StatsReader::KeyKodeWizard)
        return (gauge == QLatin1String("FG353P") || gauge == QLatin1String("FG65FP")) && perf > 127;
    if (reader == StatsReader::KeyKodeAdjust || IsTest(reader)) return gauge == QLatin1String("FG353P") && perf > 3;
    return false;
}

// The tests run in order and the first failure names the state: a telecine that is both stopped
// and unlocked is reported as stopped. Only a reply that passes all four sets `reading`.
QString StateText(const QByteArray& reply, bool keyKode, bool video1080p24, bool& reading) {
    reading = false;
    if (Byte(reply, 7) & 4) return QStringLiteral("Telecine stopped.");
    if (!(Byte(reply, 6) & 1)) return QStringLiteral("Telecine is not locked.");
    if (!(Byte(reply, 6) & 4))
        return video1080p24 ? QStringLiteral("6 Hz / Reference is not present.")
                            : QStringLiteral("Telecine Frame Pulse is not present.");
    if (Byte(reply, 1) >= 6)
        return keyKode ? QStringLiteral("Not reading KeyKode.") : QStringLiteral("Encoder is not reading Film TC.");
    reading = true;
    return keyKode ? QStringLiteral("Telecine in play and reading KeyKode.")
                   : QStringLiteral("Telecine in play and Encoder reading Film TC.");
}

// Codes 1 to 4 and 5, 6, 7 and 9 both run A to D; 8 has no letter. The caller underlines codes
// above 4, so 2 is a plain B and 6 an underlined one.
QChar PulldownLetter(int code) {
    switch (code) {
    case 1:
    case 5:
        return QLatin1Char('A');
    case 2:
    case 6:
        return QLatin1Char('B');
    case 3:
    case 7:
        return QLatin1Char('C');
    case 4:
    case 9:
        return QLatin1Char('D');
    default:
        return QLatin1Char('?');
    }
}

// 255 becomes -1 and 129 becomes -127, while 128 itself stays positive; the film time-code wizard
// turns that one value into -128 afterwards.
int SignedByte(int value) {
    return value > 128 ? value - 256 : value;
}

} // namespace

HeadOffsetReading ReadHeadOffsetStats(const QByteArray& reply, StatsReader reader, const QString& gauge,
                                      bool video1080p24) {
    HeadOffsetReading result;
    // The length test must come first, because byte 9 is read right after it. Rejecting the top
    // two bits also limits byte 9 to 0..63.
    if (reply.size() < 9 || (Byte(reply, 9) & 0xC0) != 0) return result;
    if (Gated(reader, gauge, Byte(reply, 2))) return result;
    result.valid = true;
    result.jamReason = Byte(reply, 1);
    result.scanTrack = SignedByte(Byte(reply, 4));
    result.pulldown = PulldownLetter(Byte(reply, 8));
    result.pulldownUnderlined = Byte(reply, 8) > 4;

    const bool keyKode = IsKeyKode(reader);
    // Starts true because the test windows skip StateText and so always go on to the error.
    bool reading = true;
    if (!IsTest(reader)) result.state = StateText(reply, keyKode, video1080p24, reading);
    result.reading = reading;
    // The result is valid here but has error 0 and blank texts, so callers must look at `reading`
    // before using the error.
    if (!reading) return result;

    int e = SignedByte(Byte(reply, 3));
    if (reader == StatsReader::FilmTCWizard && e == 128) e = -128;
    result.error = e;
    const bool test = IsTest(reader);
    if (e == 126 || e == -126) {
        result.errorText = result.perfText = QStringLiteral("?");
    } else if (e == 127 || e == -127) {
        result.errorText = e > 0 ? (test ? QStringLiteral(" > Max") : QStringLiteral(" > Maximum"))
                                 : (test ? QStringLiteral(" > -Max") : QStringLiteral(" > -Maximum"));
        result.perfText = QStringLiteral("?");
    } else {
        // The film phase is byte 9 less 20: a byte of 20 shows 0, and the range is -20 to 43. The
        // KeyKode test window takes its perf from byte 2, the other KeyKode windows from byte 9.
        result.errorText = QString::number(e);
        if (reader == StatsReader::KeyKodeTest)
            result.perfText = QString::number(Byte(reply, 2));
        else if (keyKode)
            result.perfText = QString::number(Byte(reply, 9));
        else
            result.perfText = QString::number(Byte(reply, 9) - 20);
    }
    return result;
}

bool StoppedCheckPasses(const QByteArray& reply) {
    if (reply.size() < 7) return true;
    return (Byte(reply, 7) & 4) != 0;
}

// Offset 1000, error byte 255 (-1), perf 5 and target 3 give 1000 - 2 - 40 = 958. The mask drops
// the top two bits of the perf.
int KeyKodeLearnOffset(int offset, int errorByte, int perf, int targetPerf) {
    const int e = SignedByte(errorByte);
    // Markers 126/-126 (no reading) and 127/-127 (out of range) carry no error to learn from.
    if (std::abs(e) != 126 && std::abs(e) != 127) {
        offset -= (perf & 63) - targetPerf;
        offset += 40 * e;
    }
    return std::clamp(offset, 200, 7000);
}

// Matches the correction in KeyKodeLearnOffset: error -1, perf 5 and target 3 give -42.
int KeyKodeSuggestion(int error, int perf, int targetPerf) {
    return error * 40 + (targetPerf - perf);
}

QString KeyKodeReferenceFrames(const QString& gauge, int frames, int perf) {
    if (gauge == QLatin1String("FG353P")) frames += perf == 2 ? 21 : perf == 3 ? 42 : 0;
    return QString::number(frames);
}

// At a multiple of 3 feet the perf is its own target; each further foot steps it back by one,
// wrapping from 1 to 3. Perf 1 gives 1, 3 and 2 for feet 0, 1 and 2. The 5 keeps the dividend from
// going negative.
int KeyKodeTargetPerf(const QString& gauge, int feet, int perf) {
    if (gauge != QLatin1String("FG353P")) return perf;
    return (perf + 5 - feet % 3) % 3 + 1;
}

// Error 0 and phase 0 give 0. The rounding matters above phase 20: phase 21 yields -1 for the
// quarter and a suggestion of 6, where truncation would yield 5.
int FilmTCSuggestion(int error, int phase) {
    // Int() rounds towards minus infinity.
    const int quarter = static_cast<int>(std::floor((20 - phase) / 4.0));
    return -(quarter + 10 * error - 5);
}

// The clamp acts on the sum: offset 120 with error -1 and phase 0 would reach 130 and is held at
// 127.
int FilmTCLearnOffset(int offset, int error, int phase) {
    return std::clamp(offset + FilmTCSuggestion(error, phase), -127, 127);
}

int CaptionNumber(const QString& caption) {
    const QString text = caption.trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+'))) ++end;
    // Marks where the digits begin, so that a sign with no digit after it counts as no number.
    const int digits = end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end == digits) return 0;
    // toInt also returns 0 when the digits overflow an int.
    return text.left(end).toInt();
}

} // namespace strovel::headoffset

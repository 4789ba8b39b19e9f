#include "codeedit/event_codes.h"

#include "foundation/msgdialog.h"
#include "platform/prompts.h"

#include <algorithm>
#include <limits>

namespace strovel {

namespace {

const QString kTitle = QStringLiteral("Data Validation Error");

// A confirmation stops only on No: any other answer (also none) lets it pass.
bool Confirmed(const QString& text) {
    return MsgDialog(text, vbYesNo | vbQuestion, kTitle) != vbNo;
}
// A correction goes on only on Yes.
bool CorrectionWanted(const QString& text) {
    return MsgDialog(text, vbYesNo | vbQuestion, kTitle) == vbYes;
}

// The switch of one code against its state as last confirmed; false when the operator said No.
bool ConfirmSwitch(bool on, bool& enabled, const QString& enableText, const QString& disableText) {
    if (on == enabled) return true;
    if (!Confirmed(on ? enableText : disableText)) return false;
    enabled = on;
    return true;
}

// The durations of video and another code coincide by the sync steps.
bool Coincide(int64_t video, int16_t codeStep, int64_t code, int16_t videoStep) {
    return video * codeStep == code * videoStep;
}

int32_t CounterValue(int64_t frames) {
    return int32_t(std::clamp<int64_t>(frames, 0, std::numeric_limits<int32_t>::max()));
}

// The Out point of a film row from the video duration and its In point.
void CalculateFilmOut(EventCodes& m, FilmRow& row, int64_t video, int16_t step) {
    FilmPoint& out = row.out;
    const int64_t count = video * step / m.steps.iVideoStep + FilmCount(m, row, row.in);
    out.count = count;
    // The Out's prefix starts as the In's; its key count digits come from the new count.
    if (row.keyKode && !m.legacyKeyKode) out.prefix = row.in.prefix;
    PlaceFilmPoint(m, row, true, out.count);
    out.count = count;
    RecalcFilmLength(m, row);
}

} // namespace

bool ValidateCodes(EventCodes& m) {
    TimeCodeRow& video = m.video;
    // Without both video codes there is no video duration: nothing is compared with it, adjusted or
    // calculated from it. Nor is a code row without both its codes compared.
    const bool videoCoded = HasCodes(video);
    const int16_t videoStep = videoCoded ? m.steps.iVideoStep : int16_t(0);
    int64_t V = video.frames;

    if (videoCoded && V < 0) {
        MsgDialog(QStringLiteral("Durations cannot be negative."), vbExclamation, kTitle);
        return false;
    }

    if (videoStep > 0 && V % videoStep != 0) {
        if (!CorrectionWanted(QStringLiteral("Video Out Point is not an A Frame.\n\n"
                                             "Do you wish to have the Video Out point adjusted?")))
            return false;
        V -= V % videoStep;
        video.frames = FrameCount(V);
        video.framesOut = FrameCount(video.framesIn + V);
        video.out = FramesToTimeCode(video.framesOut, video.rate, video.drop);
        video.duration = TimeCodeDuration(video.in, video.out, video.rate, video.drop);
    }

    // The frame counter follows the film's movement since loading, counted from the loaded values so
    // that a change counts once however often OK is pressed. A KeyKode row that was not loaded enabled
    // has no movement to follow; the counter is never written below 0 nor beyond its 32 bits.
    const int64_t dIn = m.kkLoaded ? m.kk.in.count - m.kkFramesInLoaded : 0;
    const int64_t dOut = m.kkLoaded ? m.kk.out.count - m.kkFramesOutLoaded : 0;
    const int sign = m.steps.iKKStep > 0 ? 1 : -1;
    m.absIn = CounterValue(m.absInLoaded + sign * dIn);
    m.absOut = CounterValue(m.absOutLoaded + sign * dOut);
    if (videoStep != 0 && !Coincide(V, m.steps.iFilmStep, int64_t(m.absOut) - m.absIn, videoStep))
        m.absOut = CounterValue(m.absIn + V * m.steps.iFilmStep / videoStep);

    if (!ConfirmSwitch(m.audioOn, m.audioEnabled,
                       QStringLiteral("You have enabled Audio Time Codes for this event.\n"
                                      "Make sure that you have entered the correct Audio Time Codes In and Out "
                                      "Points.\n\nDo you really want to reenable Audio Time Codes?"),
                       QStringLiteral("You have disabled Audio Time Codes for this event.\n"
                                      "Audio Time Code In and Out Points will be permanently deleted.\n\n"
                                      "Do you really want to disable Audio Time Codes?")))
        return false;
    TimeCodeRow& audio = m.audio;
    if (m.audioOn && audio.frames != 0 && videoStep != 0 && HasCodes(audio) &&
        !Coincide(V, m.steps.iAudioStep, audio.frames, videoStep)) {
        if (!CorrectionWanted(QStringLiteral("Video and Audio durations do not coincide.\n"
                                             "If you do not care about Audio Time codes, make the duration equal "
                                             "zero.\n\nDo you wish to have the Audio Out point calculated?")))
            return false;
        audio.framesOut =
            FrameCount(V * m.steps.iAudioStep / videoStep + TimeCodeToFrames(audio.in, audio.rate, audio.drop));
        audio.out = FramesToTimeCode(audio.framesOut, audio.rate, audio.drop);
        RecalcTimeLength(audio);
    }

    if (!ConfirmSwitch(m.kkOn, m.kkEnabled,
                       QStringLiteral("You have enabled KeyKode numbers for this event.\n"
                                      "Make sure that you have entered the correct KeyKode In and Out Points.\n\n"
                                      "Do you really want to reenable KeyKode?"),
                       QStringLiteral("You have disabled KeyKode numbers for this event.\n"
                                      "KeyKode In and Out Points for this event will be permanently deleted.\n\n"
                                      "Do you really want to disable KeyKode?")))
        return false;
    if (m.kkOn && m.kk.frames != 0 && videoStep != 0 && HasCodes(m.kk) &&
        !Coincide(V, m.steps.iFilmStep, m.kk.frames, videoStep)) {
        if (!CorrectionWanted(QStringLiteral("Video and KeyKode durations do not coincide.\n"
                                             "If you do not care about KeyKodes, make the duration equal zero.\n\n"
                                             "Do you wish to have the KeyKode Out point calculated?")))
            return false;
        CalculateFilmOut(m, m.kk, V, m.steps.iKKStep);
    }

    if (!ConfirmSwitch(m.inkOn, m.inkEnabled,
                       QStringLiteral("You have enabled Ink Numbers for this event.\n"
                                      "Make sure that you have entered the correct Ink numbers In and Out Points.\n\n"
                                      "Do you really want to reenable Ink Numbers?"),
                       QStringLiteral("You have disabled Ink Numbers for this event.\n"
                                      "Ink number In and Out Points will be permanently deleted.\n\n"
                                      "Do you really want to disable Ink Numbers?")))
        return false;
    if (m.inkOn && m.ink.frames != 0 && videoStep != 0 && HasCodes(m.ink) &&
        !Coincide(V, m.steps.iFilmStep, m.ink.frames, videoStep)) {
        if (!CorrectionWanted(QStringLiteral("Video and Ink Code durations do not coincide.\n"
                                             "If you do not care about Ink Codes, make the duration equal zero.\n\n"
                                             "Do you wish to have the Ink Code Out point calculated?")))
            return false;
        CalculateFilmOut(m, m.ink, V, m.steps.iFilmStep);
    }
    return true;
}

} // namespace strovel

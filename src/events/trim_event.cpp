// Gives the current event a new video duration and recomputes all its Out points from its In points.
#include "codeedit/perf_cycle.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmcleanlist.h"
#include "events/frmevents.h"
#include "events/write_batch.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/vb.h"

namespace strovel {

using namespace vb;

namespace {

// How many film frames (b) and audio time-code frames (c per d video frames) stand for a video frames.
struct TrimFactors {
    int a = 1, b = 1, c = 1, d = 1;
};

// Chooses the ratios by video rate, then film rate, then gauge. At 30 with 24-frame film the
// result is {5, 4, 5, 5}: 300 video frames stand for 300 * 4 / 5 = 240 film frames and 300 audio
// frames.
TrimFactors FactorsFor(int16_t videoRate, int16_t audioRate, bool film24, const QString& gaugeId) {
    // This gauge counts two film frames for each video frame when the film does not run at 24.
    const bool doubled = gaugeId == QLatin1String("FG665P");
    switch (videoRate) {
    case 24: {
        // Audio runs at c/4 of the video length, also after an invalid film rate.
        const int c = audioRate == 24 ? 4 : 5;
        if (film24) return {4, 4, c, 4};
        if (doubled) return {4, 8, c, 4};
        MsgDialog(QStringLiteral("Invalid Film Transfer Rate for 24 Frame per second video."), vbExclamation);
        // After the message the trim still goes on, with one film frame per video frame.
        return {1, 1, c, 4};
    }
    case 25:
        return film24 ? TrimFactors{25, 24, 25, 25} : TrimFactors{1, doubled ? 2 : 1, 1, 1};
    case 30:
        return film24 ? TrimFactors{5, 4, 5, 5} : TrimFactors{1, doubled ? 2 : 1, 1, 1};
    default:
        // Other video rates count film and audio one to one with video.
        return {};
    }
}

QString Text(const dao::Recordset& rs, const char* field) {
    return NzString(rs[field]);
}

} // namespace

// Looks up the gauge's ID and perforation counts by its description. While walkGauges_ is set,
// each gauge is looked up once and then served from that map, which spares a walk over many rows
// four lookups per row.
frmEvents::GaugeFacts frmEvents::FilmGaugeFacts(const QString& gauge) {
    if (walkGauges_) {
        const auto known = walkGauges_->constFind(gauge);
        if (known != walkGauges_->constEnd()) return known.value();
    }
    auto lookup = [&](const char* field) {
        return LookupInteger(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"), field, gauge);
    };
    const GaugeFacts facts{
        LookupString(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"), "Film Gauge ID", gauge),
        lookup("Perf / Frame"), lookup("Perf / Foot"), lookup("Perf / Key")};
    if (walkGauges_) walkGauges_->insert(gauge, facts);
    return facts;
}

// Works on the row the recordset stands on; lVideoDuration is in video frames. The In points are
// read and left unchanged, and each Out is its In plus the length in that code's own frames. An
// exception cancels the edit and goes on to the caller.
void frmEvents::TrimEvent(int32_t lVideoDuration) {
    dao::Recordset& rs = Events();
    rs.Edit();
    try {
        const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
        const GaugeFacts gauge = FilmGaugeFacts(Text(rs, "Film Gauge"));
        const bool film24 = Val(Text(rs, "Film Rate")) == 24;
        const TrimFactors f =
            FactorsFor(config.videoFrameRate, config.audioTCRate, film24, film24 ? QString() : gauge.id);
        const bool reversed = gauge.id == QLatin1String("FG354R");
        // The double keeps the product from overflowing 32 bits and the division from truncating:
        // 301 frames at 5 to 4 give 240.8, rounded to 241.
        const int32_t lFilm = CLng(double(f.b) * lVideoDuration / f.a);
        // On this gauge the KeyKode runs backwards, so its Out lies below its In. Ink numbers,
        // footage and absolute frames still use the positive lFilm.
        const int32_t lKK = reversed ? -lFilm : lFilm;
        const int16_t perfFrame = gauge.perfFrame;
        const int16_t perfFoot = gauge.perfFoot;
        const int16_t perfKey = gauge.perfKey;
        int16_t kkPerfIn = CInt(NzNumber(rs["Perf In"]));
        // A perforation stored as 0 or missing is counted as 1, as for the ink numbers below.
        if (kkPerfIn == 0) kkPerfIn = 1;
        int16_t inkPerfIn = CInt(NzNumber(rs["Ink Perf In"]));
        if (inkPerfIn == 0) inkPerfIn = 1;
        const QString kkIn = Text(rs, "KeyKode In");
        const QString inkIn = Text(rs, "Ink In");
        // The key number is split over two columns: the last four characters of the prefix,
        // followed by the first four of the code.
        const int16_t kkPerfZero =
            PerfAtZero(NzNumber(Text(rs, "KeyKode In Prefix").right(4) + kkIn.left(4)), kkPerfIn);
        const int16_t inkPerfZero = PerfAtZero(NzNumber(inkIn.left(4)), inkPerfIn);

        const int16_t rate = config.videoFrameRate;
        const bool drop = CBool(rs["Video TC Drop"]);
        const int32_t in = TimeCodeToFrames(Text(rs, "Video TC In"), rate, drop);
        // Out is In plus the duration without a correction of one: In at frame 100 with 50 frames
        // gives Out at 150.
        rs.SetField(QStringLiteral("Video TC Out"), FramesToTimeCode(in + lVideoDuration, rate, drop));
        rs.SetField(QStringLiteral("Video Duration"), FramesToTimeCode(lVideoDuration, rate, drop));

        if (HasAudioTimeCode(rs)) {
            const int32_t audioLength = CLng(double(f.c) * lVideoDuration / f.d);
            const bool audioDrop = CBool(rs["Audio TC Drop"]);
            const int16_t audioRate = config.audioTCRate;
            rs.SetField(QStringLiteral("audio tc out"),
                        FramesToTimeCode(TimeCodeToFrames(Text(rs, "audio tc In"), audioRate, audioDrop) + audioLength,
                                         audioRate, audioDrop));
        }
        if (HasKeyKode(rs)) {
            const QString prefix = Text(rs, "KeyKode In Prefix");
            const double out = FeetFramesToFilmFrames(prefix, kkIn.left(4), kkIn.right(2), true, perfKey, perfFrame,
                                                      perfFoot, kkPerfIn) +
                               lKK;
            // The text holds both parts of the result: its last seven characters become the code
            // and its first four the end of the prefix.
            const QString s = FilmFramesToFeetFrames(out, true, perfKey, perfFrame, perfFoot, kkPerfZero);
            // A KeyKode Out before the start of the roll has no footage to write.
            if (out >= 0 && s != QLatin1String("Negative")) {
                rs.SetField(QStringLiteral("KeyKode out"), s.right(7));
                // The first four characters of the In prefix are carried over unchanged; only the
                // number after them moves on.
                rs.SetField(QStringLiteral("KeyKode Out Prefix"), prefix.left(4) + s.left(4));
                // An event without an In perforation gets an empty Out perforation, although 1 was
                // assumed for the arithmetic.
                rs.SetField(QStringLiteral("Perf Out"),
                            Text(rs, "Perf In").isEmpty() ? QString("") : QString::number(GetKKPerf(s, kkPerfZero)));
            }
        }
        if (HasInkNumbers(rs)) {
            // Ink has no negative case to test, unlike KeyKode, as its length is never negated for
            // the gauge.
            const int32_t out = CLng(FeetFramesToFilmFrames(QStringLiteral("1"), inkIn.left(4), inkIn.right(2), false,
                                                            perfKey, perfFrame, perfFoot, inkPerfIn) +
                                     lFilm);
            const QString s = FilmFramesToFeetFrames(out, false, perfKey, perfFrame, perfFoot, inkPerfZero);
            rs.SetField(QStringLiteral("Ink out"), s.right(7));
            rs.SetField(QStringLiteral("Ink Perf Out"),
                        Text(rs, "Ink Perf In").isEmpty() ? QString("") : QString::number(GetInkPerf(s, inkPerfZero)));
        }
        // The footage is the trimmed length itself, counted from perforation 1 and not from the
        // event's In point.
        rs.SetField(QStringLiteral("Footage"),
                    FilmFramesToFeetFrames(lFilm, true, perfKey, perfFrame, perfFoot, 1).right(8));
        const QVariant absIn = rs["ABS Frames In"];
        // Without an absolute In there is nothing to add to, so Out becomes Null as well.
        rs.SetField(QStringLiteral("ABS Frames Out"), absIn.isNull() ? QVariant() : QVariant(CLng(absIn) + lFilm));
        // The note is added only while the clean list exists with its comments option on. The text
        // is cut at 80 characters, so a comment of 75 keeps just " Trim".
        if (cleanList_ && cleanList_->Options().comments)
            rs.SetField(QStringLiteral("Comments"), (Text(rs, "Comments") + QStringLiteral(" Trimmed")).left(80));
        rs.Update();
    } catch (...) {
        // The row stays as it was; the caller reports the failure.
        CancelEdit(rs);
        throw;
    }
}

} // namespace strovel

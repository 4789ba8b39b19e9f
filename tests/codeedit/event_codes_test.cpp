/*
 * Checks the arithmetic behind editing an event's video, audio, KeyKode and ink codes by working
 * directly on EventCodes values. A row keeps the text of its boxes next to frame counts, and the
 * tests compare both after a slide, a step, a typed code or a perf pick, because an edit has to
 * keep them in agreement. The helpers build an event in a fixed order: rates, gauge and steps
 * first, then the box texts, then the counts and lengths worked out from them, and last the loaded
 * counts that the frame counter is measured against. ValidateCodes then compares the durations,
 * asks its questions through scripted prompts and may rewrite Out points. Answers must be queued
 * before the call that asks for them.
 */
#include "codeedit/event_codes.h"
#include "codeedit/perf_cycle.h"
#include "foundation/footage.h"
#include "foundation/msgdialog.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/scoped_value.h"
#include "support/shipped_tables.h"

#include <gtest/gtest.h>

namespace strovel {
namespace {

using test::ScriptedPrompts;

// The first five fields are the input of ComputeSyncSteps and the rest is what it must return. The
// table below fills them by position, so a new field has to keep this order.
struct StepsCase {
    int16_t video;
    double film;
    const char* comments;
    const char* gauge;
    int16_t audio;
    int16_t videoStep, filmStep, kkStep, audioStep;
    bool message;
};

TEST(SyncSteps, ByRatesCommentsAndGauge) {
    // Steps are the smallest move that keeps the rows in sync: at 30 and 24 fps, 5 video frames
    // last as long as 4 film frames, one sixth of a second. A comment of just "wild", in either
    // case, frees the rows to move by 1, while "wild take" does not. FG354R gets a negative
    // KeyKode step because its numbers count down, and 29 fps gives zeros throughout.
    const StepsCase cases[] = {
        {30, 24, "", "FG35", 30, 5, 4, 4, 5, false},
        {30, 24, "wild", "FG35", 30, 1, 1, 1, 1, false},
        {30, 24, "wild take", "FG35", 30, 5, 4, 4, 5, false},
        {25, 24, "", "FG35", 25, 25, 24, 24, 25, false},
        {25, 24, "Wild", "FG35", 25, 1, 1, 1, 1, false},
        {30, 25, "", "FG665P", 30, 1, 2, 2, 1, false},
        {25, 30, "", "FG35", 25, 1, 1, 1, 1, false},
        {24, 25, "", "FG665P", 30, 4, 8, 8, 5, false},
        {24, 25, "", "FG35", 30, 1, 1, 1, 5, true},
        {24, 25, "", "FG35", 25, 1, 1, 1, 5, true},
        {24, 24, "", "FG35", 24, 4, 4, 4, 4, false},
        {30, 24, "", "FG354R", 30, 5, 4, -4, 5, false},
        {29, 24, "", "FG35", 30, 0, 0, 0, 0, false},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << "/" << c.film << " " << c.comments << " " << c.gauge);
        const SyncSteps s = ComputeSyncSteps(c.video, c.film, c.comments, c.gauge, c.audio);
        EXPECT_EQ(s.iVideoStep, c.videoStep);
        EXPECT_EQ(s.iFilmStep, c.filmStep);
        EXPECT_EQ(s.iKKStep, c.kkStep);
        EXPECT_EQ(s.iAudioStep, c.audioStep);
        // An unusable pair of rates comes back as a flag next to the steps, so this test needs no
        // scripted prompt.
        EXPECT_EQ(s.invalidTransferRate, c.message);
    }
}

// 30 fps video and audio from 24 fps 35 mm 4-perf film (16 frames a key), KeyKode KU120000.
EventCodes Codes(int16_t videoRate = 30, const char* gauge = "FG35") {
    EventCodes m;
    m.video.rate = videoRate;
    m.audio.rate = videoRate;
    // Perfs per key, per frame and per foot, in that order: 64 / 4 gives the 16 frames a key used
    // in the sums below. The gauge argument goes into the steps alone, so "FG354R" still counts 16
    // frames a key here.
    m.gauge = {64, 4, 64};
    m.steps = ComputeSyncSteps(videoRate, 24, QString(), gauge, videoRate);
    m.audioOn = m.kkOn = m.inkOn = true;
    // The On flags are the state of the Enable boxes and the Enabled flags the state last
    // accepted. Where the two differ, ValidateCodes asks whether to disable or re-enable the row,
    // so both start equal here.
    m.audioEnabled = m.kkEnabled = m.inkEnabled = true;
    return m;
}

// Both texts go in before the one recalculation, so the counts, length and duration come from the
// same pair of codes.
void SetTimes(TimeCodeRow& row, const QString& in, const QString& out) {
    row.in = in;
    row.out = out;
    RecalcTimeRow(row);
}

// The order matters: the count needs the prefix, box and lead, and the length needs both counts.
// Assigning the boxes alone would leave the counts of the earlier codes in place.
void SetFilm(EventCodes& m, FilmRow& row, const QString& inPrefix, const QString& inBox, const QString& outPrefix,
             const QString& outBox) {
    row.in.prefix = inPrefix;
    row.in.box = inBox;
    row.out.prefix = outPrefix;
    row.out.box = outBox;
    // Ink boxes hold four digits of feet, so a lead digit tells one run of 10000 from the next.
    // InkOutLead derives the Out's lead from both boxes: from 9999+00 to 0000+00 it is "2".
    if (!row.keyKode) {
        row.in.lead = "1";
        row.out.lead = InkOutLead(inBox, outBox);
    }
    row.in.count = FilmCount(m, row, row.in);
    row.out.count = FilmCount(m, row, row.out);
    RecalcFilmLength(m, row);
    // False means the In point, as it does for the same flag in the other calls on a row.
    SetPerfZeroFrom(m, row, false);
}

// Every code of the event lasts 120 video frames (4 seconds), in step.
EventCodes InStep() {
    // 120 video frames at 5 to 4 are 96 film frames, or 6 keys of 16. That is why the film rows
    // run from 0010 to 0016 and from 0100 to 0106, and the frame counter from 1000 to 1096.
    EventCodes m = Codes();
    SetTimes(m.video, "01:00:00:00", "01:00:04:00");
    SetTimes(m.audio, "02:00:00:00", "02:00:04:00");
    SetFilm(m, m.kk, "KU120000", "0010+00", "KU120000", "0016+00");
    SetFilm(m, m.ink, "AB12", "0100+00", "AB12", "0106+00");
    // Must follow SetFilm: these counts are the starting point from which ValidateCodes later
    // measures how far the film was moved.
    KeepLoadedCounts(m);
    m.absIn = m.absInLoaded = 1000;
    m.absOut = m.absOutLoaded = 1096;
    return m;
}

TEST(TimeCodeRows, SlidesWrapAndStepsStopAtZero) {
    EventCodes m = Codes();
    SetTimes(m.video, "00:00:00:00", "00:00:10:00");
    SetTimes(m.audio, "00:00:00:00", "00:00:10:00");
    m.audioOn = false;
    SlidePoints(m, 0); // all In points earlier: midnight wraps into the day before
    // A day at 30 fps has 2592000 frames, so 5 frames before zero is 2591995. The Out stays at
    // 300, and the length across midnight is 300 + 5 = 305.
    EXPECT_EQ(m.video.framesIn, 2591995);
    EXPECT_EQ(m.video.in, "23:59:59:25");
    EXPECT_EQ(m.video.frames, 305);
    EXPECT_EQ(m.video.duration, "00:00:10:05");
    EXPECT_EQ(m.audio.in, "00:00:00:00") << "audio is off";
    SlidePoints(m, 7); // the audio row's own button moves it whatever its Enable box says
    EXPECT_EQ(m.audio.in, "00:00:00:05");
    EXPECT_EQ(m.audio.out, "00:00:10:05");
    EXPECT_EQ(m.audio.frames, 300);

    // "-" stops at 00:00:00:00; "+" is not wrapped in the count, only in the box.
    TimeCodeRow pal;
    pal.rate = 25;
    SetTimes(pal, "00:00:00:10", "00:00:01:00");
    // 10 - 25 would be -15. A step stops at zero where a slide wraps into the day before.
    StepTimeCode(pal, false, -25);
    EXPECT_EQ(pal.framesIn, 0);
    EXPECT_EQ(pal.in, "00:00:00:00");
    SetTimes(pal, "23:59:59:00", "00:00:01:00");
    // An Out below the In is read as lying in the next day: one second up to midnight and one
    // after it make 50 frames at 25 fps.
    EXPECT_EQ(pal.frames, 50);
    EXPECT_EQ(pal.duration, "00:00:02:00");
    StepTimeCode(pal, false, 50);
    // 23:59:59:00 is frame 2159975 and 50 more is 2160025, past the 2160000 frames of a day. The
    // count keeps the overrun while the box shows the 25 frames left after midnight.
    EXPECT_EQ(pal.framesIn, 2160025);
    EXPECT_EQ(pal.in, "00:00:01:00");
}

TEST(TimeCodeRows, TypedCodesAndDropFrame) {
    ScriptedPrompts prompts;
    TimeCodeRow row;
    row.drop = true;
    SetTimes(row, "00;00;00;00", "00;00;00;00");
    row.in = "00;01;00;00";
    EXPECT_TRUE(ConfirmTimeCode(row, false));
    // Drop-frame code skips frame numbers 00 and 01 at the start of a minute, so the typed code
    // does not exist and moves to the first one that does.
    EXPECT_EQ(row.in, "00;01;00;02");
    row.out = "00;10;00;00";
    EXPECT_TRUE(ConfirmTimeCode(row, true));
    EXPECT_EQ(row.out, "00;10;00;00");
    // Minutes divisible by ten keep their frame 00. Ten minutes are 18000 frames less 2 for nine
    // of the minutes: 17982.
    EXPECT_EQ(row.framesOut, 17982);

    // A refused code keeps the counts of the codes confirmed before.
    row.out = "25;00;00;00";
    prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
    EXPECT_FALSE(ConfirmTimeCode(row, true));
    EXPECT_EQ(row.framesOut, 17982);
    EXPECT_EQ(row.out, "25;00;00;00");

    TimeCodeRow video;
    SetTimes(video, "01:01:00:00", "01:10:00:00");
    SetTimeRowDropFrame(video, true);
    // Turning drop frame on corrects a code that has no drop-frame equivalent, here from 00 to 02.
    // Turning it off again changes the separators but does not bring the 00 back, and the count is
    // then taken as non-drop.
    EXPECT_EQ(video.in, "01;01;00;02");
    EXPECT_EQ(video.out, "01;10;00;00");
    SetTimeRowDropFrame(video, false);
    EXPECT_EQ(video.in, "01:01:00:02");
    EXPECT_EQ(video.framesIn, TimeCodeToFrames(u"01:01:00:02", 30, false));
}

TEST(FilmRows, KeyKodeSlidesCarryIntoThePrefixOutsideLegacyMode) {
    struct Case {
        bool legacy;
        int button;
        const char* box;
        const char* wantBox;
        const char* wantPrefix;
    };
    // One step is 4 frames, so 9999+15 becomes 0000+03 of the next ten thousand keys. The last
    // four digits of the prefix hold those ten thousands and go from 1234 to 1235, except in
    // legacy mode, where the prefix is left alone.
    const Case cases[] = {
        {false, 9, "9999+15", "0000+03", "XY121235"},
        {true, 9, "9999+15", "0000+03", "XY121234"},
        {true, 8, "0000+02", "0000+00", "XY121234"}, // stops at 0 going earlier
        {false, 1, "9999+15", "0000+03", "XY121235"}, // all In points, KeyKode enabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.legacy << " " << c.button << " " << c.box);
        EventCodes m = Codes();
        m.legacyKeyKode = c.legacy;
        SetFilm(m, m.kk, "XY121234", c.box, "XY121234", c.box);
        SlidePoints(m, c.button);
        EXPECT_EQ(m.kk.in.box, c.wantBox);
        EXPECT_EQ(m.kk.in.prefix, c.wantPrefix);
        // Counting again from the displayed text must give the stored count, otherwise the next
        // edit would start from a place the operator does not see.
        EXPECT_EQ(m.kk.in.count, FilmCount(m, m.kk, m.kk.in));
    }
    // The gauge whose KeyKode counts down: "<" raises the counts and the length is In - Out.
    EventCodes m = Codes(30, "FG354R");
    SetFilm(m, m.kk, "KU120000", "0020+00", "KU120000", "0010+00");
    // The count runs downwards, so the length is 20 * 16 - 10 * 16 = 160. Moving the In earlier by
    // 4 raises it from 320 to 324, shown as 0020+04, and the length grows to 164.
    EXPECT_EQ(m.kk.frames, 160);
    SlidePoints(m, 0);
    EXPECT_EQ(m.kk.in.box, "0020+04");
    EXPECT_EQ(m.kk.frames, 164);
    // Going later near key count zero it stops at zero instead of showing no code.
    SetFilm(m, m.kk, "KU120000", "0000+02", "KU120000", "0000+01");
    SlidePoints(m, 9);
    EXPECT_EQ(m.kk.in.box, "0000+00");
    EXPECT_EQ(m.kk.out.box, "0000+00");
    EXPECT_EQ(m.kk.in.count, 0);
}

TEST(FilmRows, FieldsStepAndCount) {
    ScriptedPrompts prompts;
    EventCodes m = Codes();
    SetFilm(m, m.kk, "KU120000", "0010+15", "KU120000", "0020+00");
    // 10 keys of 16 frames plus 15 make 175. One step of 4 gives 179, which is 11 * 16 + 3 and so
    // 0011+03.
    EXPECT_EQ(m.kk.in.count, 175);
    StepFilmPoint(m, m.kk, false, 1);
    EXPECT_EQ(m.kk.in.count, 179);
    EXPECT_EQ(m.kk.in.box, "0011+03");
    EXPECT_EQ(m.kk.in.prefix, "KU120000");
    EXPECT_EQ(m.kk.frames, 320 - 179) << "the other point stays";

    SetFilm(m, m.kk, "KU123456", "9999+15", "KU123456", "9999+15");
    StepFilmPoint(m, m.kk, false, 1);
    EXPECT_EQ(m.kk.in.box, "0000+03");
    EXPECT_EQ(m.kk.in.prefix, "KU123457");

    // "-" stops at count 0.
    SetFilm(m, m.kk, "KU120000", "0000+02", "KU120000", "0001+00");
    StepFilmPoint(m, m.kk, false, -1);
    StepFilmPoint(m, m.kk, false, -1);
    EXPECT_EQ(m.kk.in.box, "0000+00");
    EXPECT_EQ(m.kk.in.count, 0);

    // Ink past 9999 feet: the Out counts in the next cycle when a box is left.
    m.ink.in.box = "9999+10";
    m.ink.out.box = "0000+05";
    LeaveFilmBox(m, m.ink, true);
    EXPECT_EQ(m.ink.in.lead, "1");
    EXPECT_EQ(m.ink.out.lead, "2");
    // With the leads the feet are 19999+10 and 20000+05, so the length is 16 + 5 - 10 = 11 frames.
    // Without the second lead the Out would lie almost 10000 feet before the In.
    EXPECT_EQ(m.ink.frames, 11);
    EXPECT_EQ(m.ink.ff, "00000+11");

    // A box left with too many frames for the gauge is told and keeps its feet with frames 00.
    m.kk.in.box = "0012+16";
    prompts.answerMsgDialog("OK", "Maximum frames can only be 15.");
    LeaveFilmBox(m, m.kk, false);
    EXPECT_EQ(m.kk.in.box, "0012+00");
    // A key of 16 frames numbers them 00 to 15, so 16 is refused. The count follows the corrected
    // box: 12 * 16 = 192.
    EXPECT_EQ(m.kk.in.count, 192);
}

// 35 mm 3-perf: 64 perfs a key, a frame every 3 perfs.
TEST(FilmRows, ThreePerfPicks) {
    EventCodes m = Codes();
    m.gauge = {64, 3, 64};
    SetFilm(m, m.kk, "KU120000", "0004+05", "KU120000", "0010+05");
    // Four keys of 64 perfs are 85 1/3 frames, so a key does not start on a whole frame and the
    // box alone does not fix the count. The same 0004+05 counts as 91 here and as 90 once perf 2
    // is picked.
    EXPECT_EQ(m.kk.in.count, 91);
    const int32_t length = m.kk.frames;
    const int32_t outBefore = m.kk.out.count;

    // Set by the program: only the point itself is counted again.
    EventCodes program = m;
    // The last argument tells the operator's pick (true) from a value set by the program (false).
    // The work is done on a copy so that the pick below starts from the same event.
    PickPerf(program, program.kk, false, 2, false);
    EXPECT_EQ(program.kk.in.count, 90);
    EXPECT_EQ(program.kk.out.count, outBefore);
    EXPECT_EQ(program.kk.perfZero, m.kk.perfZero);

    // Picked by the operator: the Out moves with it and the length stays.
    PickPerf(m, m.kk, false, 2, true);
    EXPECT_EQ(m.kk.in.count, 90);
    EXPECT_EQ(m.kk.out.count, outBefore - 1);
    EXPECT_EQ(m.kk.frames, length);
    // The Out's count moved without a new code being typed, so its box and perf must have been
    // brought along to describe the same frame.
    EXPECT_EQ(m.kk.out.count, FilmCount(m, m.kk, m.kk.out));

    // A pick that would move the other point below the film's start leaves it where it is.
    SetFilm(m, m.kk, "KU120000", "0000+00", "KU120000", "0004+05");
    // True picks the perf of the Out point, which makes the In the other point, and that one
    // already stands at the film's start.
    PickPerf(m, m.kk, true, 2, true);
    EXPECT_EQ(m.kk.out.count, 90);
    EXPECT_EQ(m.kk.in.box, "0000+00");
    EXPECT_EQ(m.kk.in.count, FilmCount(m, m.kk, m.kk.in));
}

// A round trip: SetPerfZeroFrom works back from the In point's box and perf to the perf at count
// zero, and GetInkPerf or GetKKPerf must find the same perf again from that value. Six keys in a
// row give each remainder of three twice, combined with the perfs 1 to 3.
TEST(FilmRows, PerfAtZeroGivesThePointsPerfBack) {
    for (bool ink : {false, true})
        for (int n = 300; n < 306; ++n)
            for (int16_t perf = 1; perf <= 3; ++perf) {
                SCOPED_TRACE(testing::Message() << ink << " " << n << " perf " << perf);
                EventCodes m = Codes();
                FilmRow& row = m.filmRow(ink);
                row.in.prefix = "KU120000";
                row.in.lead = "1";
                row.in.box = QStringLiteral("%1+05").arg(n, 4, 10, QLatin1Char('0'));
                row.in.perf = perf;
                SetPerfZeroFrom(m, row, false);
                // The lookup takes the full number: for ink the lead digit before the box, for
                // KeyKode the last four digits of the prefix before it.
                const QString ff = ink ? QStringLiteral("1%1+05").arg(n, 4, 10, QLatin1Char('0'))
                                       : QStringLiteral("0000%1+05").arg(n, 4, 10, QLatin1Char('0'));
                EXPECT_EQ(ink ? GetInkPerf(ff, row.perfZero) : GetKKPerf(ff, row.perfZero), perf);
            }
}

// --- Validation ---

struct Answer {
    const char* button; // "Yes", "No", "OK"; nullptr: the dialog gives 0 (as while another one shows)
    const char* text;
};

TEST(ValidateCodes, CodesInStepPassWithoutQuestions) {
    ScriptedPrompts prompts;
    EventCodes m = InStep();
    EXPECT_TRUE(ValidateCodes(m));
    EXPECT_EQ(m.absOut, 1096);
    // 24 fps video with 30 fps audio: 96 video frames coincide with 120 audio frames.
    EventCodes film = Codes(24);
    // Codes(24) computed its steps for 24 fps audio, so they are computed again for 30 fps: 4
    // video frames then go with 5 audio frames.
    film.steps = ComputeSyncSteps(24, 24, QString(), "FG35", 30);
    film.audio.rate = 30;
    SetTimes(film.video, "01:00:00:00", "01:00:04:00");
    SetTimes(film.audio, "01:00:00:00", "01:00:04:00");
    // Both flags of a row are cleared together, since clearing one of them would raise the
    // question about disabling or re-enabling it.
    film.kkOn = film.inkOn = film.kkEnabled = film.inkEnabled = false;
    EXPECT_TRUE(ValidateCodes(film));
}

TEST(ValidateCodes, AnswersDecide) {
    // The fixture edits an event that is in step, the answers are queued in the order of the
    // questions, and check looks at what ValidateCodes left behind. It may be null where the
    // result says enough.
    struct Case {
        const char* name;
        std::function<void(EventCodes&)> fixture;
        std::initializer_list<Answer> answers;
        bool result;
        std::function<void(const EventCodes&)> check;
    };
    const Case cases[] = {
        {"negative duration", [](EventCodes& m) { m.video.frames = -1; },
         {{"OK", "Durations cannot be negative."}}, false, [](const EventCodes& m) { EXPECT_EQ(m.video.frames, -1); }},
        {"A frame, Yes", [](EventCodes& m) { SetTimes(m.video, "01:00:00:00", "01:00:04:03"); },
         {{"Yes", "Video Out Point is not an A Frame."}}, true,
         [](const EventCodes& m) {
             // The A frames lie 5 video frames apart from the In. The Out at 123 is therefore
             // pulled back to 120, and its box and duration are rewritten with it.
             EXPECT_EQ(m.video.frames, 120);
             EXPECT_EQ(m.video.out, "01:00:04:00");
             EXPECT_EQ(m.video.duration, "00:00:04:00");
         }},
        {"A frame, No", [](EventCodes& m) { SetTimes(m.video, "01:00:00:00", "01:00:04:03"); },
         {{"No", "Video Out Point is not an A Frame."}}, false,
         [](const EventCodes& m) { EXPECT_EQ(m.video.out, "01:00:04:03"); }},
        {"A frame, no answer", [](EventCodes& m) { SetTimes(m.video, "01:00:00:00", "01:00:04:03"); },
         {{nullptr, nullptr}}, false, [](const EventCodes& m) { EXPECT_EQ(m.video.frames, 123); }},
        {"audio disabled, no answer passes",
         [](EventCodes& m) { m.audioOn = false; }, {{nullptr, nullptr}}, true,
         [](const EventCodes& m) { EXPECT_FALSE(m.audioEnabled); }},
        {"KeyKode re-enabled, No",
         [](EventCodes& m) { m.kkEnabled = false; }, {{"No", "Do you really want to reenable KeyKode?"}}, false,
         [](const EventCodes& m) { EXPECT_FALSE(m.kkEnabled); }},
        {"KeyKode re-enabled, Yes, then out of step",
         [](EventCodes& m) {
             // Ten keys are 160 film frames where the video needs 96, so accepting the row leads
             // straight to the second question. Refusing that one fails the validation but does
             // not undo the row's re-enabling.
             m.kkEnabled = false;
             SetFilm(m, m.kk, "KU120000", "0010+00", "KU120000", "0020+00");
         },
         {{"Yes", "Do you really want to reenable KeyKode?"}, {"No", "Video and KeyKode durations do not coincide."}},
         false, [](const EventCodes& m) { EXPECT_TRUE(m.kkEnabled); }},
        {"audio out of step, Yes",
         [](EventCodes& m) { SetTimes(m.audio, "02:00:00:00", "02:00:05:00"); },
         {{"Yes", "Video and Audio durations do not coincide."}}, true,
         [](const EventCodes& m) {
             EXPECT_EQ(m.audio.out, "02:00:04:00");
             EXPECT_EQ(m.audio.frames, 120);
         }},
        {"audio of zero length is accepted",
         [](EventCodes& m) { SetTimes(m.audio, "02:00:00:00", "02:00:00:00"); }, {}, true, nullptr},
        {"ink out of step, Yes",
         [](EventCodes& m) { SetFilm(m, m.ink, "AB12", "9999+00", "AB12", "0000+00"); },
         {{"Yes", "Video and Ink Code durations do not coincide."}}, true,
         [](const EventCodes& m) {
             // 9999 feet plus 6 feet for 96 frames is 10005, shown as 0005 with lead 2. Ink rolls
             // over into its lead and leaves its prefix as it was.
             EXPECT_EQ(m.ink.out.box, "0005+00");
             EXPECT_EQ(m.ink.out.lead, "2");
             EXPECT_EQ(m.ink.frames, 96);
             EXPECT_EQ(m.ink.out.prefix, "AB12");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        EventCodes m = InStep();
        c.fixture(m);
        bool noAnswer = false;
        for (const Answer& a : c.answers) {
            if (a.button)
                prompts.answerMsgDialog(a.button, a.text);
            else
                noAnswer = true;
        }
        // While a dialog is marked as showing, a new one returns 0 at once, which stands for no
        // answer. The scoped value puts the flag back before the next case.
        test::ScopedValue<bool> busy(gbMsgDialogActive, noAnswer);
        EXPECT_EQ(ValidateCodes(m), c.result);
        if (c.check) c.check(m);
        // Catches a question that was expected but not asked, which the result alone could hide.
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}

TEST(ValidateCodes, FrameCounterFollowsTheKeyKodeOnce) {
    ScriptedPrompts prompts;
    EventCodes m = InStep();
    // The KeyKode In moved 10 frames later; the video is still 120 frames, so the Out is calculated.
    m.kk.in.box = "0010+10";
    m.kk.in.count = FilmCount(m, m.kk, m.kk.in);
    // The new In counts 170, which leaves 256 - 170 = 86 film frames against the 96 of the video.
    // Yes sets the Out to 170 + 96 = 266, or 0016+10, and the frame counter takes over the 10
    // frames at both ends.
    RecalcFilmLength(m, m.kk);
    prompts.answerMsgDialog("Yes", "Video and KeyKode durations do not coincide.");
    EXPECT_TRUE(ValidateCodes(m));
    EXPECT_EQ(m.absIn, 1010);
    EXPECT_EQ(m.absOut, 1106);
    EXPECT_EQ(m.kk.out.box, "0016+10");
    // The codes agree now, so nothing is asked. The 10 frames were already added, and adding them
    // again would give 1020.
    EXPECT_TRUE(ValidateCodes(m));
    EXPECT_EQ(m.absIn, 1010) << "a second OK counts the change once";
    EXPECT_EQ(m.absOut, 1106);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST(ValidateCodes, CountingDownKeyKodeOut) {
    ScriptedPrompts prompts;
    EventCodes m = InStep();
    m.steps = ComputeSyncSteps(30, 24, QString(), "FG354R", 30);
    SetFilm(m, m.kk, "KU120000", "0020+00", "KU120000", "0019+00");
    // The film row was replaced after InStep kept its counts, so they are kept anew. Otherwise the
    // replacement itself would look like an edit.
    KeepLoadedCounts(m);
    m.inkOn = false;
    prompts.answerMsgDialog("Yes", "Video and KeyKode durations do not coincide.");
    prompts.answerMsgDialog("Yes", "Do you really want to disable Ink Numbers?");
    EXPECT_TRUE(ValidateCodes(m));
    // The In counts 20 * 16 = 320, and an Out 96 frames later on this gauge is 320 - 96 = 224, or
    // 14 * 16.
    EXPECT_EQ(m.kk.out.box, "0014+00");
    EXPECT_LT(m.kk.out.count, m.kk.in.count);
    EXPECT_EQ(m.kk.frames, 96);
}

// An event of 80 video frames with KeyKode KJ231234 5794+00 to 5798+00 (64 film frames) and the frame
// counter at 1856 to 1920; audio and ink are off.
EventCodes CounterEvent(bool kkLoaded = true) {
    EventCodes m = Codes();
    m.audioOn = m.audioEnabled = m.inkOn = m.inkEnabled = false;
    SetTimes(m.video, "01:00:00:00", "01:00:02:20");
    // kkOn stays true, so an event built without KeyKode is one whose row has been switched on
    // again and still needs its question answered.
    m.kkEnabled = kkLoaded;
    if (kkLoaded) SetFilm(m, m.kk, "KJ231234", "5794+00", "KJ231234", "5798+00");
    KeepLoadedCounts(m);
    m.absIn = m.absInLoaded = 1856;
    m.absOut = m.absOutLoaded = 1920;
    return m;
}

TEST(ValidateCodes, FrameCounterMovesOnlyWithTheFilm) {
    const struct {
        const char* name;
        bool kkLoaded;
        std::function<void(EventCodes&)> edit;
        std::vector<std::pair<QString, QString>> answers;
        int32_t absIn, absOut;
    } cases[] = {
        {"a row switched on again, its KeyKode typed back", false,
         [](EventCodes& m) { SetFilm(m, m.kk, "KJ231234", "5794+00", "KJ231234", "5798+00"); },
         {{"Yes", "Do you really want to reenable KeyKode?"}}, 1856, 1920},
        {"the In prefix corrected", true,
         [](EventCodes& m) {
             // A new prefix names the film differently but does not say that the event moved on
             // it. The counter stays although the KeyKode Out is recalculated.
             m.kk.in.prefix = "K'X00000";
             LeaveFilmPrefix(m, m.kk, false);
         },
         {{"Yes", "Video and KeyKode durations do not coincide."}}, 1856, 1920},
        {"the Out prefix corrected and put back", true,
         [](EventCodes& m) {
             for (const char* prefix : {"KJ230000", "KJ231234"}) {
                 m.kk.out.prefix = prefix;
                 LeaveFilmPrefix(m, m.kk, true);
             }
         },
         {}, 1856, 1920},
        {"both points slid one step later", true, [](EventCodes& m) { SlidePoints(m, 9); }, {}, 1860, 1924},
        {"the In typed one step later", true,
         [](EventCodes& m) {
             // The In alone moves 4 frames, which leaves 60 film frames where the video needs 64.
             // Yes recalculates the Out, and the counter moves by 4 at both ends, to 1860 and
             // 1924.
             m.kk.in.box = "5794+04";
             LeaveFilmBox(m, m.kk, false);
         },
         {{"Yes", "Video and KeyKode durations do not coincide."}}, 1860, 1924},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        for (const auto& [button, text] : c.answers)
            prompts.answerMsgDialog(button, text);
        EventCodes m = CounterEvent(c.kkLoaded);
        c.edit(m);
        EXPECT_TRUE(ValidateCodes(m));
        // No answers are left for the second call, so it passes only if the first one left the
        // codes in step.
        EXPECT_TRUE(ValidateCodes(m)) << "a second OK";
        EXPECT_EQ(m.absIn, c.absIn);
        EXPECT_EQ(m.absOut, c.absOut);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}

TEST(ValidateCodes, FrameCounterIsNeverNegative) {
    ScriptedPrompts prompts;
    EventCodes m = CounterEvent();
    m.absIn = m.absInLoaded = 2;
    m.absOut = m.absOutLoaded = 66;
    SlidePoints(m, 8); // both KeyKode points one step (4 frames) earlier
    EXPECT_TRUE(ValidateCodes(m));
    EXPECT_EQ(m.absIn, 0);
    // 2 - 4 is held at 0, and the Out is taken from there with the full 64 frames. Subtracting 4
    // from 66 would give 62 and shorten the event.
    EXPECT_EQ(m.absOut, 64);
}

// Every shipped gauge at the highest prefix: counts beyond 32 bits stay exact, so both points keep their
// own place and the row its true length.
TEST(FilmRows, CountsOfEveryShippedGaugeAtTheHighestPrefix) {
    for (const auto& [id, gauge] : test::ShippedFilmGauges()) {
        SCOPED_TRACE(id.toStdString());
        EventCodes m = Codes();
        m.gauge = {int16_t(gauge.perfsPerKey), int16_t(gauge.perfsPerFrame), int16_t(gauge.perfsPerFoot)};
        SetFilm(m, m.kk, "KJ239999", "9990+00", "KJ239999", "9993+00");
        // Prefix digits 9999 and box 9990 make key 99999990. At 64 perfs a key that is 6399999360
        // perfs, beyond 32 bits even where the frame count fits, so the product is formed in 64
        // bits before dividing.
        const int64_t in = int64_t(99999990) * gauge.perfsPerKey / gauge.perfsPerFrame;
        const int64_t length = int64_t(3) * gauge.perfsPerKey / gauge.perfsPerFrame;
        EXPECT_EQ(m.kk.in.count, in);
        EXPECT_EQ(m.kk.out.count, in + length);
        EXPECT_EQ(m.kk.frames, length);
        SlidePoints(m, 8);
        EXPECT_EQ(m.kk.in.count, in - 4);
        EXPECT_EQ(m.kk.frames, length);
        EXPECT_EQ(m.kk.in.prefix, "KJ239999");
        // Counts cut off at a common limit would show the same box for both points, although they
        // are three keys apart.
        EXPECT_NE(m.kk.in.box, m.kk.out.box);
    }
}

TEST(FilmRows, NegativeLengthShowsNoFootage) {
    EventCodes m = Codes();
    SetFilm(m, m.kk, "KU120000", "0016+00", "KU120000", "0010+00");
    // 10 * 16 - 16 * 16 = -96: the negative length is kept, so that validation can refuse it,
    // while the footage text stays empty.
    EXPECT_EQ(m.kk.frames, -96);
    EXPECT_EQ(m.kk.ff, "");
}

TEST(StoredCodes, FitTheirBoxesForm) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"01:00:00:00", "##:##:##:##", true}, {"01;00;00;00", "##:##:##:##", true},
        {"1:2:3", "##:##:##:##", false},      {"01:00:0a:00", "##:##:##:##", false},
        {"5794+00", "####+##", true},         {"12", "####+##", false},
        {"99999+99", "####+##", false},       {"abc", "####+##", false},
        {"    +  ", "####+##", false},
    };
    // A "#" takes exactly one digit, so blanks, letters and texts of another length do not fit. A
    // ":" in the form also accepts the ";" of drop-frame codes.
    for (const auto& [text, mask, fits] : cases)
        EXPECT_EQ(FitsCodeForm(text, mask), fits) << text;
}

} // namespace
} // namespace strovel

/*
 * Drives event capture by direct calls and checks what reaches the project database, the event log
 * window and the global capture state. An event takes two steps in a fixed order: a trigger sets
 * the current codes and StartCaptureEvent latches them as the In point, then a second trigger and
 * AddCaptureEvent supply the Out point and store or discard the event. Fields of the Production
 * window and the minimum size in the configuration editor decide what is stored. The database,
 * globals and windows outlive a single event, so tests that capture in a loop empty the Events
 * table before each round. Replies to message boxes are queued before the call that raises them.
 */
#include "capture_fixture.h"

#include "foundation/date_box.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "support/scoped_locale.h"
#include "support/window_driver.h"

#include <QDate>

namespace strovel::test {
namespace {

TEST(CaptureNames, TriggerNamesAndCadence) {
    EXPECT_EQ(GetIDText(1), "Lock Entry");
    EXPECT_EQ(GetIDText(7), "FYI ");
    EXPECT_EQ(GetIDText(4), "Event ID  4");
    EXPECT_EQ(GetIDText(20), "Event ID  20");
    // Video at 30 and film at 24 share a factor of 6 and give time 5 to film 4, while 25 and 24
    // share none and stay whole. Equal rates of 24 give 4 and 4, not 1 and 1. The direction
    // repeats the film count and is negative for FG354R. Film at 30 on 24 video is accepted for
    // FG665P, but with FG354P it warns and time and film fall back to 1, the audio count staying
    // 5.
    struct Row {
        int slot, video, audio;
        const char* filmRate;
        const char* gauge;
        int time, film, audioAdj, direction;
        bool warn;
    } rows[] = {
        {0, 30, 30, "24 fps", "FG354P", 5, 4, 5, 4, false},
        {0, 25, 25, "24", "FG354P", 25, 24, 25, 24, false},
        {0, 24, 25, "24", "FG354P", 4, 4, 5, 4, false},
        {0, 24, 24, "24", "FG354P", 4, 4, 4, 4, false},
        {0, 24, 30, "30 fps", "FG665P", 4, 8, 5, 8, false},
        {0, 24, 30, "30 fps", "FG354P", 1, 1, 5, 1, true},
        {0, 30, 30, "24", "FG354R", 5, 4, 5, -4, false},
        {1, 25, 25, "", "", 1, 1, 1, 1, false},
        {1, 24, 30, "", "", 4, 4, 5, 4, false},
    };
    for (const Row& r : rows) {
        const Cadence c = CaptureCadence(r.slot, r.video, r.audio, r.filmRate, r.gauge);
        EXPECT_EQ(c.time, r.time) << r.video << r.filmRate;
        EXPECT_EQ(c.film, r.film) << r.video << r.filmRate;
        EXPECT_EQ(c.audio, r.audioAdj) << r.video << r.audio;
        EXPECT_EQ(c.direction, r.direction) << r.gauge;
        EXPECT_EQ(c.rateWarning, r.warn);
    }
}

TEST_F(CaptureTest, PlaceholdersAreKeptAndRecognised) {
    ASSERT_TRUE(CheckForTagEvents());
    EXPECT_EQ(placeholderTags(), QStringList({"1A2B0001", "1A2B0002"}));
    ASSERT_TRUE(CheckForTagEvents()); // both renewed, none added
    EXPECT_EQ(placeholderTags(), QStringList({"1A2B0001", "1A2B0002"}));
    // The comment counts only as the full text "Dummy Placeholder". Without a comment, both codes
    // must be Null: one filled code, or two empty strings, make the row an ordinary event.
    struct Row {
        QVariant comments, in, out;
        bool tag;
    } rows[] = {{"Dummy Placeholder", "01:00:00:00", "01:00:01:00", true},
                {"dummy", "01:00:00:00", "01:00:01:00", false},
                {QVariant(), QVariant(), QVariant(), true},
                {QVariant(), QVariant(), "01:00:01:00", false},
                {QVariant(), "", "", false}};
    auto rs = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
    for (const Row& r : rows) {
        rs.AddNew();
        rs.SetField("Comments", r.comments);
        rs.SetField("Video TC In", r.in);
        rs.SetField("Video TC Out", r.out);
        rs.Update();
        // Update leaves the recordset on the record that was current before AddNew, so it must be
        // moved to the added row before IsTagEvent reads it.
        rs.SetBookmark(rs.LastModified());
        EXPECT_EQ(IsTagEvent(rs), r.tag) << r.comments.toString().toStdString();
    }
}

TEST_F(CaptureTest, TriggersStoreOneCheckedRowAndRotateTheTag) {
    ASSERT_TRUE(CheckForTagEvents());
    trigger(1, "01:00:00:00", 1000);
    StartCaptureEvent();
    EXPECT_TRUE(gbCapturePending);
    EXPECT_EQ(gsInStatus, "In: Lock Entry");
    EXPECT_EQ(gsLastCaptureSound, "StartGrab");
    // Ten video frames against a count of 8 (1008 - 1000) keep the 5 to 4 ratio of 30 fps video to
    // 24 fps film, so the log shows no warning.
    trigger(5, "01:00:00:10", 1008);
    EXPECT_TRUE(AddCaptureEvent(5));
    EXPECT_FALSE(gbCapturePending);
    EXPECT_TRUE(gsInVideoTC.isEmpty());
    expectLockEntryToLockExit();
    EXPECT_FALSE(log().lblWarning.Visible());
}

TEST_F(CaptureTest, DiscardsAndWarnings) {
    // A discard and a warning are separate results: too short an event is dropped with the normal
    // end sound and no text, while a duration mismatch (12 video frames against a count of 8) is
    // reported but still stored.
    struct Row {
        const char* sound;
        const char* camera;
        const char* minimum;
        int outFrames, outAbs;
        long rows;
        const char* lastSound;
        const char* warning;
    } rows[] = {
        {"MOS", "WILD", "", 10, 1008, 0, "CaptureWarning", "Event cannot be both WILD and MOS. Event discarded)"},
        {"", "", "9", 10, 1008, 0, "EndGrab", ""}, // 8 frames under the minimum of 9
        {"", "", "8", 10, 1008, 1, "EndGrab", ""}, // the minimum must exceed the duration
        {"", "", "", 12, 1008, 1, "CaptureWarning", "Video Duration Problem in event 1"},
        {"", "WILD", "99", 12, 1008, 1, "EndGrab", ""}, // WILD: neither size nor video check
    };
    for (const Row& r : rows) {
        gdbProject.Execute("DELETE FROM [Events]");
        // Numbering starts over so that a stored event is number 1, as the warning text expects,
        // and a discarded one is seen to leave the number at 0. The warning is cleared too, since
        // the log keeps it from row to row.
        gsLastEventNumber = "0";
        log().lblWarning.SetVisible(false);
        log().lblWarningText.SetCaption(QString());
        frmProdSingle().txtField(3).SetText(r.sound);
        frmProdSingle().txtField(2).SetText(r.camera);
        ConfigDetail().txtMinEventSize(0).SetText(r.minimum);
        trigger(1, "01:00:00:00", 1000);
        StartCaptureEvent();
        trigger(5, QStringLiteral("01:00:00:%1").arg(r.outFrames, 2, 10, QLatin1Char('0')), r.outAbs);
        // The result is true for discarded events as well, so only the row count tells whether one
        // was stored.
        EXPECT_TRUE(AddCaptureEvent(5));
        EXPECT_EQ(eventCount(), r.rows) << r.minimum << r.camera;
        EXPECT_EQ(gsLastCaptureSound, r.lastSound) << r.minimum << r.camera;
        EXPECT_EQ(log().lblWarningText.Caption(), r.warning) << r.minimum << r.camera;
        EXPECT_EQ(gsLastEventNumber, r.rows ? "1" : "0");
    }
}

// A production date typed in the Production window in the system's own form is what every captured
// event stores, and the box keeps it; so does the window's row when the window closes.
TEST_F(CaptureTest, TheTypedProductionDateIsStoredAndKept) {
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {{"C", "2026-12-01"},        {"en_US", "12/01/2026"},       {"en_GB", "01/12/2026"},
                 {"de_DE", "01.12.2026"},    {"sv_SE", "2026-12-01"},       {"ko_KR", "2026. 12. 1."},
                 {"hu_HU", "2026. 12. 01."}, {"bg_BG", "1.12.2026 \u0433."}};
    // Day and month are both valid when swapped, so a locale read in the wrong order would give 12
    // January and fail here instead of being refused.
    const QDate typedDate(2026, 12, 1);
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedLocale locale(c.locale);
        gdbProject.Execute("DELETE FROM [Events]");
        WindowDriver w(frmProdSingle());
        // Home and then Shift+End select the whole text, so that typing replaces it; Tab leaves
        // the box, which makes it take the date.
        w.click("txtField_8")
            .key(Qt::Key_Home)
            .key(Qt::Key_End, Qt::ShiftModifier)
            .type(QString::fromUtf8(c.typed))
            .tab();
        const QString shown = w.text("txtField_8");
        EXPECT_EQ(TextToDateOrNull(shown).toDateTime().date(), typedDate) << shown.toStdString();
        storeLockEntryToLockExit();
        // The second event shows that storing the first did not use up or change the date in the
        // box.
        storeLockEntryToLockExit();
        ASSERT_EQ(eventCount(), 2);
        auto rs = gdbProject.OpenRecordset("SELECT [Production Date] FROM [Events]", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            EXPECT_EQ(rs[0].toDate(), typedDate);
        EXPECT_EQ(w.text("txtField_8"), shown);
        frmProdSingle().UnloadForm();
        // The window writes its own row on closing, so this is read only after UnloadForm.
        auto row = gdbProject.OpenRecordset("SELECT [Production Date] FROM [Daily]", dao::dbOpenSnapshot);
        EXPECT_EQ(row[0].toDate(), typedDate);
    }
}

// While capturing, each event stores the date the Production window took last: a date being typed is not read before
// it is whole (eight digits, or six when the box is left), and a text refused goes without a message box but is said in
// the box's colour and tip while yesterday's date, which the events then store, stands in its place.
TEST_F(CaptureTest, WhileCapturingEventsStoreTheDateTakenAndARefusalIsSaidInTheBox) {
    ScopedLocale locale("en_GB");
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // "251120" could be a six-digit date, but the box has not been left, so the event still stores
    // 1 December; "26" then completes 25112026, which is taken at once as 25 November. "251126" is
    // taken because Tab follows it, and "31/11/2026" is refused because November has 30 days.
    const struct {
        const char* typed;
        bool leave;
        QDate stored; // by the event captured then
        bool refused;
    } steps[] = {
        {"01/12/2026", true, {2026, 12, 1}, false}, {"251120", false, {2026, 12, 1}, false},
        {"26", false, {2026, 11, 25}, false},       {"xx", true, yesterday, true},
        {"251126", true, {2026, 11, 25}, false},    {"31/11/2026", true, yesterday, true},
        {"25112026", false, {2026, 11, 25}, false},
    };
    OnScreen screen;
    WindowDriver w(frmProdSingle());
    // Taken before any refusal, as the colour the box must return to once a later date is
    // accepted.
    const QColor plain = w.backColor("txtField_8");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        gdbProject.Execute("DELETE FROM [Events]");
        // A step continues the digits typed before it.
        if (QString(step.typed) != "26") w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier);
        w.type(step.typed);
        if (step.leave) w.tab();
        storeLockEntryToLockExit();
        auto rs = gdbProject.OpenRecordset("SELECT [Production Date] FROM [Events]", dao::dbOpenSnapshot);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].toDate(), step.stored);
        // The text after << is evaluated only when the check fails, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
        EXPECT_EQ(w.backColor("txtField_8") != plain, step.refused);
        EXPECT_EQ(w.widget("txtField_8")->toolTip(), step.refused ? NotADateMessage(step.typed) : QString());
        if (step.refused) EXPECT_EQ(w.text("txtField_8"), vb::Format(yesterday, QStringLiteral("Short Date")));
    }
    frmProdSingle().UnloadForm();
}

TEST_F(CaptureTest, ClosedProductionWindowWithoutDailyRecordStoresNotFound) {
    // With the window marked closed its fields are not used, and as no daily record supplies a lab
    // roll either, the event is stored with a marker instead of being dropped.
    gaFormOpen[kFormProdSingle] = false;
    dao::Recordset rs = storeLockEntryToLockExit();
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(rs["Lab Roll"].toString(), "NOTFOUND");
}

TEST_F(CaptureTest, WithoutPlaceholdersTheEventIsStoredUntagged) {
    ASSERT_TRUE(CheckForTagEvents());
    gdbProject.Execute("DELETE FROM [Dummy Events]");
    // The event log gets a newly opened recordset, so that it finds the table empty instead of
    // holding the rows deleted above.
    log().dbDummy.SetRecordset(
        gdbProject.OpenRecordset("SELECT * FROM [Dummy Events] ORDER BY [Tag]", dao::dbOpenDynaset));
    prompts.answerMsgDialog("OK", "Error Capturing event Out Point.");
    dao::Recordset rs = storeLockEntryToLockExit();
    ASSERT_EQ(eventCount(), 1);
    // A missing placeholder costs the event only its tag: after the message it is stored and
    // numbered, and one placeholder exists again afterwards.
    EXPECT_TRUE(rs["Tag"].isNull());
    EXPECT_EQ(gsLastEventNumber, "1");
    EXPECT_EQ(placeholderTags().size(), 1);
}

TEST_F(CaptureTest, ReleasedButtonLatchesNothing) {
    // StartCaptureEvent depends on the toolbar button being down, so a trigger that arrives after
    // its release leaves no pending event and no In code.
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    trigger(1, "01:00:00:00", 1000);
    StartCaptureEvent();
    EXPECT_FALSE(gbCapturePending);
    EXPECT_TRUE(gsInVideoTC.isEmpty());
}

TEST_F(CaptureTest, ToggleRefusesWithoutVTRollAndStopsWithoutConfiguration) {
    giCommState = giCOMM_BROADCAST;
    // Index 0 stands for no roll chosen. The refusal also leaves the button up, which makes the
    // next toggle a stop.
    log().cmbVTRoll.SetListIndex(0);
    prompts.answerMsgDialog("OK", "You must choose a VT Roll");
    ToggleCaptureMode();
    EXPECT_NE(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value(), controls::tbrPressed);
    // A stop never asks for the configuration.
    gbProjectConfigSent = false;
    ToggleCaptureMode();
    // Still one box, the roll message from the first call: the stop raised none.
    EXPECT_EQ(prompts.asked().size(), 1u);
    // The link state is a global that later tests would otherwise inherit.
    giCommState = giCOMM_NOCOMM;
}

} // namespace
} // namespace strovel::test

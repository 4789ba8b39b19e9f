/*
 * Checks the rules that tie the configuration editor's source lists, offsets, VITC lines and
 * telecine settings together. The first group calls the rule functions directly with tables of
 * inputs and expected results. The second opens the project editor on the NTSC configuration,
 * imitates the operator's picks, clicks and focus moves, and reads back the controls, the globals
 * and the stored records. Hardware ids and database changes go in before the editor opens when
 * they are to shape what it loads. Expected messages are queued before the action that raises
 * them, because the dialog is answered inside that action.
 */
#include "config_fixture.h"

#include "configuration/code_sources.h"
#include "configuration/config_apply.h"
#include "configuration/film_telecine.h"
#include "configuration/offsets.h"
#include "configuration/operating_mode.h"
#include "configuration/vitc_lines.h"
#include "foundation/frmmsgdialog.h"
#include "platform/controls/view.h"
#include "shell/window_hooks.h"

#include <QComboBox>

namespace strovel::test {

namespace {

// Reads the entries by index, so comparing the result with a literal list checks order, duplicates
// and length as well as content.
QStringList Items(const controls::ComboBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

} // namespace

// --- Tables ---------------------------------------------------------------------------------

TEST(CodeRuleTables, DropFrameTokensSetTheBoxAndTheOffsetGroup) {
    struct Case {
        const char* token;
        bool rateIs30, shown, enabled, offset;
    };
    // The outcome depends on the token and, for manual entry, on the rate: at 30 the box is shown,
    // otherwise it is hidden yet stays enabled. SLAVE and FILM TC both bring up the offset group
    // but differ in the box, which SLAVE disables and FILM TC leaves enabled. A token without a
    // rule, such as SOMETHING, ends hidden but enabled.
    for (const Case& c : {Case{"MANUAL", true, true, true, false}, Case{" manual ", false, false, true, false},
                          Case{"SLAVE", true, false, false, true}, Case{"VITC", true, false, false, false},
                          Case{"FILM TC", true, false, true, true}, Case{"SLAVE UB", true, false, false, false},
                          Case{"VITC UB", true, false, false, false}, Case{"", true, false, true, false},
                          Case{"SOMETHING", true, false, true, false}}) {
        const DropFrameOutcome out = DropFrameOfToken(c.token, c.rateIs30);
        EXPECT_EQ(out.shown, c.shown) << c.token;
        EXPECT_EQ(out.enabled, c.enabled) << c.token;
        EXPECT_EQ(out.showsOffset, c.offset) << c.token;
    }
}

// The same token can lead to a combo in one slot and to none in the other: LOGINK belongs to slot
// 0 only and LOGTAG to slot 1 only. Several tokens can also share a combo, as LTCT and LTC1GT do,
// so filling a list has to append rather than replace.
TEST(CodeRuleTables, FieldTokensNameTheirCombosPerSlot) {
    struct Case {
        const char* token;
        int slot;
        const char* combo;
    };
    for (const Case& c :
         {Case{"LTCT", 0, "cmbLTCTime"}, Case{"LTC1GT", 1, "cmbLTCTime"}, Case{"LTC1GU", 0, "cmbLTCUserBits"},
          Case{"LOGINK", 0, "cmbInk"}, Case{"LOGINK", 1, ""}, Case{"LOGTAG", 0, ""}, Case{"LOGTAG", 1, "cmbTagSource"},
          Case{"LTC2GU", 1, ""}, Case{"VITC2", 1, "cmbVITC2Time"}, Case{"Film TC", 1, "cmbFilmTC"},
          Case{"LOGABS", 0, ""}, Case{"vtrt", 0, ""}})
        EXPECT_EQ(ComboOfFieldToken(c.token, c.slot), c.combo) << c.token << " " << c.slot;
}

TEST(CodeRuleTables, TheFirstRowWhoseTextIsContainedApplies) {
    struct Case {
        const SourceRuleTable* table;
        const char* chosen;
        const char* videoTime;
        int row;
    };
    // The result is the index of the first matching row, or -1 when no row applies. Matching
    // respects case, so "video ltc reader time" finds nothing where "Video LTC Reader Time" finds
    // row 2. Row order therefore decides whenever a text could satisfy more than one row.
    const SourceRuleTable* other = &VideoTimeRulesOtherUnits();
    const SourceRuleTable* anc = &VideoTimeRulesAncillaryUnit();
    // The user-bits table also looks at the video time. "User Bits Generator" reaches row 2 only
    // because the video time is "VITC 1 Reader Time"; with "Time Code Generator" there it yields
    // -1. "Video LTC Reader User Bits" stops at row 1 under the same video time, since the earlier
    // row wins.
    const SourceRuleTable* ub = &VideoUBRulesAncillaryUnit();
    for (const Case& c :
         {Case{other, "Film Ancillary Data Reader", "", 0}, Case{other, "RP188 Reader Time", "", 1},
          Case{other, "Ancillary Time Code Reader Time", "", 1}, Case{other, "Video LTC Reader Time", "", 2},
          Case{other, "VITC 1 Reader Time", "", 3}, Case{other, "video ltc reader time", "", -1},
          Case{other, "Time Code Generator", "", -1}, Case{anc, "Film Ancillary Data Reader", "", 0},
          Case{anc, "Audio LTC Reader Time", "", 1}, Case{ub, "Video LTC Reader User Bits", "VITC 1 Reader Time", 1},
          Case{ub, "User Bits Generator", "VITC 1 Reader Time", 2},
          Case{ub, "User Bits Generator", "Time Code Generator", -1}})
        EXPECT_EQ(FirstPassingRow(*c.table, c.chosen, c.videoTime), c.row) << c.chosen;
}

// An offset is a sign and a magnitude, so an arrow moves the magnitude up or down depending on the
// sign: stepping down from -11:59:59:29 lengthens it to -12:00:00:00.
TEST(CodeRuleTables, OffsetArrowsStepOneFrameAndStopAtTwelveHours) {
    struct Case {
        int rate;
        const char* sign;
        const char* magnitude;
        bool up;
        const char* wantSign;
        const char* wantMagnitude;
    };
    // The frame carry follows the rate: 00:00:59:29 steps up to 00:01:00:00 at 30, and 00:00:59:24
    // does so at 25. The twelve-hour stop holds back only steps away from zero, so 15:00:00:00
    // stays put going up but goes down to 14:59:59:29. Negative zero stepped up wraps to the last
    // frame of a day, which is frame 29, 24 or 23 by rate.
    for (const Case& c : {
             Case{30, "", "00:00:00:00", false, "-", "00:00:00:01"},
             Case{30, "-", "00:00:00:01", true, "", "00:00:00:00"},
             Case{30, "", "00:00:59:29", true, "", "00:01:00:00"},
             Case{25, "", "00:00:59:24", true, "", "00:01:00:00"},
             Case{30, "", "12:00:00:00", true, "", "12:00:00:00"},
             Case{30, "-", "12:00:00:00", false, "-", "12:00:00:00"},
             Case{30, "-", "11:59:59:29", false, "-", "12:00:00:00"},
             Case{30, "", "15:00:00:00", true, "", "15:00:00:00"},
             Case{30, "", "15:00:00:00", false, "", "14:59:59:29"},
             Case{30, "-", "00:00:00:00", true, "-", "23:59:59:29"},
             Case{25, "-", "00:00:00:00", true, "-", "23:59:59:24"},
             Case{24, "-", "00:00:00:00", true, "-", "23:59:59:23"},
             Case{30, "+", "00:00:00:00", false, "-", "00:00:00:01"},
             Case{30, " -", "00:00:00:05", false, " -", "00:00:00:04"},
         }) {
        // Sign and magnitude are compared separately because the sign has its own text box in the
        // editor; a right magnitude with a wrong sign must still fail.
        const SignedOffset out = StepOffset({c.sign, c.magnitude}, c.up, int16_t(c.rate));
        EXPECT_EQ(out.sign, c.wantSign) << c.sign << c.magnitude << (c.up ? " up" : " down");
        EXPECT_EQ(out.magnitude, c.wantMagnitude) << c.sign << c.magnitude << (c.up ? " up" : " down");
    }
}

TEST(CodeRuleTables, SynchronisedLinesFollowTheFirstOrRevert) {
    // The 525 limits of every group: 10 to 20.
    auto limits = [](const QString&, bool isMax) { return isMax ? 20 : 10; };
    // Takes the six numbers code by code, first line then second line, and sorts them into the two
    // arrays: v[2 * i] is the first line of code i + 1 and v[2 * i + 1] its second.
    auto lines = [](int a1, int a2, int b1, int b2, int c1, int c2) {
        VitcLines l;
        const int v[6] = {a1, a2, b1, b2, c1, c2};
        for (int i = 0; i < 3; ++i) {
            l.line1[i] = v[2 * i];
            l.line2[i] = v[2 * i + 1];
        }
        return l;
    };
    // atFocus is the first line of code 1 as it stood before the edit, and in already holds the
    // edited value. The difference between the two is the distance the other lines have to move.
    struct Case {
        const char* what;
        VitcLines in;
        int atFocus, mode;
        bool duplicates, synchronised;
        VitcLines want;
    };
    for (const Case& c : {
             Case{"mode 2 moves three", lines(16, 16, 16, 18, 0, 0), 14, 2, true, true, lines(16, 18, 18, 20, 0, 0)},
             Case{"mode 2 past the max reverts", lines(17, 16, 16, 18, 0, 0), 14, 2, true, true,
                  lines(14, 16, 16, 18, 0, 0)},
             Case{"mode 1 without duplicates", lines(15, 16, 0, 0, 0, 0), 14, 1, false, true,
                  lines(15, 16, 0, 0, 0, 0)},
             Case{"mode 1 with duplicates", lines(15, 16, 0, 0, 0, 0), 14, 1, true, true, lines(15, 17, 0, 0, 0, 0)},
             Case{"mode 3 not synchronised", lines(12, 16, 0, 0, 0, 0), 14, 3, true, false,
                  lines(12, 16, 13, 0, 14, 0)},
             Case{"mode 3 synchronised", lines(12, 16, 0, 0, 0, 0), 14, 3, true, true, lines(12, 14, 13, 15, 14, 16)},
             Case{"mode 3 below the min reverts", lines(12, 11, 0, 0, 0, 0), 14, 3, true, true,
                  lines(14, 11, 15, 0, 16, 0)},
         }) {
        const VitcLines out = SyncFirstLine(c.in, c.atFocus, c.mode, c.duplicates, c.synchronised, limits);
        // All three codes are compared in every mode, so a change to a line the mode does not use
        // is caught too.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out.line1[i], c.want.line1[i]) << c.what << " line1 of code " << i + 1;
            EXPECT_EQ(out.line2[i], c.want.line2[i]) << c.what << " line2 of code " << i + 1;
        }
    }
}

// --- The editor on the shipped lists ----------------------------------------------------------

class CodeRules : public ConfigTest {
protected:
    // These globals outlive the fixture and would carry one test's readers, read-only state or
    // telecine into the next. The two window hooks matter most: a test may install lambdas that
    // capture its local variables by reference, and those must not be callable after the test body
    // has returned.
    ~CodeRules() override {
        gbARRIReader = gbMatrixReader = false;
        gbReadOnly = false;
        gsCurrentTelecine.clear();
        gHeadOffsetWindow = {};
        gParametersWindow = {};
        gbHDResolution = false;
    }

    // The project editor on a copy of the shipped NTSC configuration.
    frmConfigDetail& Open(int encoderId = 256, int glimmercastId = 512) {
        // The ids must be in place before the editor is opened, since they decide which modes and
        // lists it offers. Index 0 is the Encoder and index 1 the Glimmercast, the same numbering
        // the control arrays use.
        gaHardwareID = {int16_t(encoderId), int16_t(glimmercastId)};
        OpenProject(kNtsc);
        return OpenProjectEditor();
    }
    // The user picks an item by its text.
    static void Pick(controls::ComboBox& list, const QString& text) {
        // Goes through UserSelect so that the list's rules run as for an operator. A missing text
        // ends only this helper, not the calling test, because a fatal assertion returns from the
        // function it stands in; the message names the list and the text for that reason.
        const int i = list.FindItem(text);
        ASSERT_GE(i, 0) << list.objectName().toStdString() << " lacks " << text.toStdString();
        list.UserSelect(i);
    }
};

// Encoder 1024 starts in a mode that allows three VITC codes only, which makes the later change to
// a freer mode visible in the option buttons.
TEST_F(CodeRules, ModesOfferVitcModesAndRebuildTheListsInOrder) {
    frmConfigDetail& f = Open(1024);
    EXPECT_EQ(f.cmbModeName.Text(), "KeyKode Accuracy Test");
    EXPECT_EQ(f.lblModeDesc.Caption(), "Checks the KeyKode reader against the frame count.");
    EXPECT_TRUE(f.fraVITCMode.Enabled());
    EXPECT_FALSE(f.optLines(1).Enabled());
    EXPECT_FALSE(f.optLines(2).Enabled());
    EXPECT_TRUE(f.optLines(3).Enabled() && f.optLines(3).Value());
    EXPECT_EQ(Items(f.cmbVideoTime(0)),
              QStringList({"Video LTC Reader Time", "VITC 1 Reader Time", "ARRI Code Reader Time",
                           "Matrix Time Code Reader Time", "Video Recorder Time", "Time Code Generator"}));
    // Both LTC tokens fill one combo: all of "LTC1GT" before "LTCT" (none on the Encoder).
    EXPECT_EQ(Items(f.cmbLTCTime(1)), QStringList({"Video LTC Reader Time", "Ancillary Time Code Reader Time",
                                                   "Time Code Generator", "Not Being Used"}));
    EXPECT_TRUE(Items(f.cmbInk(0)).contains("Ink Number Counter"));
    EXPECT_EQ(f.cmbVideoTime(0).Text(), "Video LTC Reader Time");
    EXPECT_EQ(f.cmbKeyKode(0).Text(), "KeyKode Manual Preset");

    // "HD Video Downconvert" offers the low modes too; the selections come back.
    f.cmbAudioTime(0).SetListIndex(f.cmbAudioTime(0).FindItem("Time Code Generator"));
    Pick(f.cmbModeName, "HD Video Downconvert");
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(f.optLines(n).Enabled()) << n;
    EXPECT_TRUE(f.optLines(3).Value());
    EXPECT_EQ(f.cmbAudioTime(0).Text(), "Time Code Generator");
    // With one VITC code the second code is out of use: its line number becomes 0 and its lists
    // are disabled and greyed. The rebuild behind this click must again leave the audio time
    // selection alone.
    f.optLines(1).UserClick();
    EXPECT_EQ(f.txtVITC2_LineNum1(0).Text(), "0");
    EXPECT_FALSE(f.cmbVITC2Time(0).Enabled());
    EXPECT_EQ(f.cmbVITC2Time(0).BackColor(), controls::vb3DLight);
    EXPECT_EQ(f.cmbAudioTime(0).Text(), "Time Code Generator");
    EXPECT_TRUE(prompts.asked().empty());
}

// Encoder 4096 loses the second LTC only by having its controls disabled and greyed. The list
// itself is still filled, so code that looks up a text in it keeps working.
TEST_F(CodeRules, TheKeyKodeReaderOffersEveryVitcModeAndLosesItsSecondLtc) {
    frmConfigDetail& f = Open(4096);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(f.optLines(n).Enabled()) << n;
    EXPECT_FALSE(f.cmbLTC2Time(0).Enabled());
    EXPECT_EQ(f.cmbLTC2UserBits(0).BackColor(), controls::vb3DLight);
    EXPECT_FALSE(f.lblAudioLTC(0).Enabled());
    EXPECT_GT(f.cmbLTC2Time(0).ListCount(), 0);
}

TEST_F(CodeRules, AnIgnoredTokenEmptiesOneUnitsCombo) {
    frmConfigDetail& f = Open();
    // Ignore1 applies to slot 1 only, so the same token still fills the list of slot 0. The lists
    // were built when the editor opened, which is why the operating mode has to be selected again
    // after the update.
    gdbSystem.Execute("UPDATE [Code Sources] SET [Ignore1] = TRUE WHERE [Field Value] = ?", {QString("VTRT")});
    SelectOperatingMode(f);
    EXPECT_EQ(f.cmbVideoTime(1).ListCount(), 0);
    EXPECT_EQ(f.cmbVideoTime(1).ListIndex(), -1);
    EXPECT_GT(f.cmbVideoTime(0).ListCount(), 0);
}

TEST_F(CodeRules, AnUnknownModeIsReportedAndChangesNothing) {
    frmConfigDetail& f = Open();
    const QStringList before = Items(f.cmbVideoTime(0));
    // The entry exists in the list but has no mode record behind it. Its apostrophe would end a
    // quoted SQL literal early if the name were spliced into a query instead of bound.
    f.cmbModeName.AddItem("It's Gone");
    prompts.answerMsgDialog("OK", "Mode not found.  Configuration error.");
    Pick(f.cmbModeName, "It's Gone");
    // The lookup has to fail before any list is cleared; otherwise the operator would be left with
    // empty lists and no mode to refill them from.
    EXPECT_EQ(Items(f.cmbVideoTime(0)), before);
    EXPECT_EQ(f.lblModeDesc.Caption(), "Checks the KeyKode reader against the frame count.");
}

TEST_F(CodeRules, EachFailedRebuildStepIsReportedOnceAndTheRestIsBuilt) {
    frmConfigDetail& f = Open();
    // Dropping one table makes the steps that read it fail while the others can still succeed.
    // Four answers are queued because the rebuild is expected to raise the message four times.
    gdbSystem.Execute("DROP TABLE [Edge Style]");
    for (int i = 0; i < 4; ++i)
        prompts.answerMsgDialog("OK", "Error loading Combo Boxes.");
    ChangeLines(f, 3, 0);
    EXPECT_EQ(f.cmbEdgeNumEncoding.ListCount(), 0);
    // Lists built from other tables must still be filled, so a failing step may not end the whole
    // rebuild.
    EXPECT_GT(f.cmbVideoTime(0).ListCount(), 0);
    EXPECT_GT(f.cmbFilmTC.ListCount(), 0);
}

// The Glimmercast's video rules, one table per unit: after each pick, the text and lock of the
// other lists, the fallback box and the tag source.
struct Expect {
    // One locked value serves the four dependent lists, while the tag source has its own. They do
    // differ: "Video LTC Reader Time" leaves the four lists open and locks the tag.
    const char* videoUB;
    const char* audioTime;
    const char* audioUB;
    const char* filmData;
    bool locked;
    bool fallbackShown;
    const char* tag;
    bool tagLocked;
};

TEST_F(CodeRules, OtherGlimmercastsFollowTheVideoTimeSource) {
    frmConfigDetail& f = Open(256, 512);
    struct Case {
        const char* videoTime;
        Expect want;
    };
    // The cases run in order on one editor, so each pick also has to undo what the one before set.
    // After the film source has locked everything, "RP188 Reader Time" must unlock the lists and
    // put the tag back to "Video Recorder User Bits".
    for (const Case& c : {
             Case{"Film Ancillary Data Reader",
                  {"Film Ancillary Data Reader", "Film Ancillary Data Reader", "Film Ancillary Data Reader",
                   "Film Ancillary Data Reader", true, true, "Film Ancillary Data Reader Tag", true}},
             Case{"RP188 Reader Time",
                  {"RP188 Reader Time", "Not Being Used", "Not Being Used", "Not Being Used", false, true,
                   "Video Recorder User Bits", false}},
             Case{"Video LTC Reader Time",
                  {"Video LTC Reader User Bits", "Not Being Used", "Not Being Used", "Not Being Used", false, false,
                   "Video Recorder User Bits", true}},
             Case{"VITC 1 Reader Time",
                  {"VITC 1 Reader User Bits", "VITC 3 Reader Time", "VITC 3 Reader User Bits", "VITC 2 Reader", true,
                   false, "Video Recorder User Bits", true}},
         }) {
        // Ticked again before each pick, so the unticked box found after the loop can only come
        // from the last rule, that of the VITC reader.
        f.chkANCFallback.SetValue(controls::vbChecked);
        f.cmbVideoTime(1).SetLocked(false);
        Pick(f.cmbVideoTime(1), c.videoTime);
        const Expect& w = c.want;
        EXPECT_EQ(f.cmbVideoUB(1).Text(), w.videoUB) << c.videoTime;
        EXPECT_EQ(f.cmbAudioTime(1).Text(), w.audioTime) << c.videoTime;
        EXPECT_EQ(f.cmbAudioUB(1).Text(), w.audioUB) << c.videoTime;
        EXPECT_EQ(f.cmbKeyKode(1).Text(), w.filmData) << c.videoTime;
        for (auto* list : {&f.cmbVideoUB(1), &f.cmbAudioTime(1), &f.cmbAudioUB(1), &f.cmbKeyKode(1)})
            EXPECT_EQ(list->Locked(), w.locked) << c.videoTime << " " << list->Name().toStdString();
        EXPECT_EQ(f.chkANCFallback.Visible(), w.fallbackShown) << c.videoTime;
        EXPECT_EQ(f.cmbTagSource(1).Text(), w.tag) << c.videoTime;
        EXPECT_EQ(f.cmbTagSource(1).Locked(), w.tagLocked) << c.videoTime;
    }
    // The VITC reader leaves the fallback box unticked; its film-data pick was not flagged, so the
    // user bits' drop-frame box followed its new source.
    EXPECT_EQ(f.chkANCFallback.Value(), controls::vbUnchecked);
    EXPECT_FALSE(f.chkVideo_UserBitsDF(1).Enabled());
    // A film tag source goes back while the video time is no film source.
    f.cmbTagSource(1).SetLocked(false);
    // The last case left the tag source locked, hence the unlock before this pick. The refused
    // film tag gives way to "Video Recorder User Bits", the text that case had selected.
    Pick(f.cmbTagSource(1), "Film Ancillary Data Reader Tag");
    EXPECT_EQ(f.cmbTagSource(1).Text(), "Video Recorder User Bits");
}

TEST_F(CodeRules, TheAncillaryUnitSpreadsAncillarySourcesWithoutRunningTheirRules) {
    frmConfigDetail& f = Open(256, kAncillaryUnitId);
    // Both lists are put on an ancillary source, and the later pick wins: its exact text is
    // copied, so the video user bits end up on a "Time" text although a "User Bits" one was picked
    // there.
    Pick(f.cmbVideoUB(1), "Ancillary Time Code Reader User Bits");
    Pick(f.cmbAudioTime(1), "Ancillary Time Code Reader Time");
    EXPECT_EQ(f.cmbVideoUB(1).Text(), "Ancillary Time Code Reader Time");
    EXPECT_EQ(f.cmbKeyKode(1).Text(), "Not Being Used");
    EXPECT_TRUE(f.chkANCFallback.Visible());
    // Only the lists already on an ancillary source follow; the film data takes a film source.
    Pick(f.cmbVideoTime(1), "Film Ancillary Data Reader");
    EXPECT_EQ(f.cmbVideoUB(1).Text(), "Film Ancillary Data Reader");
    EXPECT_EQ(f.cmbAudioTime(1).Text(), "Film Ancillary Data Reader");
    // Audio user bits sat on an LTC source, not an ancillary one, and so must be skipped by the
    // spread.
    EXPECT_EQ(f.cmbAudioUB(1).Text(), "Audio LTC Reader User Bits");
    EXPECT_EQ(f.cmbKeyKode(1).Text(), "Film Ancillary Data Reader");
    for (auto* list : {&f.cmbVideoTime(1), &f.cmbVideoUB(1), &f.cmbAudioTime(1), &f.cmbAudioUB(1), &f.cmbKeyKode(1)}) {
        // Tag is the flag that marks a selection as made by the rules, which keeps the receiving
        // list from running its own. It has to be "False" again afterwards, or the operator's next
        // pick in that list would be taken for such a selection.
        EXPECT_EQ(list->Tag(), "False") << list->Name().toStdString();
        EXPECT_FALSE(list->Locked()) << list->Name().toStdString();
    }
    // The VITC 1 reader's user-bits rule locks all four lists.
    Pick(f.cmbVideoTime(1), "VITC 1 Reader Time");
    EXPECT_FALSE(f.cmbVideoUB(1).Locked());
    // The video time pick alone locks nothing. Only the user-bits pick reaches the rule that
    // depends on the VITC 1 reader, the row 2 case of the table test above, and it replaces the
    // generator just picked with "VITC 1 Reader User Bits".
    Pick(f.cmbVideoUB(1), "User Bits Generator");
    EXPECT_EQ(f.cmbVideoUB(1).Text(), "VITC 1 Reader User Bits");
    EXPECT_EQ(f.cmbKeyKode(1).Text(), "VITC 2 Reader");
    for (auto* list : {&f.cmbVideoUB(1), &f.cmbAudioTime(1), &f.cmbAudioUB(1), &f.cmbKeyKode(1)})
        EXPECT_TRUE(list->Locked()) << list->Name().toStdString();
    // The film data list spreads an ancillary pick to the ancillary lists only.
    f.cmbKeyKode(1).SetLocked(false);
    Pick(f.cmbVideoTime(1), "Ancillary Time Code Reader Time");
    f.cmbAudioTime(1).SetLocked(false);
}

TEST_F(CodeRules, TheEncodersChoicesChangeOnlyTheirDropFrameBoxAndOffsets) {
    frmConfigDetail& f = Open();
    // Remembered to show that slot 0 has no spreading: a new video time may change its own
    // drop-frame box and offset group, but neither the text nor the lock of the user bits.
    const QString ub = f.cmbVideoUB(0).Text();
    Pick(f.cmbVideoTime(0), "Time Code Generator");
    EXPECT_TRUE(f.chkVideo_TimeDF(0).Visible() && f.chkVideo_TimeDF(0).Enabled());
    EXPECT_FALSE(f.medVideoOffset(0).Visible());
    Pick(f.cmbVideoTime(0), "Video Recorder Time");
    EXPECT_FALSE(f.chkVideo_TimeDF(0).Visible() || f.chkVideo_TimeDF(0).Enabled());
    // The list type is spelled out because the controls have different classes; a plain braced
    // list of their pointers would not deduce a common element type.
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &f.txtVideoOffsetSign(0), &f.medVideoOffset(0), &f.updnVideoOffset(0), &f.lblVideoOffset(0)})
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_EQ(f.cmbVideoUB(0).Text(), ub);
    EXPECT_FALSE(f.cmbVideoUB(0).Locked());
}

TEST_F(CodeRules, AStoredDisabledDropFrameWinsOnLoad) {
    // Opens the project and the editor in separate steps, because the update must fall between
    // them: after the project copy exists and before the editor reads its record.
    OpenProject(kNtsc);
    gdbProject.Execute("UPDATE [Configuration] SET [Video Time] = ?, [Video Time DF] = 2, [audio Time DF] = 1, "
                       "[Audio Time] = ? WHERE [Device] = 1",
                       {QString("Time Code Generator"), QString("Time Code Generator")});
    gaHardwareID = {256, 512};
    frmConfigDetail& f = OpenProjectEditor();
    // "Time Code Generator" would enable the box by its own rule, as the last check shows. The
    // stored 2 overrides that on load and leaves the box shown but disabled, while a stored 1
    // simply means ticked.
    EXPECT_TRUE(f.chkVideo_TimeDF(1).Visible());
    EXPECT_FALSE(f.chkVideo_TimeDF(1).Enabled());
    EXPECT_EQ(f.chkVideo_TimeDF(1).Value(), controls::vbUnchecked);
    EXPECT_TRUE(f.chkAudio_TimeDF(1).Enabled());
    EXPECT_EQ(f.chkAudio_TimeDF(1).Value(), controls::vbChecked);
    // Choosing the source again takes its own state.
    Pick(f.cmbVideoTime(1), "Video LTC Reader Time");
    Pick(f.cmbVideoTime(1), "Time Code Generator");
    EXPECT_TRUE(f.chkVideo_TimeDF(1).Enabled());
}

TEST_F(CodeRules, TheEncodersAudioSourcesSetReadersAndHexUserBits) {
    // Three different numbers show which column a caption was read from: 123 for KeyKode, 5 for
    // ARRI, and -7 from the AATON column for the Matrix reader. The row is found by telecine,
    // standard, gauge and rate together, so all four must match what the editor has selected.
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 123, [ARRI Offset] = 5, [AATON Offset] = -7 "
                    "WHERE [Telecine] = ? AND [Video Standard] = ? AND [Film Gauge] = ? AND [Film Rate] = ?",
                    {QString("SYSTEM DEFAULT"), QString("NTSC"), QString("FG354P"), QString("FR24P")});
    frmConfigDetail& f = Open();
    // The film rates come with the video standard's rules; the one of the stored record here.
    f.cmbFilmRate.AddItem("24 frames per second (60i)");
    f.cmbFilmRate.SetListIndex(0);
    EXPECT_EQ(f.lblHeadOffset.Caption(), "123");
    EXPECT_EQ(f.lblTCHeadOffset.Caption(), "0");
    struct Case {
        const char* source;
        bool arri, matrix;
        const char* codeOffset;
    };
    // The two reader flags exclude each other, and the final LTC case proves that both are cleared
    // again, along with the film time code frame and its offset.
    for (const Case& c :
         {Case{"ARRI Code Reader Time", true, false, "5"}, Case{"Matrix Time Code Reader Time", false, true, "-7"},
          Case{"Audio LTC Reader Time", false, false, "0"}}) {
        Pick(f.cmbAudioTime(0), c.source);
        EXPECT_EQ(gbARRIReader, c.arri) << c.source;
        EXPECT_EQ(gbMatrixReader, c.matrix) << c.source;
        EXPECT_EQ(f.fraFilmTCSettings.Visible(), c.arri || c.matrix) << c.source;
        EXPECT_EQ(f.lblTCHeadOffset.Caption(), c.codeOffset) << c.source;
    }
    // A hand-set time code at 30 frames shows its box: an LTC reader's time is no user-bits source.
    Pick(f.cmbAudioUB(0), "Audio LTC Reader Time");
    EXPECT_EQ(f.cmbAudioUB(0).Text(), "Audio LTC Reader Time");
    // Changes the meaning of the same user-bits text: accepted while the audio time came from the
    // LTC reader, it is replaced by "HEX User Bits" under the generator, both now and when it is
    // picked again below.
    Pick(f.cmbAudioTime(0), "Time Code Generator");
    EXPECT_EQ(f.cmbAudioUB(0).Text(), "HEX User Bits");
    EXPECT_EQ(f.cmbAudioUB(0).Tag(), "False");
    EXPECT_FALSE(f.medAudioOffset(0).Visible());
    EXPECT_FALSE(f.lblAudioOffset(0).Visible());
    Pick(f.cmbAudioUB(0), "Audio LTC Reader Time");
    EXPECT_EQ(f.cmbAudioUB(0).Text(), "HEX User Bits");
}

TEST_F(CodeRules, AFlaggedPickThatRaisesNoClickLeavesTheFlagClear) {
    frmConfigDetail& f = Open();
    controls::ComboBox& list = f.cmbAudioTime(0);
    // Selecting the text already shown, or one the list lacks, raises no click, so no click
    // handler runs to clear the flag. The helper has to clear it itself in both cases.
    GiveTextQuietly(list, list.Text());
    EXPECT_EQ(list.Tag(), "False");
    GiveTextQuietly(list, "No Such Source");
    EXPECT_EQ(list.Tag(), "False");
    // So the operator's next pick runs the list's rules.
    Pick(list, "ARRI Code Reader Time");
    EXPECT_TRUE(gbARRIReader);
}

TEST_F(CodeRules, OffsetsAreCheckedOnLeavingAndBeforeSaving) {
    frmConfigDetail& f = Open();
    Pick(f.cmbVideoTime(0), "Video Recorder Time");
    controls::MaskEdBox& box = f.medVideoOffset(0);
    // A control can take the focus only when it can be reached, so the device tab is enabled and
    // brought to the front and the form is shown first. The offset box itself became visible
    // through the pick above.
    f.tabDevices.SetTabEnabled(0, true);
    f.SSTab1(0).SetTab(0);
    f.Show();
    box.SetFocus();
    box.SetText("25:00:00:00");
    prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
    f.btnApply.SetFocus();
    EXPECT_EQ(box.Text(), "25:00:00:00");
    // Apply refuses while the box holds it, and nothing is stored.
    prompts.answerMsgDialog("OK", "Invalid time code.  Hours cannot exceed 23.");
    // Apply checks the box anew instead of relying on the earlier message, then moves the focus to
    // the offending box so the operator can correct it.
    f.btnApply.UserClick();
    EXPECT_EQ(f.ActiveControl(), &box);
    EXPECT_EQ(Stored(gdbProject, "Configuration", f.txtConfigName.Text(), 0, "Video TC Offset").toString(),
              "00:00:00:00");

    // A negative offset is stored as one day less and shown again with its sign.
    box.SetText("00:00:00:00");
    // Two steps down from zero give -00:00:00:02. Stored as a time of day, that is 24:00:00:00
    // less two frames, or 23:59:59:28 at 30 frames.
    f.updnVideoOffset(0).UserDown();
    f.updnVideoOffset(0).UserDown();
    EXPECT_EQ(f.txtVideoOffsetSign(0).Text(), "-");
    EXPECT_EQ(box.Text(), "00:00:00:02");
    f.btnApply.UserClick();
    // Closing and reopening the database makes the query read what was really written to the
    // project, not something held by the open connection.
    gdbProject.Close();
    gdbProject = gwsMain.OpenDatabase(projectPath);
    auto rs = gdbProject.OpenRecordset("SELECT [Video TC Offset] FROM [Configuration] WHERE [Device] = ?",
                                       dao::dbOpenSnapshot, 0, {0});
    EXPECT_EQ(rs[0].toString(), "23:59:59:28");
    f.Hide();
}

// Leaving a sign box passes the focus to its offset box once, whatever the focus left for; an invalid offset
// is reported once, also when the focus comes back to where the user tabbed while the box shows.
TEST_F(CodeRules, LeavingAnOffsetSignBoxMovesTheFocusToItsOffsetOnce) {
    frmConfigDetail& f = Open();
    // Walks up through the containers, since a visible and enabled control still cannot take the
    // focus inside a hidden or disabled one.
    const auto reachable = [](controls::Control& c) {
        for (controls::Control* at = &c; at; at = at->Container()) {
            at->SetVisible(true);
            at->SetEnabled(true);
        }
    };
    struct Code {
        controls::TextBox& sign;
        controls::MaskEdBox& box;
    };
    // The order matters to the second loop, which treats each entry's sign box as the next stop
    // after the previous entry's offset box.
    const Code codes[] = {{f.txtVideoOffsetSign(0), f.medVideoOffset(0)},
                          {f.txtAudioOffsetSign(0), f.medAudioOffset(0)},
                          {f.txtVideoOffsetSign(1), f.medVideoOffset(1)},
                          {f.txtAudioOffsetSign(1), f.medAudioOffset(1)}};
    for (const Code& c : codes) {
        reachable(c.sign);
        reachable(c.box);
    }
    reachable(f.btnApply);
    int gotFocus = 0;
    for (const Code& c : codes) {
        // Clicked out into every other box and button, and tabbed on to its own offset box.
        std::vector<controls::Control*> targets{&c.box, &f.btnApply};
        for (const Code& other : codes)
            if (&other.sign != &c.sign) targets.insert(targets.end(), {&other.sign, &other.box});
        for (controls::Control* target : targets) {
            f.btnApply.SetFocus();
            c.sign.SetFocus();
            // The original handler is kept and called from the counting one, so the form behaves
            // as usual while being counted. It is put back before the checks because each target
            // wraps it afresh.
            const auto counting = c.box.GotFocus;
            c.box.GotFocus = [&] {
                ++gotFocus;
                counting();
            };
            gotFocus = 0;
            target->SetFocus();
            c.box.GotFocus = counting;
            EXPECT_EQ(f.ActiveControl(), &c.box) << c.sign.objectName().toStdString() << " left for "
                                                 << target->objectName().toStdString();
            EXPECT_EQ(gotFocus, 1) << c.sign.objectName().toStdString();
        }
    }

    // An invalid offset, then Tab to the next code's sign box: the message once, the typed text kept, and the
    // focus where the user tabbed when the box closes; leaving that sign box then reaches its offset box.
    for (size_t i = 0; i < std::size(codes); ++i) {
        const Code& c = codes[i];
        // The modulo sends the last code on to the first, so each sign box is once the target of a
        // refused offset.
        const Code& next = codes[(i + 1) % std::size(codes)];
        c.box.SetFocus();
        c.box.SetText("00:00:00:99");
        // Only one answer is queued, and the check that none is left proves the message did
        // appear. The reference cast throws if another kind of window comes up.
        prompts.answerWindow("frmMsgDialog", [&](ModalWindow& window) {
            auto& dialog = dynamic_cast<frmMsgDialog&>(window);
            EXPECT_TRUE(dialog.lblMessage.Caption().contains("Frames cannot exceed"));
            dialog.btn.ForEach([](controls::CommandButton& b) {
                if (b.Visible() && b.Caption() == "OK") b.UserClick();
            });
            // Closing the box gives the focus back to the control the user tabbed to.
            next.sign.SetFocus();
            return dialog.result();
        });
        next.sign.SetFocus();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(c.box.Text(), "00:00:00:99");
        EXPECT_EQ(f.ActiveControl(), &next.sign) << c.box.objectName().toStdString();
        // Back to a valid offset before the focus moves on, so the next round starts without a
        // pending message.
        c.box.SetText("00:00:00:00");
        f.btnApply.SetFocus();
        EXPECT_EQ(f.ActiveControl(), &next.box) << next.sign.objectName().toStdString();
    }
}

// Every list of the editor is picked from: typing into one, in the model or on screen, changes neither its
// choice nor what Apply stores.
TEST_F(CodeRules, TypingIntoAnyListOfTheEditorChangesNothing) {
    frmConfigDetail& f = Open();
    const QString name = f.txtConfigName.Text();
    // Taken before any typing, for both devices, to be compared with what Apply writes at the end.
    const QVariant modes[] = {Stored(gdbProject, "Configuration", name, 0, "Video Mode"),
                              Stored(gdbProject, "Configuration", name, 1, "Video Mode")};
    controls::FormView view(f);
    int lists = 0;
    for (controls::Control* c : f.Controls()) {
        if (c->kind() != controls::Kind::ComboBox) continue;
        auto& list = static_cast<controls::ComboBox&>(*c);
        const std::string shown = list.objectName().toStdString();
        ++lists;
        // Everything that could refuse input for another reason is removed: hidden or disabled
        // containers, and the lock below. What remains to refuse the text is the list's own
        // pick-only nature.
        for (controls::Control* at = &list; at; at = at->Container()) {
            at->SetVisible(true);
            at->SetEnabled(true);
        }
        list.SetLocked(false);
        const QString text = list.Text();
        const int index = list.ListIndex();
        EXPECT_FALSE(list.UserSetText("XYZ")) << shown;
        EXPECT_EQ(list.Text(), text) << shown;
        EXPECT_EQ(list.ListIndex(), index) << shown;
        auto* box = view.find<QComboBox>(list.objectName());
        ASSERT_NE(box, nullptr) << shown;
        EXPECT_FALSE(box->isEditable()) << shown;
    }
    // Guards against a loop that found no lists and therefore checked nothing.
    EXPECT_GT(lists, 40);
    f.btnApply.UserClick();
    EXPECT_EQ(Stored(gdbProject, "Configuration", name, 0, "Video Mode"), modes[0]);
    EXPECT_EQ(Stored(gdbProject, "Configuration", name, 1, "Video Mode"), modes[1]);
}

// The defaults of each mode are lines the overlap check lets through with duplicate lines encoded.
TEST_F(CodeRules, VitcDefaultsFollowTheModeOnThe525Limits) {
    // Encoder 4096 is used because it offers all three modes; 1024 starts with only mode 3 open.
    frmConfigDetail& f = Open(4096);
    f.chkShow2ndLineNumber(0).SetValue(controls::vbChecked);
    struct Case {
        int mode;
        const char* lines[6];
    };
    // Values are listed code by code, first line then second. The lines in use never coincide:
    // mode 3 takes 14, 15 and 16 as first lines, so the second lines can only start at 17.
    for (const Case& c : {Case{1, {"14", "16", "0", "0", "0", "0"}}, Case{2, {"14", "16", "15", "17", "0", "0"}},
                          Case{3, {"14", "17", "15", "18", "16", "19"}}}) {
        // Junk text is written first, so the numbers read back must have been set by the click and
        // cannot be left over from the previous mode.
        for (auto* box : {&f.txtVITC1_LineNum1, &f.txtVITC1_LineNum2, &f.txtVITC2_LineNum1, &f.txtVITC2_LineNum2})
            (*box)(0).SetText("x");
        f.optLines(c.mode).UserClick();
        const QString got[6] = {f.txtVITC1_LineNum1(0).Text(), f.txtVITC1_LineNum2(0).Text(),
                                f.txtVITC2_LineNum1(0).Text(), f.txtVITC2_LineNum2(0).Text(),
                                f.txtVITC3_LineNum1(0).Text(), f.txtVITC3_LineNum2(0).Text()};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], c.lines[i]) << "mode " << c.mode << " box " << i;
        // The second code's first line can be typed only in mode 2 with synchronisation off; when
        // lines are synchronised it follows the first code.
        EXPECT_EQ(f.txtVITC2_LineNum1(0).Enabled(), c.mode == 2 && f.chkLIneNumberSync(0).Value() == 0);
        EXPECT_FALSE(f.txtVITC3_LineNum1(0).Enabled());
        EXPECT_TRUE(CheckVITCLineNum(f, 0)) << "mode " << c.mode;
    }
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(CodeRules, TheTelecineSetupOverrideAndItsViewers) {
    // The setup leaves the film delay NULL and gives a video delay of 7, so one delay has to come
    // from the default of 2 set below and the other from the record.
    gdbUser.Execute("INSERT INTO [Telecine Setups] ([Name], [Description], [Telecine Type], [Biphase Rate], "
                    "[Frame Pulse Handling], [Film Delay], [Video Delay]) VALUES (?, ?, ?, ?, ?, NULL, ?)",
                    {QString("Suite 2"), QString("The second suite"), QString("Line Array"),
                     QString("1 Pulse per Frame"), QString("No Frame Pulse"), 7});
    giFilmDelayDefault = 2;
    frmConfigDetail& f = Open();
    f.mbLoading = false;
    Pick(f.cmbTelecineSetup, "Suite 2");
    EXPECT_EQ(f.lblTelecineSetupDescription.Caption(), "The second suite");
    EXPECT_EQ(f.cmbTelecineType.Text(), "Line Array");
    // The setup's values win over the type's defaults.
    EXPECT_EQ(f.cmbBiPhaseRate.Text(), "1 Pulse per Frame");
    EXPECT_EQ(f.cmbFramePulse.Text(), "No Frame Pulse");
    EXPECT_EQ(f.txtFilmDelay.Text(), "2");
    EXPECT_EQ(f.txtVideoDelay.Text(), "7");
    EXPECT_FALSE(f.cmbTelecineType.Enabled());
    // Ticking the override only opens the fields and keeps their values. Unticking it loads the
    // setup again, so the typed 9 is lost and 7 returns.
    f.chkOverride.SetValue(controls::vbChecked);
    EXPECT_TRUE(f.cmbTelecineType.Enabled());
    EXPECT_EQ(f.txtVideoDelay.Text(), "7");
    f.txtVideoDelay.SetText("9");
    f.chkOverride.SetValue(controls::vbUnchecked);
    EXPECT_EQ(f.txtVideoDelay.Text(), "7");

    QStringList shown;
    // The hooks stand in for the real windows and record the telecine and read-only state at the
    // moment of the call, which shows that both are set before the window opens.
    gHeadOffsetWindow.show = [&shown] {
        shown << "head offsets " + gsCurrentTelecine + (gbReadOnly ? " read-only" : "");
    };
    gParametersWindow.show = [&shown] {
        shown << "parameters " + gsCurrentTelecine + (gbReadOnly ? " read-only" : "");
    };
    giCurrentDevice = 1;
    f.btnHeadOffsets.UserClick();
    EXPECT_EQ(giCurrentDevice, 0);
    // Cleared between the clicks so that the second "read-only" must come from the parameters
    // button itself.
    gbReadOnly = false;
    f.btnParameters.UserClick();
    EXPECT_EQ(shown, QStringList({"head offsets Suite 2 read-only", "parameters Suite 2 read-only"}));
}

TEST_F(CodeRules, AThreePerfGaugeRoundsTheEncodersDelayAndAdvance) {
    frmConfigDetail& f = Open();
    // Plain text changes round nothing; the rounding comes with the gauge pick. A delay of 4 rises
    // to 6, the advance of 3 is already a whole cycle, and a 4 perf gauge leaves 4 as it is.
    f.txtInkDelay(0).SetText("4");
    f.txtInkAdvance(0).SetText("3");
    Pick(f.cmbFilmGauge, "35 mm 3 perf");
    EXPECT_EQ(f.txtInkDelay(0).Text(), "6");
    EXPECT_EQ(f.txtInkAdvance(0).Text(), "3");
    f.txtInkDelay(0).SetText("4");
    Pick(f.cmbFilmGauge, "35 mm 4 perf");
    EXPECT_EQ(f.txtInkDelay(0).Text(), "4");
}

TEST(ThreePerfCycle, RaisesToTheNextMultipleOfThree) {
    // Rounding goes towards the larger number, so -1 becomes 0 and not -3, and 4.5 becomes 6. Text
    // that is no number comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {{"3", "3"},  {"4", "6"}, {"5", "6"}, {"4.5", "6"},
                                                         {"-1", "0"}, {"0", "0"}, {"x", "x"}, {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundUpToThreePerf(in), out) << in;
}

// The rules select by text, so a wording that a list does not offer could never be selected there.
// Some pairs look crossed, such as a "User Bits" text in a time list, but are needed because the
// ancillary spread copies the picked text unchanged into the other lists.
TEST_F(CodeRules, EveryTextTheRulesSelectIsOfferedWhereTheyPutIt) {
    frmConfigDetail& f = Open(256, kAncillaryUnitId);
    struct Case {
        controls::ComboBox* list;
        const char* text;
    };
    for (const Case& c : {
             Case{&f.cmbAudioTime(0), "ARRI Code Reader Time"},
             Case{&f.cmbAudioTime(0), "Matrix Time Code Reader Time"},
             Case{&f.cmbAudioUB(0), "Audio LTC Reader Time"},
             Case{&f.cmbAudioUB(0), "HEX User Bits"},
             Case{&f.cmbVideoTime(1), "Film Ancillary Data Reader"},
             Case{&f.cmbVideoUB(1), "Film Ancillary Data Reader"},
             Case{&f.cmbAudioTime(1), "Film Ancillary Data Reader"},
             Case{&f.cmbAudioUB(1), "Film Ancillary Data Reader"},
             Case{&f.cmbVideoUB(1), "RP188 Reader Time"},
             Case{&f.cmbVideoUB(1), "Ancillary Time Code Reader Time"},
             Case{&f.cmbVideoTime(1), "Ancillary Time Code Reader User Bits"},
             Case{&f.cmbAudioTime(1), "Ancillary Time Code Reader User Bits"},
             Case{&f.cmbAudioUB(1), "Ancillary Time Code Reader Time"},
             Case{&f.cmbVideoUB(1), "VITC 1 Reader User Bits"},
             Case{&f.cmbVideoUB(1), "Video LTC Reader User Bits"},
             Case{&f.cmbAudioTime(1), "VITC 3 Reader Time"},
             Case{&f.cmbAudioUB(1), "VITC 3 Reader User Bits"},
             Case{&f.cmbAudioTime(1), "Not Being Used"},
             Case{&f.cmbAudioUB(1), "Not Being Used"},
             Case{&f.cmbKeyKode(1), "VITC 2 Reader"},
             Case{&f.cmbKeyKode(1), "Not Being Used"},
             Case{&f.cmbKeyKode(1), "Film Ancillary Data Reader"},
             Case{&f.cmbTagSource(1), "Video Recorder User Bits"},
             Case{&f.cmbTagSource(1), "Film Ancillary Data Reader Tag"},
         })
        EXPECT_GE(c.list->FindItem(c.text), 0) << c.list->objectName().toStdString() << ": " << c.text;
}

TEST_F(CodeRules, ASourcePickedOnScreenLocksItsDependentLists) {
    frmConfigDetail& f = Open(256, 512);
    f.tabDevices.SetTabEnabled(1, true);
    controls::FormView view(f, true);
    auto* videoTime = view.find<QComboBox>("cmbVideoTime_1");
    ASSERT_NE(videoTime, nullptr);
    // Qt emits activated for a choice by the user and not for a change made in code, so emitting
    // it here imitates a pick on screen. The model runs its rules and the view must then show the
    // dependent list's new text.
    emit videoTime->activated(f.cmbVideoTime(1).FindItem("Film Ancillary Data Reader"));
    EXPECT_EQ(view.find<QComboBox>("cmbAudioTime_1")->currentText(), "Film Ancillary Data Reader");
    EXPECT_TRUE(f.cmbAudioTime(1).Locked());
    // Picks from the list that was just locked; the model has to keep its source.
    emit view.find<QComboBox>("cmbAudioTime_1")->activated(0);
    EXPECT_EQ(f.cmbAudioTime(1).Text(), "Film Ancillary Data Reader") << "a locked list springs back";
}

} // namespace strovel::test

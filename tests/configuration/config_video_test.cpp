/*
 * Checks how a pick in one of the configuration editor's video boxes carries over to its other
 * lists and to the global rates. The fixture's tests open the library editor, pick entries by
 * their text, then read the refilled lists, the selections and the rate globals. In the paired
 * boxes slot 0 belongs to the Encoder and slot 1 to the Glimmercast, and ga6210DLOOption[1] tells
 * whether the Glimmercast captures, which decides whether its audio rate counts. Two tests also
 * change lookup tables in the system database to withdraw an entry from a list.
 */
#include "config_fixture.h"
#include "configuration/config_video.h"
#include "foundation/dblookup.h"

namespace strovel::test {

class VideoRules : public ConfigTest {
protected:
    frmConfigDetail& Open() {
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
        return f;
    }
    // Goes through UserSelect because the tests depend on the editor reacting to the pick. When
    // the text is missing, the assertion leaves only this helper: the calling test runs on with
    // the old selection, so its later checks may fail as well.
    static void Pick(controls::ComboBox& list, const QString& item) {
        const int i = list.FindItem(item);
        ASSERT_GE(i, 0) << item.toStdString();
        list.UserSelect(i);
    }
    // Keeps the list's order, so comparing the result also checks the order of the entries.
    static QStringList Items(const controls::ComboBox& list) {
        QStringList items;
        for (int i = 0; i < list.ListCount(); ++i)
            items << list.List(i);
        return items;
    }
    ModelGuard models;
};

// 720p/24 gets all three boxes, being both a 24-frame and a 720p standard. The fractional
// 1080p/23.98 gets none, although 1080p/24 gets two.
TEST(VideoReferences, FollowTheInternalName) {
    struct Case {
        const char* name;
        bool ref24, offset, ref720;
    };
    const Case cases[] = {{"1080p/24", true, true, false},
                          {"720p/60", true, false, true},
                          {"720p/24", true, true, true},
                          {"PAL", false, false, false},
                          {"1080p/23.98", false, false, false}};
    for (const Case& c : cases) {
        const ReferenceBoxes r = ReferenceBoxesOf(c.name);
        EXPECT_EQ(r.ref24Hz, c.ref24) << c.name;
        EXPECT_EQ(r.offset, c.offset) << c.name;
        EXPECT_EQ(r.ref720p, c.ref720) << c.name;
    }
}

// The cases run in one editor, so each standard must also clear what the one before it left: PAL
// has to empty the three processing modes of 1080p/23.98.
TEST_F(VideoRules, TheStandardSetsRatesListsMirrorsAndReferences) {
    frmConfigDetail& f = Open();
    ga6210DLOOption[1] = false; // the Encoder captures
    struct Case {
        const char* standard;
        int frameRate, tcRate;
        QStringList videoRates, audioRates, filmRates;
        int processingModes;
        bool ref24, ref720;
    };
    // The two rates differ for 24-frame video: frames run at 24 while time code counts at 30.
    // 720p/60 is held as 30 frames, not 60.
    const Case cases[] = {
        {"1080p/24", 24, 30, {"24 FPS"}, {"30 FPS", "24 FPS"}, {"24 frames per second (24P)"}, 3, true, false},
        {"1080p/23.98", 24, 30, {"24 FPS"}, {"30 FPS", "24 FPS"}, {"24 frames per second (24P)"}, 3, false, false},
        {"PAL",
         25,
         25,
         {"25 FPS"},
         {"25 FPS"},
         {"24 frames per second (50i)", "25 frames per second (50i)"},
         0,
         false,
         false},
        {"720p/60",
         30,
         30,
         {"30 FPS"},
         {"30 FPS"},
         {"24 frames per second (60P)", "30 frames per second (60P)"},
         3,
         true,
         true},
    };
    for (const Case& c : cases) {
        Pick(f.cmbVideoMode, c.standard);
        const std::string at = c.standard;
        EXPECT_EQ(giVideoFrameRate, c.frameRate) << at;
        EXPECT_EQ(giVideoTCRate, c.tcRate) << at;
        EXPECT_EQ(giAudioTCRate, c.tcRate) << at;
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(Items(f.cmbVidTCRate(slot)), c.videoRates) << at;
            EXPECT_EQ(Items(f.cmbAudTCRate(slot)), c.audioRates) << at;
            // The first entry is selected, which is why 24-frame standards start with their audio
            // at 30 FPS.
            EXPECT_EQ(f.cmbAudTCRate(slot).ListIndex(), 0) << at;
            EXPECT_EQ(f.cmb24HzRef(slot).Enabled(), c.ref24) << at;
            EXPECT_EQ(f.cmb720pRef(slot).Enabled(), c.ref720) << at;
        }
        EXPECT_EQ(Items(f.cmbFilmRate), c.filmRates) << at;
        EXPECT_EQ(f.cmbFilmRate.ListIndex(), c.filmRates.isEmpty() ? -1 : 0) << at;
        EXPECT_EQ(f.cmbProcessingMode.ListCount(), c.processingModes) << at;
        EXPECT_EQ(f.cmbInputVideoStd.Text(), c.standard) << at;
        EXPECT_EQ(f.cmbOutputVideoStd(0).Text(), c.standard) << at;
    }
    // The Glimmercast's box picks for both.
    Pick(f.cmbInputVideoStd, "PAL");
    // The standard boxes are tied both ways: this pick moves the main box too and takes the frame
    // rate from the 30 of 720p/60 to 25.
    EXPECT_EQ(f.cmbVideoMode.Text(), "PAL");
    EXPECT_EQ(giVideoFrameRate, 25);
}

TEST_F(VideoRules, AudioRatesFollowTheUnitThatCaptures) {
    for (const bool glimmercastCaptures : {false, true}) {
        frmConfigDetail& f = Open();
        ga6210DLOOption[1] = glimmercastCaptures;
        Pick(f.cmbVideoMode, "1080p/24");
        // Slot 0's pick reaches the global in both turns, even when the Glimmercast captures.
        Pick(f.cmbAudTCRate(0), "24 FPS");
        EXPECT_EQ(giAudioTCRate, 24);
        // A new standard: the Glimmercast follows the Encoder unless it captures itself.
        Pick(f.cmbVideoMode, "1080p/23.98");
        // The new standard has undone the 24 picked above, so a 24 in the next check can only come
        // from slot 1's pick.
        EXPECT_EQ(giAudioTCRate, 30);
        Pick(f.cmbAudTCRate(1), "24 FPS");
        EXPECT_EQ(giAudioTCRate, glimmercastCaptures ? 24 : 30) << glimmercastCaptures;
        // Released so that the next turn, and the part after the loop, open a new editor.
        ReleaseConfigDetail();
    }
    // Without the 24-frame audio rate only 30 is offered.
    gdbSystem.Execute("UPDATE [Misc Options] SET [Ignore] = True WHERE [Description] = '24 FPS Audio TC'");
    // Opened after the update, so this editor never had the 24-frame rate on offer.
    frmConfigDetail& f = Open();
    Pick(f.cmbVideoMode, "1080p/24");
    EXPECT_EQ(Items(f.cmbAudTCRate(0)), QStringList{"30 FPS"});
}

TEST_F(VideoRules, DropFrameIsUntickedWhenItsRateLeavesThirty) {
    frmConfigDetail& f = Open();
    Pick(f.cmbVideoMode, "NTSC");
    auto tickAll = [&f] {
        for (int slot = 0; slot < 2; ++slot)
            for (auto* box : {&f.chkVideo_TimeDF, &f.chkVideo_UserBitsDF, &f.chkAudio_TimeDF, &f.chkAudio_UserBitsDF})
                (*box)(slot).SetValue(controls::vbChecked);
    };
    tickAll();
    Pick(f.cmbVideoMode, "PAL");
    for (int slot = 0; slot < 2; ++slot)
        for (auto* box : {&f.chkVideo_TimeDF, &f.chkVideo_UserBitsDF, &f.chkAudio_TimeDF, &f.chkAudio_UserBitsDF})
            EXPECT_EQ((*box)(slot).Value(), controls::vbUnchecked) << (*box)(slot).objectName().toStdString();
    // 24-frame video runs its audio code at 30 until 24 FPS is chosen.
    Pick(f.cmbVideoMode, "1080p/24");
    // PAL cleared the boxes, so they are ticked again under the new standard.
    tickAll();
    // Shows that the tick holds while the audio code runs at 30, so its loss below is due to the
    // pick of 24 FPS.
    EXPECT_EQ(f.chkAudio_TimeDF(0).Value(), controls::vbChecked);
    Pick(f.cmbAudTCRate(0), "24 FPS");
    EXPECT_EQ(f.chkAudio_TimeDF(0).Value(), controls::vbUnchecked);
    EXPECT_EQ(f.chkAudio_UserBitsDF(0).Value(), controls::vbUnchecked);
    // Slot 1 was not picked and still runs at 30, so it keeps its tick.
    EXPECT_EQ(f.chkAudio_TimeDF(1).Value(), controls::vbChecked);
}

TEST_F(VideoRules, OutputTypesAndStandardsByUnit) {
    frmConfigDetail& f = Open();
    Pick(f.cmbVideoMode, "1080i/59.94");
    // The Encoder passes its input through.
    Pick(f.cmbInputVideoType(0), "SDI 4:2:2");
    EXPECT_EQ(Items(f.cmbOutputVideoType(0)), QStringList{"SDI 4:2:2"});
    EXPECT_EQ(f.cmbOutputVideoType(0).ListIndex(), 0);
    // The Glimmercast offers the output types of code 0 and 1, and standards by definition.
    Pick(f.cmbInputVideoType(1), "ANALOG");
    EXPECT_EQ(Items(f.cmbOutputVideoType(1)), (QStringList{"HDSDI 4:2:2", "SDI 4:2:2"}));
    // Chosen before the output type changes, to show that a size still on offer survives the
    // change.
    Pick(f.cmbCharacterSize(1), "Large");
    Pick(f.cmbOutputVideoType(1), "SDI 4:2:2");
    // The standard definition output keeps the field rate of 1080i/59.94, so neither 525i/60 nor
    // 625i/50 is offered.
    EXPECT_EQ(Items(f.cmbOutputVideoStd(1)), QStringList{"525i/59.94"});
    EXPECT_EQ(f.cmbOutputVideoStd(1).ListIndex(), 0);
    EXPECT_EQ(f.cmbCharacterSize(1).Text(), "Large");
    Pick(f.cmbOutputVideoType(1), "HDSDI 4:2:2");
    EXPECT_EQ(Items(f.cmbOutputVideoStd(1)), QStringList{"1080i/59.94"});
    // A size no longer offered leaves the box without a selection.
    gdbSystem.Execute("UPDATE [Character Sizes] SET [Ignore1] = True WHERE [Description] = 'Large'");
    // The output type stood at HDSDI, so this pick is a real change, and it takes up the altered
    // table without the editor being reopened.
    Pick(f.cmbOutputVideoType(1), "SDI 4:2:2");
    EXPECT_EQ(f.cmbCharacterSize(1).ListIndex(), -1);
}

} // namespace strovel::test

// Loading a configuration keeps what is stored: the second slot's load rebuilds both slots' source
// lists, and the first slot's stored drop-frame states must survive it.

#include "config_fixture.h"

namespace strovel::test {

class ConfigReload : public ConfigTest {};

TEST_F(ConfigReload, StoredDropFrameStatesOfBothSlotsSurviveTheLoadAndASave) {
    gaHardwareID = {1024, 512};
    OpenProject(kNtsc);
    // Sources whose tokens enable their boxes ("MANUAL", none), at 30 frames, stored disabled (2) or
    // checked (1).
    gdbProject.Execute("UPDATE [Configuration] SET [Video Time] = ?, [Video UB] = ?, [Video Time DF] = 2, "
                       "[Video UB DF] = 1",
                       {QStringLiteral("Time Code Generator"), QStringLiteral("User Bits Generator")},
                       dao::dbFailOnError);
    frmConfigDetail& f = OpenProjectEditor();
    ASSERT_EQ(giVideoFrameRate, 30);
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_EQ(f.cmbVideoTime(slot).Text(), "Time Code Generator") << slot;
        EXPECT_FALSE(f.chkVideo_TimeDF(slot).Enabled()) << "slot " << slot << ": a stored 2 stays disabled";
        EXPECT_TRUE(f.chkVideo_UserBitsDF(slot).Enabled()) << slot;
        EXPECT_EQ(f.chkVideo_UserBitsDF(slot).Value(), controls::vbChecked) << slot;
    }
    ASSERT_TRUE(f.SaveBothSlots());
    const QString name = f.txtConfigName.Text();
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(Stored(gdbProject, "Configuration", name, slot, "Video Time DF").toInt(), 2) << slot;
        EXPECT_EQ(Stored(gdbProject, "Configuration", name, slot, "Video UB DF").toInt(), 1) << slot;
    }

    // Choosing the source again takes its token's state, as a new choice does.
    f.cmbVideoTime(0).UserSelect(f.cmbVideoTime(0).FindItem("Time Code Generator"));
    EXPECT_TRUE(f.chkVideo_TimeDF(0).Enabled());
}

} // namespace strovel::test

/*
 * Checks what the daily roll settings readers return while gDailyRollSettings holds only its
 * defaults. One test reads them twice: first with no configuration editor, then after creating one
 * and setting its controls. The ScopedValue objects put the globals back and the scope guard drops
 * the editor, so later tests start without either.
 */
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "production/daily_settings.h"
#include "shell/config_constants.h"
#include "support/scoped_value.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace strovel::test {

// Unset readers take the configuration editor, gaFieldOn and the perforation globals; without an
// editor, the values of no configuration.
TEST(DailySettings, ReadersFollowTheConfigurationEditorAndTheFilmGauge) {
    ScopedValue<DailyRollSettings> settings{gDailyRollSettings, DailyRollSettings{}};
    ScopedValue<std::array<bool, 2>> fieldOn{gaFieldOn, {false, true}};
    ScopedValue<int16_t> perFoot{giPerfsPerFoot, 48};
    ScopedValue<int16_t> perFrame{giPerfsPerFrame, 3};
    // An editor left by an earlier test would answer the four readers below and make their
    // defaults meaningless.
    ASSERT_FALSE(ConfigDetailExists());
    EXPECT_FALSE(DailyStartEventTicked());
    EXPECT_EQ(DailyCaptureMode(0), "");
    EXPECT_EQ(DailyInkDelay(), "0");
    EXPECT_EQ(DailyInkAdvance(), "0");

    const auto release = qScopeGuard([] { ReleaseConfigDetail(); });
    frmConfigDetail& config = ConfigDetail();
    config.chkStartEvent(9).SetValue(controls::vbChecked);
    config.cmbCaptureMode(1).AddItem("DAILY ROLL IN & OUT");
    config.cmbCaptureMode(1).SetListIndex(0);
    config.chkCaptureCamera(1).SetValue(controls::vbChecked);
    config.txtInkDelay(0).SetText("2");
    config.txtInkAdvance(0).SetText("3");
    // Box 1 gets a different number, so a reader that took the wrong index would return 7 instead
    // of 2.
    config.txtInkDelay(1).SetText("7");
    EXPECT_TRUE(DailyStartEventTicked());
    EXPECT_EQ(DailyCaptureMode(1), "DAILY ROLL IN & OUT");
    EXPECT_EQ(DailyCaptureMode(0), "");
    EXPECT_TRUE(DailyCaptureCamera(1));
    EXPECT_FALSE(DailyCaptureCamera(0));
    EXPECT_EQ(DailyInkDelay(), "2") << "the Encoder's box";
    EXPECT_EQ(DailyInkAdvance(), "3");
    EXPECT_FALSE(DailyFieldOn(0));
    EXPECT_TRUE(DailyFieldOn(1));
    EXPECT_EQ(DailyPerfsPerFoot(), 48);
    EXPECT_EQ(DailyPerfsPerFrame(), 3);
}

} // namespace strovel::test

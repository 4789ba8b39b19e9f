/*
 * Checks what the event windows fall back on when no hook supplies their configuration or device
 * change. The configuration then comes partly from program-wide globals and partly from the
 * configuration editor's controls for the slot asked for, and the device change comes down to a
 * question to the operator.
 */
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "events_fixture.h"
#include "livestatus/live_state.h"
#include "support/scoped_value.h"

#include <QScopeGuard>

namespace strovel::test {

class EventConfig : public EventsTest {};

// Without a hook, the log reads the configuration editor of the slot and the current globals.
TEST_F(EventConfig, UnhookedValuesComeFromTheConfigurationEditor) {
    gEventLogHooks.configuration = nullptr;
    const EventConfiguration none = CurrentEventConfiguration(1);
    EXPECT_EQ(none.videoFrameRate, 30) << "no configuration loaded";
    EXPECT_FALSE(none.captureAudio);

    // The rates 25 and 24 differ from each other and from the default of 30, so a swapped or
    // unread value shows.
    ScopedValue<int16_t> video{giVideoFrameRate, 25};
    ScopedValue<int16_t> audio{giAudioTCRate, 24};
    ScopedValue<bool> metadata{gbProdMetaData, true};
    // Declared before the configuration editor is first asked for, so that it is released however
    // the test ends.
    const auto release = qScopeGuard([] { ReleaseConfigDetail(); });
    frmConfigDetail& config = ConfigDetail();
    // Audio is ticked for slot 1 only and ink for slot 0 only, so reading the wrong slot's boxes
    // fails a check below.
    config.chkCaptureAudio(1).SetValue(controls::vbChecked);
    config.chkCaptureInk(0).SetValue(controls::vbChecked);
    config.chkEndEvent(43).SetValue(controls::vbChecked);
    // A placeholder standard, without the standard's rules that would set the rates from it.
    config.cmbVideoMode.Click = nullptr;
    // Each list holds its own name as its single entry, which makes a value taken from the wrong
    // list visible.
    for (controls::ComboBox* list : {&config.cmbVideoMode, &config.cmbFilmGauge, &config.cmbFilmRate}) {
        list->AddItem(list->Name());
        list->SetListIndex(0);
    }
    const EventConfiguration glimmercast = CurrentEventConfiguration(1);
    EXPECT_EQ(glimmercast.videoFrameRate, 25);
    EXPECT_EQ(glimmercast.audioTCRate, 24);
    EXPECT_TRUE(glimmercast.prodMetaData);
    EXPECT_TRUE(glimmercast.captureAudio);
    EXPECT_FALSE(glimmercast.captureInk);
    EXPECT_TRUE(glimmercast.grabStartsOrEndsEvent) << "row 43 is the Glimmercast's frame grab";
    EXPECT_EQ(glimmercast.videoMode, "cmbVideoMode");
    EXPECT_EQ(glimmercast.filmGauge, "cmbFilmGauge");
    EXPECT_EQ(glimmercast.filmRate, "cmbFilmRate");
    const EventConfiguration encoder = CurrentEventConfiguration(0);
    EXPECT_TRUE(encoder.captureInk);
    EXPECT_FALSE(encoder.grabStartsOrEndsEvent);
}

// Without a hook, switching to the capture unit asks through the device link's question.
TEST_F(EventConfig, UnhookedDeviceChangeAsksTheLinksQuestion) {
    ScopedValue<bool> warnings{gbShowWarnings, true};
    giCurrentDevice = 0;
    // Device 0 is already current, so no question is expected; asking for device 1 brings it up,
    // and No makes the call return false.
    EXPECT_TRUE(ChangeCurrentDeviceForEvents(0, "VTRoll Character window can be updated"));
    prompts.answerMsgDialog("No", "Glimmercast communications must be enabled before VTRoll Character window");
    EXPECT_FALSE(ChangeCurrentDeviceForEvents(1, "VTRoll Character window can be updated"));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace strovel::test

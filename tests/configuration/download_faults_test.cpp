#include "download_fixture.h"

#include "shell/daily_files.h"
#include "shell/window_hooks.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"

namespace strovel::test {
namespace {

class DownloadFaultTest : public DownloadTest {
protected:
    ~DownloadFaultTest() override { giCommState = giCOMM_NOCOMM; }
};

// A unit that answers NAK, LOCAL or nothing from the tenth command of a download on: the apply
// tells it once, puts its buttons back, and the next Apply, once the unit answers again, sends
// the whole configuration without a word.
TEST_F(DownloadFaultTest, FaultPartWayIsToldOnceAndTheNextApplySucceeds) {
    struct Case {
        const char* name;
        UnitEmulator::Answer answer;
        std::vector<QString> boxes;
    };
    const QString problems = "Strovel experienced problems downloading your configuration.";
    const Case cases[] = {
        {"NAK", UnitEmulator::Answer::Nak, {"message has NOT been acknowledged", problems}},
        {"LOCAL", UnitEmulator::Answer::Local, {"is under local control", problems}},
        {"silence", UnitEmulator::Answer::Silent, {"message has timed out", problems}},
    };
    const auto ids = SerialUnitsOnCom1({{"RA6120TR", 2}});
    unit.setHardwareIdHigh(0x04);
    unit.setVideoStandard(2);
    // The downloads that are counted whole wait long for each answer; the faulted ones wait briefly, as silence
    // waits it out.
    constexpr int16_t kBriefMs = 150;
    giAckTimeout = kPatientAnswerMs;
    OpenProject("System Default SD60I BiPhase Test Config");
    frmMDI().btnDevices(0).SetTag(QString::number(ids[0]));
    frmMDI().btnDevices(0).SetToolTipText("RA6120TR on COM 1");
    ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    prompts.answerWindow("frmConfigDetail", [&](ModalWindow&) {
        frmConfigDetail& f = ConfigDetail();
        // A download that goes through, for the count of its commands.
        unit.clearCommands();
        EXPECT_TRUE(f.btnApply.UserClick());
        // The last commands go without waiting for an answer: counted once the unit has read them.
        EXPECT_TRUE(unit.waitAnswered());
        const size_t whole = unit.commands().size();
        EXPECT_GT(whole, 100u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            unit.clearCommands();
            unit.setFault(c.answer, 10, 300);
            for (const QString& box : c.boxes)
                prompts.answerMsgDialog("OK", box);
            {
                const ScopedValue<int16_t> brief(giAckTimeout, kBriefMs);
                EXPECT_TRUE(f.btnApply.UserClick());
            }
            EXPECT_EQ(prompts.unanswered(), 0u);
            // The progress display is closed, the buttons are back.
            EXPECT_FALSE(f.prgProgress.Visible());
            EXPECT_FALSE(f.lblStatus.Visible());
            EXPECT_TRUE(f.btnApply.Visible());
            EXPECT_TRUE(f.btnOK.Visible());
            EXPECT_LT(unit.commands().size(), whole);

            EXPECT_TRUE(PumpUntil([&] { return !unit.faultActive(); }));
            unit.clearCommands();
            const size_t asked = prompts.asked().size();
            EXPECT_TRUE(f.btnApply.UserClick());
            EXPECT_EQ(prompts.asked().size(), asked) << prompts.asked().back().text.toStdString();
            EXPECT_TRUE(unit.waitAnswered());
            EXPECT_EQ(unit.commands().size(), whole);
        }
        EXPECT_TRUE(f.btnOK.UserClick());
        return 0;
    });
    ShowProjectConfiguration();
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test

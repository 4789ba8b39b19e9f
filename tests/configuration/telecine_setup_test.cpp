// The telecine setup a configuration names, as the project's configuration editor opens, saves and sends it:
// worked on the drawn editor over real files and the Encoder emulator.

#include "download_fixture.h"

#include "shell/daily_files.h"
#include "shell/window_hooks.h"
#include "support/window_driver.h"

#include <QTabBar>
#include <QTest>

namespace strovel::test {
namespace {

class TelecineSetupTest : public DownloadTest {
protected:
    ~TelecineSetupTest() override { giCommState = giCOMM_NOCOMM; }

    // What the Encoder received of a telecine setup: "command data" per message.
    QStringList SetupMessages() const {
        QStringList out;
        for (const auto& c : unit.commands())
            if (c.addr == 1 && c.id == 5 && kSetupCommands.contains(c.cmd))
                out << QStringLiteral("%1 %2").arg(c.cmd, 2, 16, QChar('0')).arg(QString(c.data.toHex(' ')));
        return out;
    }
    QVariant ProjectSetup() { return Stored(gdbProject, "Configuration", kConfig, 0, "Telecine Setup"); }

    // Telecine type, bi-phase rate, frame handling, video and film delay, parameter, KeyKode head offset.
    static inline const QList<uint8_t> kSetupCommands{0xA4, 0x89, 0x8B, 0x49, 0x80, 0xC0, 0x4B};
    static inline const QString kConfig = QStringLiteral("System Default SD60I BiPhase Test Config");
};

// A project whose configuration names a setup the list no longer holds (renamed since): the editor says which
// as it opens and chooses none in its place; OK sends nothing of any setup and the project keeps naming the
// missing one, which the next opening tells again. Once the operator chooses a setup on the Telecine page, OK
// sends that setup's values and the project names it.
TEST_F(TelecineSetupTest, AMissingSetupIsNamedAndNoOtherIsSentInItsPlace) {
    const auto ids = SerialUnitsOnCom1({{"RA6120TR", 2}});
    unit.setHardwareIdHigh(0x04);
    unit.setVideoStandard(2);
    // "Omicron", first in the list, with a head offset and a parameter of its own.
    gdbUser.Execute("INSERT INTO [Telecine Setups] VALUES ('Omicron', 'Bay 2', 'Line Array', '4 Pulses per Frame', "
                    "'Active Low Filtered', 3, 4)",
                    {}, dao::dbFailOnError);
    gdbUser.Execute("INSERT INTO [Head Offsets] SELECT 'Omicron', [Head Offset ID], [Video Standard], [Film Gauge], "
                    "[Film Rate], 75, 0, 0 FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT'",
                    {}, dao::dbFailOnError);
    gdbUser.Execute("INSERT INTO [Telecine Parameters] VALUES ('Omicron', 5, 12, 'Frame Pulse Delay', 99)", {},
                    dao::dbFailOnError);
    OpenProject(kConfig);
    gdbProject.Execute("UPDATE [Configuration] SET [Telecine Setup] = 'Nu'", {}, dao::dbFailOnError);
    frmMDI().btnDevices(0).SetTag(QString::number(ids[0]));
    frmMDI().btnDevices(0).SetToolTipText("RA6120TR on COM 1");
    ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    OnScreen screen;

    // Each opening tells the missing setup over the drawn editor before `operate` works it.
    const auto open = [&](const std::function<void(WindowDriver&)>& operate) {
        prompts.answerWindow("frmConfigDetail", [&](ModalWindow& window) {
            return DriveModal(window, [&](WindowDriver& w) {
                EXPECT_EQ(prompts.unanswered(), 0u) << "told as the editor opens";
                unit.clearCommands();
                operate(w);
            });
        });
        prompts.answerMsgDialog("OK", "The telecine setup \"Nu\" of this configuration was not found.");
        ShowProjectConfiguration();
        EXPECT_EQ(prompts.unanswered(), 0u);
    };

    open([](WindowDriver& w) {
        EXPECT_EQ(w.text("cmbTelecineSetup"), "");
        w.click("btnOK");
    });
    EXPECT_FALSE(unit.commands().empty()) << "the configuration was sent";
    EXPECT_EQ(SetupMessages(), QStringList());
    EXPECT_EQ(ProjectSetup(), "Nu");

    open([](WindowDriver& w) {
        auto* bar = w.widget("SSTab1_0")->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
        // The page gives the setup list the focus; the operator takes the first setup with the arrow key.
        ASSERT_EQ(w.focused(), "cmbTelecineSetup");
        w.key(Qt::Key_Down);
        EXPECT_EQ(w.text("cmbTelecineSetup"), "Omicron");
        w.click("btnOK");
    });
    // Omicron's head offset, telecine type (code, video and film adjust), bi-phase rate, frame handling, delays
    // and parameter.
    EXPECT_EQ(SetupMessages(), QStringList({"4b 4b 00", "a4 02 03 02", "89 04", "8b 01", "49 04", "80 03",
                                            "c0 0c 05 63 00 00 00"}));
    EXPECT_EQ(ProjectSetup(), "Omicron");
}

} // namespace
} // namespace strovel::test

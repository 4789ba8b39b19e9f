/*
 * Checks how the main window's buttons, menus and panels follow global state and the device table.
 * The fixture opens a writable copy of the user database with its Devices table emptied, so a test
 * adds rows, puts their IDs into button tags and has the controls refresh themselves. The last
 * test runs without the fixture on the shared window from frmMDI(), because that is the window the
 * link host reads and sets.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "platform/dao/dao.h"
#include "shell/main_window_controls.h"
#include "support/scoped_value.h"
#include "support/temp_folders.h"
#include "users/users.h"

using namespace strovel;
using controls::tbrPressed;

namespace {

class MainWindowControlsTest : public test::FolderTest {
protected:
    void SetUp() override {
        gwsMain = dao::Workspace("MAINWS");
        const QString path = folders.programFile("TsanUser.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/TsanUsrM.mdb", path));
        // QFile::copy carries the source's permissions over, so a read-only master would give a
        // copy that the DELETE and the added rows could not write to.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        gdbUser = gwsMain.OpenDatabase(path);
        gdbUser.Execute("DELETE * FROM [Devices]");
    }
    void TearDown() override {
        gdbUser.Close();
        gwsMain = dao::Workspace();
        // These globals outlive the fixture; left set, they would carry one test's device choice
        // into the next.
        giDeviceID = 0;
        giCurrentDevice = 0;
    }
    int32_t AddDevice(const QString& name, int16_t type, int16_t commType, int16_t port, const QString& ident) {
        dao::Recordset rs = gdbUser.OpenRecordset("Devices", dao::dbOpenDynaset);
        rs.AddNew();
        // In DAO the new row's ID is readable between AddNew and Update. Update does not make the
        // new row current, so a later read could return another row's ID.
        const int32_t id = rs["ID"].toInt();
        rs.SetField("Name", name);
        rs.SetField("Device", 11);
        rs.SetField("Type", type);
        rs.SetField("CommType", commType);
        rs.SetField("Com Port", port);
        rs.SetField("Ident", ident);
        rs.Update();
        return id;
    }
    MainWindowControls w;
};

} // namespace

TEST_F(MainWindowControlsTest, DeviceButtonsDescribeTheirDevices) {
    const int32_t serial = AddDevice("ZI6140", 0, 0, 3, "");
    const int32_t network = AddDevice("DERO6250Z", 1, 1, 0, "K2");
    w.btnDevices(0).SetTag(QString::number(serial));
    w.btnDevices(1).SetTag(QString::number(network));
    // Each tag leads to a row: CommType 0 builds the tip from the port ("on COM 3"), CommType 1
    // from Ident ("NET ID-K2"). The button whose tag equals giDeviceID comes out pressed.
    giDeviceID = network;
    w.InitializeCommDevices();
    EXPECT_EQ(w.btnDevices(0).ToolTipText(), "ZI6140 on COM 3");
    EXPECT_EQ(w.btnDevices(1).ToolTipText(), "DERO6250Z NET ID-K2");
    EXPECT_EQ(w.btnDevices(0).Value(), 0);
    EXPECT_EQ(w.btnDevices(1).Value(), 1);
    EXPECT_EQ(giCurrentDevice, 1);

    // An ID without a row leaves the button enabled, while an empty tag disables it; both get the
    // same tip.
    w.btnDevices(0).SetTag("9999");
    w.btnDevices(1).SetTag("");
    w.InitializeCommDevices();
    EXPECT_TRUE(w.btnDevices(0).Enabled());
    EXPECT_EQ(w.btnDevices(0).ToolTipText(), "No device connected");
    EXPECT_FALSE(w.btnDevices(1).Enabled());
    EXPECT_EQ(w.btnDevices(1).ToolTipText(), "No device connected");
    EXPECT_EQ(w.btnDevices(1).Value(), 0);
}

TEST_F(MainWindowControlsTest, ProjectMenusFollowProjectDeviceAndRights) {
    gbAdministrator = true;
    glPermission = 0;
    giCurrentDevice = 1;
    // This flag stays true through both halves, so it cannot be what turns the Run/Hold button
    // from off to on.
    gbFreeRunning = true;
    w.EnableProjectMenus(true);
    EXPECT_FALSE(w.Toolbar1.Buttons(MainWindowControls::kRunHoldButton).Enabled());
    EXPECT_TRUE(w.mnuFileCloseProject.Enabled());
    EXPECT_FALSE(w.mnuToolsClean.Enabled());
    EXPECT_FALSE(w.mnuEditConfigurationList.Enabled());

    giCurrentDevice = 0;
    w.EnableProjectMenus(false);
    EXPECT_TRUE(w.Toolbar1.Buttons(MainWindowControls::kRunHoldButton).Enabled());
    EXPECT_TRUE(w.mnuFileSecurity.Enabled());
    EXPECT_FALSE(w.mnuFileCloseProject.Enabled());
    EXPECT_FALSE(w.Toolbar1.Buttons(4).Enabled());
    gbFreeRunning = false;
    gbAdministrator = false;
}

TEST(MainWindowLink, TheLinkReadsAndSetsTheMainWindow) {
    MainWindowControls& w = frmMDI();
    LinkHost& host = Host();
    w.mnuToolsDbgComm.SetEnabled(false);
    EXPECT_FALSE(host.TraceOn());
    w.mnuToolsDbgComm.SetEnabled(true);
    w.mnuToolsDbgComm.SetTag("True");
    EXPECT_TRUE(host.TraceOn());
    EXPECT_TRUE(host.TraceVerbose());
    EXPECT_EQ(host.Comm1(), &w.Comm1);

    // Ending capture mode goes through the capture engine's end (not its toggle), which releases the button.
    w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(tbrPressed);
    EXPECT_TRUE(host.CaptureButtonPressed());
    int toggled = 0;
    // The lambda refers to the local counter, so it must not stay in gfnEndCaptureMode after this
    // test.
    const test::ScopedValue<std::function<void()>> hook(gfnEndCaptureMode, [&] {
        ++toggled;
        w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    });
    host.EndCaptureMode();
    EXPECT_EQ(toggled, 1);
    EXPECT_FALSE(host.CaptureButtonPressed());

    // Checked beforehand so that the adaptation can be seen to clear the check mark as well as
    // disable the item.
    w.mnuViewKeyKodeStatus.SetChecked(true);
    host.AdaptToHardware(0, PanelsForHardware(512, false, false, false));
    EXPECT_EQ(w.panVRdr.Text(), "LTC R");
    EXPECT_EQ(w.panLRdr.Text(), "A Rdr");
    EXPECT_FALSE(w.Toolbar1.Buttons(MainWindowControls::kKeyKodeReaderButton).Enabled());
    EXPECT_FALSE(w.mnuViewKeyKodeStatus.Enabled());
    EXPECT_FALSE(w.mnuViewKeyKodeStatus.Checked());
    w.mnuToolsDbgComm.SetTag("");
}

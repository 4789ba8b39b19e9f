/*
 * Operates the reader, status VCG and encoder status windows as a user would and checks the exact
 * commands that reach the unit emulator over the serial link. A click or key makes a window send;
 * the test waits until the emulator has counted enough commands, then compares their headers for
 * the order and their data for the content. The windows are shared instances, so they are unloaded
 * after every test.
 */
#include <QFile>

#include "devicelink/link_state.h"
#include "foundation/formsopen.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/frmstatus.h"
#include "livestatus/frmstswinctrl.h"
#include "unit_fixture.h"
#include "support/pump_until.h"

using namespace strovel;

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

class UnitWindowsTest : public test::UnitTest {
protected:
    // Unloads the windows first, while the link host and the emulator are still in place; the base
    // class takes both away.
    void TearDown() override {
        for (controls::Form* form : std::initializer_list<controls::Form*>{
                 &KeyKodeReaderWindow(), &StatusVcgControlWindow(), &EncoderStatusView()})
            if (form->Loaded()) form->UnloadForm();
        UnitTest::TearDown();
    }
    // The header bytes of the commands received so far.
    QStringList Headers() const {
        QStringList out;
        // Keeps the order of arrival, with address and id in decimal and the command as two hex
        // digits, for example "15 0 c0".
        for (const auto& c : unit.commands())
            out << QStringLiteral("%1 %2 %3").arg(c.addr).arg(c.id).arg(c.cmd, 2, 16, QLatin1Char('0'));
        return out;
    }
};

// While the link broadcasts, a change goes out as 21, the parameter in C0, then 22 to resume. The
// parameter's value has its low byte first: mode 2 is sent as 02 00, and intensity 255 stepped up
// to 256 as 00 01.
TEST_F(UnitWindowsTest, ReaderChangeBracketedOnlyWhileBroadcasting) {
    frmKKStatus& reader = KeyKodeReaderWindow();
    reader.LoadForm();
    ASSERT_TRUE(reader.cmbKKMode.UserSelect(2));
    ASSERT_TRUE(unit.waitForCommands(3));
    EXPECT_EQ(Headers(), QStringList({"15 0 21", "15 0 c0", "15 0 22"}));
    EXPECT_EQ(Received(15, 0, 0xC0).at(0), Hex("0A 05 02 00 00 00"));
    EXPECT_TRUE(reader.Timer1.Enabled());
    reader.Timer1.Tick();
    EXPECT_FALSE(reader.Timer1.Enabled());

    // The counts below start from zero again, so the first three commands must not be left in the
    // list.
    unit.clearCommands();
    giCommState = giCOMM_SELECT;
    reader.txtKKIntensity.SetText("255");
    ASSERT_TRUE(reader.updnKKIntensity.UserUp());
    ASSERT_TRUE(unit.waitForCommands(2));
    EXPECT_EQ(Received(15, 0, 0xC0).at(0), Hex("00 05 00 01 00 00"));
    // Nothing announces a command that is not sent, so the test gives a late one time to arrive
    // before it compares the list.
    test::RunEventsFor(200);
    EXPECT_EQ(Headers(), QStringList({"15 0 21", "15 0 c0"})); // no "Broadcasting" from Select
    // Choosing a film gauge sends nothing.
    unit.clearCommands();
    reader.cmbFilmGauge.UserSelect(1);
    test::RunEventsFor(200);
    EXPECT_TRUE(unit.commands().empty());
}

TEST_F(UnitWindowsTest, StatusVcgKeysSendDebugParameters) {
    giCurrentDevice = 1;
    frmStsWinCtrl& vcg = StatusVcgControlWindow();
    vcg.LoadForm();
    giCurrentDevice = 0; // the class stays as fixed at load
    ASSERT_TRUE(vcg.btnDown.UserClick());
    EXPECT_TRUE(vcg.KeyDown(Qt::Key_6, true));
    EXPECT_TRUE(vcg.KeyDown(Qt::Key_Right, false));
    // A key the window does not handle returns false and must not add to the five commands counted
    // below.
    EXPECT_FALSE(vcg.KeyDown(Qt::Key_A, false));
    // The window is closed before the count, because the five commands cover its whole life from
    // load to unload. Only their last byte differs.
    vcg.UnloadForm();
    ASSERT_TRUE(unit.waitForCommands(5));
    const std::vector<QByteArray> sent = Received(15, 0, 0xC0);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], Hex("21 1C 00 00 00 04"));
    EXPECT_EQ(sent[1], Hex("21 1C 00 00 00 07"));
    EXPECT_EQ(sent[2], Hex("21 1C 00 00 00 08"));
    EXPECT_EQ(sent[3], Hex("21 1C 00 00 00 08"));
    EXPECT_EQ(sent[4], Hex("21 1C 00 00 00 00"));
    EXPECT_FALSE(gaFormOpen[kFormStsWinCtrl]);
}

TEST_F(UnitWindowsTest, HelpMessagesFromTheSystemDatabase) {
    const QString path = folders.programFile("TsanSys.mdb");
    // The test deletes rows, so it works on a copy. The copy takes over the permissions of its
    // source, which may be read-only, hence the explicit write permission.
    ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/TsanSys.mdb", path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gdbSystem = gwsMain.OpenDatabase(path, false, false);
    gdbSystem.Execute("DELETE * FROM [Help Messages]");
    // The table stores the message code in decimal: 26 is the 0x1A that the emulator reports for
    // 8. Code 7 has no row and gives the "not found" text, while code 0 gives an empty message.
    gdbSystem.Execute("INSERT INTO [Help Messages] VALUES (8, 26, 'Window overflow')");
    unit.setHelpCode(8, 0x1A);
    unit.setHelpCode(5, 7);
    unit.setHelpCode(1, 0);
    gaHardwareID[0] = 4096;
    frmStatus& status = EncoderStatusView();
    status.LoadForm();
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "537:  1A - Window overflow\n526:   7 - Message Code not found\n516:   0 - ");
    ASSERT_TRUE(status.btnHelp.UserClick());
    ASSERT_TRUE(unit.waitForCommands(5));
    // Broadcasting is resumed once for the whole round of questions, not after each of them.
    EXPECT_EQ(Received(15, 0, 0x22).size(), 1u);
    gdbSystem.Close();
}

} // namespace

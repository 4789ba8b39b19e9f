#pragma once

#include "configuration/config_fixture.h"
#include "configuration/frmwindowdetail.h"
#include "devicelink/link_fixture.h"
#include "support/qt_printers.h"

#include <QStringList>

namespace strovel::test {

// The library editor loaded on a stored configuration with the Encoder's windows staged, and the
// unit emulator on a pseudo-terminal as the Encoder the editor is connected to. The unit's log of
// received messages reads "21:0EC81005..." (command, then the data bytes in hex).
class WindowEditTest : public ConfigTest {
protected:
    void SetUp() override {
        host.programIni = gsIniFile;
        host.userIni = gsUserIniFile;
        ASSERT_TRUE(unit.openSerial());
        host.port.setDeviceName(unit.serialDevice());
        ASSERT_TRUE(host.port.setSettings("57600,n,8,1"));
        host.port.setPortOpen(true);
        unit.start();
        giCommState = giCOMM_SELECT;
        giAckTimeout = kPatientAnswerMs;
        // A model with every window and double height.
        gaHardwareID = {512, 512};
        editor = &OpenLibraryEditor(kNtsc, false);
        // The Encoder is the link partner already.
        frmMDI().btnDevices(0).SetTag("1");
        giDeviceID = 1;
        giCurrentDevice = 0;
        for (auto* group : {&editor->chkFilm, &editor->chkProduction})
            (*group)(0).SetValue(controls::vbChecked);
        editor->RefreshWindowList(0);
        gaRasterLimits[0] = {1, 0, 32, 16, 250};
        unit.clearCommands();
    }
    void TearDown() override {
        unit.stop();
        host.port.setPortOpen(false);
        frmMDI().btnDevices(0).SetTag("0");
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).SetValue(controls::tbrUnpressed);
        gaFieldOn = {};
    }

    // Moves the Encoder's window list to the named window.
    void Select(const QString& name) {
        auto& rows = editor->dbWindows(0).Recordset();
        rows.FindFirst("[Name] = ?", {name});
        ASSERT_FALSE(rows.NoMatch()) << name.toStdString();
        editor->dbWindows(0).Sync();
    }
    // Changes a staged field of the named window.
    void SetStaged(const QString& name, const QString& field, const QVariant& value) {
        gdbSystem.Execute("UPDATE [Character Windows Temp] SET [" + field + "] = ? WHERE [Name] = ? AND [Device] = 0",
                          {value, name}, dao::dbFailOnError);
        editor->dbWindows(0).Refresh();
    }
    QVariant Staged(const QString& name, const QString& field) {
        auto rs = gdbSystem.OpenRecordset("SELECT [" + field +
                                              "] FROM [Character Windows Temp] WHERE [Name] = ? AND [Device] = 0",
                                          dao::dbOpenSnapshot, 0, {name});
        return rs.Eof() ? QVariant("<none>") : rs[0];
    }

    // The window editor opened on the named window, shown as a modeless window.
    std::unique_ptr<frmWindowDetail> OpenWindow(const QString& name) {
        Select(name);
        auto window = std::make_unique<frmWindowDetail>(*editor, 0);
        window->Show();
        return window;
    }

    // Messages the unit received since the last call.
    QStringList Received() {
        QStringList out;
        for (const UnitEmulator::Command& c : unit.commands())
            out << Message(c.cmd, c.data);
        unit.clearCommands();
        return out;
    }

public:
    static QString Message(int cmd, const QByteArray& data) {
        return QString::number(cmd, 16).toUpper().rightJustified(2, '0') + ':' +
               QString::fromLatin1(data.toHex().toUpper());
    }
    // A window position message: number, flags, vertical (already scaled), horizontal, length.
    static QString Position(int window, int flags, int vertical, int horizontal, int length) {
        const char data[] = {char(window), char(flags), char(vertical), char(horizontal), char(length)};
        return Message(0x21, QByteArray(data, sizeof data));
    }
    static QString Text(int window, const QByteArray& text) { return Message(0x28, char(window) + text); }

protected:
    LinkGlobalsReset reset;
    RecordingHost host;
    ScopedLinkHost installed{&host};
    UnitEmulator unit;
    frmConfigDetail* editor = nullptr;
};

} // namespace strovel::test

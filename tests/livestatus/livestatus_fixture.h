#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <unistd.h>

#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "foundation/settings.h"
#include "platform/dao/dao.h"
#include "platform/pump.h"
#include "support/raw_pty.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace strovel::test {

// A pseudo-terminal pair: the program opens `device`, the test reads what it wrote.
class Pty {
public:
    Pty() { OpenRawPty(master_, slave_, device); }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    // Reads until n bytes came or ms passed.
    QByteArray read(int n, int ms = 3000) {
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (out.size() < n && clock.elapsed() < ms) {
            char buffer[256];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0)
                out.append(buffer, int(got));
            else
                ::usleep(2000);
        }
        return out;
    }
    // Whatever arrives within ms.
    QByteArray drain(int ms = 100) { return read(1 << 20, ms); }

    QString device;

private:
    int master_ = -1;
    int slave_ = -1;
};

// A packet with its header and the given bytes, the others 0.
inline BroadcastPacket Packet(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    BroadcastPacket packet;
    for (size_t i = 0; i < kBroadcastHeader.size(); ++i)
        packet.bytes[i] = kBroadcastHeader[i];
    for (auto [offset, value] : bytes)
        packet.bytes[offset] = value;
    return packet;
}

// A program folder with a program INI and a user database copied from its master.
class LiveStatusTest : public FolderTest {
protected:
    void SetUp() override {
        gsIniFile = folders.programFile("Strovel.ini");
        gsUserIniFile = folders.programFile("User.INI");
        gwsMain = dao::Workspace("MAINWS");
        const QString path = folders.programFile("TsanUser.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/TsanUsrM.mdb", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        gdbUser = gwsMain.OpenDatabase(path);
        gdbUser.Execute("DELETE * FROM [Devices]");
    }
    void TearDown() override {
        gdbUser.Close();
        gwsMain = dao::Workspace();
    }

    void AddDevice(int model, const QVariant& active, int comPort) {
        dao::Recordset rs = gdbUser.OpenRecordset("Devices", dao::dbOpenDynaset);
        rs.AddNew();
        rs.SetField("Name", QStringLiteral("Controller %1").arg(model));
        rs.SetField("Device", model);
        rs.SetField("Type", model);
        rs.SetField("Active", active);
        rs.SetField("Com Port", comPort);
        rs.Update();
        rs.Close();
    }

    ScriptedPrompts prompts;
};

} // namespace strovel::test

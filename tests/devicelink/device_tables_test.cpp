/*
 * Checks the device lookups and the KeyKode table load against copies of the shipped master
 * databases. A test first copies a master into its temporary program folder; the device test then
 * opens the copy as gdbUser, the global its helpers work on, while InitKKIDArray takes no path and
 * finds its file itself. A missing file must end in a message box.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/keykode_table.h"
#include "foundation/frmmsgdialog.h"
#include "link_fixture.h"
#include "platform/dao/dao.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

// The shipped master files copied into the test's program folder, in a workspace of its own.
class DeviceTablesTest : public test::FolderTest {
protected:
    void SetUp() override { gwsMain = dao::Workspace("MAINWS"); }
    // The database was opened through the workspace, so it is closed before the workspace is
    // replaced; tests that never open it skip this.
    void TearDown() override {
        if (gdbUser.IsOpen()) gdbUser.Close();
        gwsMain = dao::Workspace();
    }
    QString CopyMaster(const QString& name, const QString& as) {
        const QString target = folders.programFile(as);
        EXPECT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/" + name, target));
        // QFile::copy carries permissions over, so a read-only master would give a database the
        // tests cannot change.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    void AddDevice(int16_t model, const QString& name, int16_t type, const QVariant& active) {
        gdbUser.Execute("INSERT INTO [Devices] ([Device], [Name], [Type], [Active]) VALUES (?, ?, ?, ?)",
                        {model, name, type, active}, dao::dbFailOnError);
    }
    // AddDevice leaves ID to the database, so tests look it up by name. The -1 cannot be confused
    // with the 0 that the lookups return for no device.
    int32_t IdOf(const QString& name) {
        dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
        rs.FindFirst("[Name] = ?", {name});
        return rs.NoMatch() ? -1 : rs["ID"].toInt();
    }
    test::LinkGlobalsReset reset;
};

} // namespace

TEST_F(DeviceTablesTest, FirstActiveDevicesAndModelCodes) {
    gdbUser = gwsMain.OpenDatabase(CopyMaster("TsanUsrM.mdb", "TsanUser.mdb"));
    gdbUser.Execute("DELETE * FROM [Devices]");
    EXPECT_EQ(FirstActiveEncoderId(), 0);
    // Row a is inactive and d has a null Active, so both are passed over: type 0 yields b, which
    // precedes c, and type 1 yields e.
    AddDevice(11, "ZI6140 a", 0, false);
    AddDevice(13, "VIRI6140DU b", 0, true);
    AddDevice(2, "RA6120TR c", 0, true);
    AddDevice(14, "DERO6250Z d", 1, QVariant());
    AddDevice(9, "RO6250 e", 1, true);
    EXPECT_EQ(FirstActiveEncoderId(), IdOf("VIRI6140DU b"));
    EXPECT_EQ(FirstActiveGlimmercastId(), IdOf("RO6250 e"));
    EXPECT_EQ(ModelCodeOfDeviceId(IdOf("ZI6140 a")), 11);
    EXPECT_EQ(ModelCodeOfDeviceId(99999), 0);
}

TEST_F(DeviceTablesTest, KeyKodeTableComesFromTheShippedFile) {
    CopyMaster("KKID.MDB", "KKID.MDB");
    InitKKIDArray();
    EXPECT_EQ(KeyKodeIdPrefix(1, 0).left(1), "A");
    EXPECT_EQ(KeyKodeIdPrefix(3, 0).left(1), "F");
    EXPECT_EQ(KeyKodeIdPrefix(0, 0).left(1), "O");
    EXPECT_EQ(KeyKodeIdPrefix(99, 32), "I ");
    EXPECT_EQ(KeyKodeIdPrefix(99, 0).left(1), "I");
}

TEST_F(DeviceTablesTest, MissingKeyKodeFileIsReported) {
    test::ScriptedPrompts prompts;
    // Scripted beforehand, because the modal dialog opens inside InitKKIDArray and must be closed
    // there.
    prompts.answerWindow("frmMsgDialog", [](ModalWindow& window) {
        auto& dialog = static_cast<frmMsgDialog&>(window);
        EXPECT_TRUE(dialog.promptText().startsWith("Error initializing KeyKode ID array."));
        EXPECT_TRUE(dialog.btn(1).UserClick());
        return 0;
    });
    gaKKID[4][32] = "";
    InitKKIDArray();
    EXPECT_EQ(gaKKID[4][32], "");
}

#pragma once

#include "foundation/frmmsgdialog.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "platform/dao/dao.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "users/event_permissions.h"
#include "users/password.h"
#include "users/users.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace strovel::test {

// Scripts the program's own modal windows: each `then` answers the next modal show of the named
// window by working its controls; the window must be closed (hidden) by the step.
class WindowScript {
public:
    explicit WindowScript(ScriptedPrompts& prompts) : prompts_(prompts) {}
    using Step = std::function<void(controls::Form&)>;
    WindowScript& then(const QString& formName, Step step) {
        prompts_.answerWindow(formName, [step = std::move(step)](ModalWindow& window) {
            controls::Form* form = controls::FormOfModalWindow(window);
            EXPECT_NE(form, nullptr);
            if (!form) return 0;
            step(*form);
            EXPECT_FALSE(form->Visible()) << form->Name().toStdString() << " was left open by the script";
            form->Hide();
            return 0;
        });
        return *this;
    }

private:
    ScriptedPrompts& prompts_;
};

// A message dialog answer: checks the text and presses button `button` (1 = the first, OK or Yes).
inline std::function<int(ModalWindow&)> Press(int button, const QString& textContains) {
    return [button, textContains](ModalWindow& window) {
        EXPECT_TRUE(window.promptText().contains(textContains))
            << "message: " << window.promptText().toStdString() << " expected: " << textContains.toStdString();
        EXPECT_TRUE(static_cast<frmMsgDialog&>(window).btn(button).UserClick());
        return 0;
    };
}

// The user database as the windows use it: [Users], [CLIENTS] and [Configurations] in the stored
// column conventions, with ADMIN (blank password) and JANE ("secret").
class UsersDbTest : public FolderTest {
protected:
    UsersDbTest() {
        dbPath = folders.programFile("TsanUser.mdb");
        MakeUserDatabase(dbPath);
        gsIniFile = folders.programFile("Strovel.ini");
        gsUserIniFile = folders.programFile("User.INI");
        logPath = QDir(folders.dataFolder()).filePath("Strovel.log");
        gsLogFile.clear();
        InitLogFile(logPath);
        SetLogLevel(giLOG_ALL);
        ResetUser();
        db = ws.OpenDatabase(dbPath);
        AddUser("ADMIN", "System Administrator", "", -32737);
        AddUser("JANE", "Jane Doe", "secret", giPERM_EDIT_EVENTS);
    }
    ~UsersDbTest() override {
        db.Close();
        ResetUser();
        gsLogFile.clear();
        SetLogLevel(0);
        gEventLogPermissionControls = {};
        gVTRollPermissionControls = {};
    }

    static void ResetUser() {
        gsUserID.clear();
        gsUserName.clear();
        glPermission = 0;
        gbAdministrator = false;
        gbAddNew = false;
    }

    static void MakeUserDatabase(const QString& path) {
        const char* sql = R"sql(
CREATE TABLE "Users" ("User ID" TEXT(8) COLLATE NOCASE NOT NULL, "Name" TEXT(40) COLLATE NOCASE,
    "Password" TEXT(128) COLLATE NOCASE, "Permission" SHORT, PRIMARY KEY ("User ID"));
CREATE INDEX "Users|Name" ON "Users" ("Name");
CREATE TABLE "CLIENTS" ("Name" TEXT(40) COLLATE NOCASE, "Contact" TEXT(50) COLLATE NOCASE,
    "Address" TEXT(255) COLLATE NOCASE, "Phone" TEXT(30) COLLATE NOCASE, "Fax" TEXT(30) COLLATE NOCASE,
    "Comments" LONGTEXT COLLATE NOCASE, "Config Name" TEXT(50) COLLATE NOCASE);
CREATE INDEX "CLIENTS|Name" ON "CLIENTS" ("Name");
CREATE TABLE "Configurations" ("Config ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Device" SHORT,
    "Name" TEXT(50) COLLATE NOCASE);
)sql";
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(handle);
    }

    void AddUser(const QString& id, const QString& name, const QString& password, int permission) {
        db.Execute("INSERT INTO [Users] ([User ID], [Name], [Password], [Permission]) VALUES (?, ?, ?, ?)",
                   {id, name, HashPassword(id, password), permission}, dao::dbFailOnError);
    }

    // The stored row of a user as text ("" when absent): name, then permission.
    QString StoredUser(const QString& id) {
        auto rs = db.OpenRecordset("SELECT * FROM [Users] WHERE [User ID] = ?", dao::dbOpenSnapshot, 0, {id});
        return rs.Eof() ? QString() : rs["Name"].toString() + "|" + rs["Permission"].toString();
    }
    QString StoredHash(const QString& id) {
        auto rs = db.OpenRecordset("SELECT [Password] FROM [Users] WHERE [User ID] = ?", dao::dbOpenSnapshot, 0, {id});
        return rs.Eof() ? QString() : rs["Password"].toString();
    }
    long Count(const QString& table) {
        auto rs = db.OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]", dao::dbOpenSnapshot);
        return rs["N"].toInt();
    }

    QString LogText() const {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString dbPath, logPath;
    dao::Workspace ws{"MAINWS"};
    dao::Database db;
    ScriptedPrompts prompts;
    WindowScript windows{prompts};
};

} // namespace strovel::test

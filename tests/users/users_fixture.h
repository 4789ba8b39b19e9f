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
#include <deque>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace strovel::test {

// Answers modal shows of the program's own windows from a script, so no test waits on a window.
class ScriptedWindows : public controls::WindowHost {
public:
    using Step = std::function<void(controls::Form&)>;
    ScriptedWindows() { controls::SetWindowHost(this); }
    ~ScriptedWindows() override {
        controls::SetWindowHost(nullptr);
        for (const auto& step : script)
            ADD_FAILURE() << "scripted window never shown: " << step.first.toStdString();
    }
    ScriptedWindows& then(const QString& formName, Step step) {
        script.emplace_back(formName, std::move(step));
        return *this;
    }
    void ShowModeless(controls::Form&) override {}
    void RunModal(controls::Form& form) override {
        if (script.empty() || script.front().first != form.Name()) {
            ADD_FAILURE() << "unexpected modal window " << form.Name().toStdString();
            form.Hide();
            return;
        }
        Step step = std::move(script.front().second);
        script.pop_front();
        step(form);
        if (form.Visible()) {
            ADD_FAILURE() << form.Name().toStdString() << " was left open by the script";
            form.Hide();
        }
    }
    std::deque<std::pair<QString, Step>> script;
};

// A message dialog answer: checks the text and presses button `button` (1 = the first, OK or Yes).
inline std::function<int(ModalWindow&)> Press(int button, const QString& textContains) {
    return [button, textContains](ModalWindow& window) {
        EXPECT_TRUE(window.promptText().contains(textContains))
            << "message: " << window.promptText().toStdString() << " expected: " << textContains.toStdString();
        static_cast<frmMsgDialog&>(window).btn_Click(button);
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
    ScriptedWindows windows;
};

} // namespace strovel::test

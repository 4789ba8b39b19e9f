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

// The user database as the windows use it: the master copy, whose ADMIN has a blank password, and
// the user JANE ("secret").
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

    // A fresh user database: a copy of the master file that ships beside the program.
    static void MakeUserDatabase(const QString& path) {
        const QString master = QDir(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR)).filePath("TsanUsrM.mdb");
        ASSERT_TRUE(QFile::exists(master)) << "build the master databases first";
        ASSERT_TRUE(QFile::copy(master, path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

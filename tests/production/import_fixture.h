#pragma once

#include "daily_fixture.h"
#include "production/frmimport.h"

#include <QFile>

namespace strovel::test {

// A daily roll of an open project, the import window's hook installed; files to import are written
// into the test's folder.
class ImportTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        gsProjectFile = MakeProject("Import.tsn");
        gdbProject = gwsMain.OpenDatabase(gsProjectFile);
        InstallImportHooks();
    }
    void TearDown() override {
        RemoveImportHooks();
        frmMDI().SetTag(QString());
        DailyTest::TearDown();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folders.programFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens the import window on the file as the main window's command does; `act` works the window.
    void RunImport(const QString& path, std::function<void(frmImport&)> act) {
        frmMDI().SetTag(path);
        prompts.answerWindow("frmImport", [act = std::move(act)](ModalWindow& window) {
            auto* w = dynamic_cast<frmImport*>(controls::FormOfModalWindow(window));
            EXPECT_NE(w, nullptr);
            if (w) act(*w);
            return 0;
        });
        ShowImportWindow();
    }

    // Maps each list (by index) to an entry and presses Import.
    static void MapAndImport(frmImport& w, const std::map<int, int>& entries) {
        for (const auto& [list, entry] : entries)
            w.Combo1(list).UserSelect(entry);
        w.btnImport.UserClick();
    }

    QString ProjectAudio() {
        dao::Recordset rs = gdbProject.OpenRecordset("Daily", dao::dbOpenTable);
        return rs["Audio Tracks"].toString();
    }
    void SetProjectAudio(const QString& tracks) {
        gdbProject.Execute("UPDATE [Daily] SET [Audio Tracks] = ?", {tracks}, dao::dbFailOnError);
    }
};

} // namespace strovel::test

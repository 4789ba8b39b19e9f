#pragma once

#include "configuration/config_download.h"
#include "events/event_hooks.h"
#include "production/daily_settings.h"
#include "production/frmcdl.h"
#include "production/metadata_install.h"
#include "production/prod_metadata.h"
#include "shell/main_window_hooks.h"
#include "shell/project_fixture.h"
#include "support/scoped_locale.h"
#include "support/scoped_value.h"

#include <QStringList>

namespace strovel::test {

// A project copied from the master and open, the production windows installed, one Encoder (the
// capture device) current on the unit emulator, scripted prompts and month-first dates.
class MetadataTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        projectPath = MakeProject("Feature.tsn");
        gdbProject = gwsMain.OpenDatabase(projectPath);
        gsProjectFile = projectPath;
        InstallProductionMetadata();
        SetDevices("1", "0");
        frmProdSingle().ClearFields();
    }
    void TearDown() override {
        if (frmProdSingle().Loaded()) frmProdSingle().UnloadForm();
        if (frmCDL().Loaded()) frmCDL().UnloadForm();
        frmProdSingle().ClearFields();
        gEventLogHooks.showCDLEdit = nullptr;
        gNewDevaFile = nullptr;
        gfnActivateProdSingle = nullptr;
        gfnActivateCDL = nullptr;
        SetDevices("0", "0");
        ProjectTest::TearDown();
    }

    static void SetDevices(const QString& encoder, const QString& glimmercast) {
        frmMDI().btnDevices(0).SetTag(encoder);
        frmMDI().btnDevices(1).SetTag(glimmercast);
    }
    // Types the text into the box as the user does: into it, its text selected, then key by key.
    static void Type(controls::TextBox& box, const QString& text) {
        box.SetFocus();
        box.UserSelect(0, int(box.Text().size()));
        for (QChar c : text) {
            int16_t key = int16_t(c.unicode());
            box.UserType(key);
        }
    }
    // The character-window texts the unit received since the last call: "10:12A".
    QStringList Windows() {
        QStringList sent;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 2 && c.cmd == 0x28 && !c.data.isEmpty())
                sent << QStringLiteral("%1:%2").arg(uint8_t(c.data[0])).arg(QString::fromLatin1(c.data.mid(1)));
        unit.clearCommands();
        return sent;
    }

    QString projectPath;
    ScopedValue<DailyRollSettings> settings{gDailyRollSettings, DailyRollSettings{}};
    ScopedLocale locale{"en_US"};
};

} // namespace strovel::test

/*
 * Lists the configurations that suit the current device and resolution, and opens the editor to
 * add, view or change one. ReadList fills the grid at load, after a save and after a deletion.
 * Adding and editing follow the same path: set the mode flags, select the unit, show the modal
 * editor, release it, then let the unit broadcast. gOpenLibrary points to the latest list window,
 * so the static methods can reach it from outside. The permission read at load decides whether the
 * window allows changes.
 */
#include "configuration/frmconfig.h"

#include "configuration/config_globals.h"
#include "configuration/config_values.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "users/list_grid.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {
const QString kGridKey = QStringLiteral("ConfigGrid");
const QString kPositionKey = QStringLiteral("ConfigListPosition");
frmConfig* gOpenLibrary = nullptr;

// Guards each read of a current row; a recordset that is closed, empty or off either end has none.
bool HasRow(dao::Recordset& rs) {
    return rs.IsOpen() && !rs.Eof() && !rs.Bof();
}
} // namespace

QString frmConfig::CurrentLibraryName() {
    try {
        if (gOpenLibrary && HasRow(gOpenLibrary->dbConfig.Recordset()))
            return gOpenLibrary->dbConfig.Recordset()["Name"].toString();
    } catch (const std::exception&) {
    }
    return QString();
}

// The list is read again first, because the rows it holds date from before the save. Without a
// loaded list window nothing happens.
void frmConfig::ShowSaved(const QString& name) {
    if (!gOpenLibrary || !gOpenLibrary->Loaded()) return;
    frmConfig& list = *gOpenLibrary;
    list.ReadList();
    // The saved configuration's Encoder row, when it fits this list.
    dao::Recordset& rs = list.dbConfig.Recordset();
    // The list holds only rows of device 0 in the current family, so a configuration saved for
    // another family is not found and the selection stays empty.
    rs.FindFirst("[Name] = ?", {name});
    list.dbConfig.Sync();
    list.tdgConfig.SelBookmarksClear();
    if (!rs.NoMatch() && HasRow(rs)) list.tdgConfig.SelBookmarksAdd(rs.GetBookmark());
}

frmConfig::frmConfig() : Form(kName, controls::FormKind::Dialog) {
    SetWidth(4500);
    SetHeight(4410);
    SetKeyPreview(true);
    SetUpListWindow(*this, panIcons, Toolbar1, btnEdit, dbConfig, tdgConfig, {{"Configuration Name", "Name"}},
                    {[this] { AddRecord(); }, [this] { DeleteRecord(); }, [this] { EditRecord(); }});
    // The key is cleared before the permission is tested, so "+" and "-" are swallowed even for a
    // user who may not change the library.
    KeyPress = [this](int16_t& key) {
        // "+" and "-" add and delete, for a user who may change the library.
        if (key != '+' && key != '-') return;
        const bool add = key == '+';
        key = 0;
        if (!mayEdit_) return;
        if (add)
            AddRecord();
        else
            DeleteRecord();
    };
    Load = [this] { FormLoad(); };
    Unload = [this](bool&) { FormUnload(); };
    gOpenLibrary = this;
}

// Clears the pointer only if it is still this window's, so a newer list window keeps its own.
frmConfig::~frmConfig() {
    if (gOpenLibrary == this) gOpenLibrary = nullptr;
}

// The family's condition is part of the query text, while its values travel as parameters and must
// match the condition's placeholders in order. Called again whenever the stored rows have changed.
void frmConfig::ReadList() {
    const FamilyCondition family = VideoModeFamilyCondition(gaHardwareID[giCurrentDevice], gbHDResolution);
    dbConfig.SetRecordset(gdbUser.OpenRecordset("SELECT * FROM Configurations WHERE [Device] = 0 AND " +
                                                    family.condition + " ORDER BY [Name]",
                                                dao::dbOpenDynaset, 0, family.params));
}

void frmConfig::FormLoad() {
    LogInfo(kName, "Form_Load", QString());
    ShowHourglass();
    // Restores the pointer on every way out, including an exception from ReadList.
    const auto normal = qScopeGuard(RestoreNormalPointer);
    // Must be set before the user can act: the keys, EditRecord and DeleteRecord all rely on it.
    mayEdit_ = (glPermission & giPERM_SYSTEM_CONFIGS) != 0;
    SetCaption(FamilyCaption(gaHardwareID[giCurrentDevice], gbHDResolution));
    ReadList();
    // The names fill the grid's width, or more for a longer name (a saved layout still wins).
    FitColumnToText(tdgConfig, 0, Width() - kRecordSelectorAndScrollBar);
    CenterForm(*this);
    RestoreListLayout(*this, tdgConfig, kGridKey, kPositionKey);
    // Without the permission the list stays usable for viewing: the toolbar goes, but the button
    // still leads to EditRecord.
    if (!mayEdit_) {
        Toolbar1.SetVisible(false);
        btnEdit.SetCaption("View");
        SetCaption(Caption() + " (Read Only)");
    }
}

void frmConfig::FormUnload() {
    LogInfo(kName, "Form_UnLoad", QString());
    // A layout that cannot be saved must not keep the window from closing.
    try {
        SaveListLayout(*this, tdgConfig, kGridKey, kPositionKey);
    } catch (const std::exception&) {
    }
}

void frmConfig::ShowEditor() {
    ConfigDetail().Show(controls::vbModal, &frmMDI());
}

void frmConfig::AddRecord() {
    LogInfo(kName, "AddRecord", QString());
    ShowHourglass();
    try {
        // Both flags are set before the editor is shown, so it opens for a new library
        // configuration.
        gbAddConfig = true;
        gbProjectConfig = false;
        SendSelect();
        ShowEditor();
        // A Tag of "1" marks a saved configuration. Tag and name are read here because the editor
        // is released further down.
        if (ConfigDetail().Tag() == QLatin1String("1")) ShowSaved(ConfigDetail().msLoadedConfigName);
    } catch (const std::exception& e) {
        ReportError("Error adding Configuration.", QString(), QString(), QString(), e);
    }
    // Also after an error: the editor goes and the unit broadcasts again.
    ReleaseConfigDetail();
    SendBroadcasting();
    RestoreNormalPointer();
    TrySetFocus(tdgConfig);
}

void frmConfig::EditRecord() {
    LogInfo(kName, "EditRecord", QString());
    try {
        if (!HasRow(dbConfig.Recordset())) return;
        const QString name = dbConfig.Recordset()["Name"].toString();
        // A user who may edit is offered a copy instead of the default itself, and accepting goes
        // through AddRecord, which does its own selecting and releasing. A user without the
        // permission skips the question and goes on to the editor.
        if (mayEdit_ && IsSystemDefaultName(name)) {
            if (MsgDialog(
                    "System Default configurations cannot be edited.\nWould you like to create a new copy of this "
                    "configuration?",
                    324, "Warning") == 6)
                AddRecord();
            return;
        }
    } catch (const std::exception&) {
        return;
    }
    ShowHourglass();
    // Each step runs on its own, so an editor that fails to open is still released and the unit is
    // still told to broadcast. Errors here are not reported, unlike in AddRecord.
    auto quietly = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception&) {
        }
    };
    gbAddConfig = false;
    gbProjectConfig = false;
    quietly([] { SendSelect(); });
    quietly([this] { ShowEditor(); });
    quietly([] { ReleaseConfigDetail(); });
    quietly([] { SenseCharOnOff(); });
    quietly([] { SendBroadcasting(); });
    RestoreNormalPointer();
}

void frmConfig::DeleteRecord() {
    LogInfo(kName, "DeleteRecord", QString());
    // Tested here as well as in KeyPress, because the list's own delete action calls this method
    // directly.
    if (!mayEdit_) return;
    try {
        auto& rs = dbConfig.Recordset();
        if (!HasRow(rs)) return;
        const QString name = rs["Name"].toString();
        if (IsSystemDefaultName(name)) {
            MsgDialog("System Default configurations cannot be deleted.", 64, "Warning");
            return;
        }
        if (MsgDialog("Delete Configuration:  " + Trim(name) + " ?", 289, "Confirmation") == 1) {
            // The character windows and the configuration go in one transaction, so a failure
            // leaves neither half deleted. After the rollback the error is thrown on to the outer
            // handler, which reports it.
            gwsMain.BeginTrans();
            try {
                gdbUser.Execute("DELETE * FROM [Character Windows] WHERE [Config Name] = ?", {name},
                                dao::dbFailOnError);
                // No device is named in the condition, so the configuration's rows for all devices
                // go, not just the one listed.
                gdbUser.Execute("DELETE * FROM [Configurations] WHERE [Name] = ?", {name}, dao::dbFailOnError);
                gwsMain.CommitTrans();
            } catch (...) {
                gwsMain.Rollback();
                throw;
            }
            ReadList();
            auto& list = dbConfig.Recordset();
            // With two or more rows left, the second becomes the current one: after deleting one
            // of four, the second of the remaining three. With one row or none the position is
            // left as ReadList set it.
            if (list.RecordCount() > 1) {
                list.MoveFirst();
                list.MoveNext();
                dbConfig.Sync();
            }
        }
    } catch (const std::exception& e) {
        ReportError("Error deleting Configuration.", QString(), QString(), QString(), e);
    }
    TrySetFocus(tdgConfig);
}

void ShowConfigurationLibrary() {
    frmConfig library;
    library.Show(controls::vbModal, &frmMDI());
    // A window still loaded when the modal Show returns is unloaded while the local object exists;
    // its destructor then clears gOpenLibrary.
    if (library.Loaded()) library.UnloadForm();
}

} // namespace strovel

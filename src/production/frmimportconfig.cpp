/*
 * Shows the stored import templates from the "Daily Roll Import" table in a grid fed by a hidden
 * data control. Loading opens the recordset first and then restores the saved layout, which
 * unloading stores again under the same two keys. The Erase button and the minus key share one
 * confirmed delete, which works on the recordset's current row. A double-click reads the current
 * row into a template, hands it to the import window and hides the list.
 */
#include "production/frmimportconfig.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "production/frmimport.h"
#include "production/import_templates.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/window_helpers.h"

#include <QScopeGuard>
#include <array>

namespace strovel {

namespace {
const QString kGridKey = QStringLiteral("TemplateGrid");
const QString kPositionKey = QStringLiteral("TemplatePosition");
// The grid's columns, each bound to its field by name, in this order.
const std::array<const char*, 17> kColumns{"Name",           "Event Number",      "Header",       "Daily Roll",
                                           "Lab Roll",       "Camera Roll",       "Sound Roll",   "Slate",
                                           "Scene",          "Take",              "SceneTake Join", "Scene Description",
                                           "Comment",        "Production Date",   "Date Format",  "Capture In Ink",
                                           "Capture Out Ink"};
} // namespace

// Keeps only a reference to the import window, so that window has to outlive the list; frmImport
// holds the list in templateList_.
frmImportConfig::frmImportConfig(frmImport& importWindow)
    : Form(QStringLiteral("frmImportConfig"), controls::FormKind::Dialog), import_(importWindow) {
    SetCaption(QStringLiteral("Import Templates"));
    // The form must see keys ahead of the focused grid, or "-" would not reach Form_KeyPress.
    SetKeyPreview(true);
    Move(0, 0, 7650, 3345);
    panIcons.SetHeight(kListPanelHeight);
    Toolbar1.Move(0, 0, 1200, kListPanelHeight);
    Toolbar1.AddButton(QStringLiteral("Erase")).SetToolTipText(QStringLiteral("Erase"));
    Toolbar1.Buttons(1).SetImage(QStringLiteral("edit-delete"));
    dbTemplates.SetVisible(false);
    tdgImportConfigs.SetDataSource(&dbTemplates);
    for (const char* column : kColumns)
        tdgImportConfigs.AddColumn(QLatin1String(column), QLatin1String(column));
    FitColumnsToCaptions(tdgImportConfigs);
    tdgImportConfigs.SetAllowUpdate(false);
    ApplyColumnSizingRule(tdgImportConfigs);

    Toolbar1.ButtonClick = [this](controls::ToolbarButton&) { DeleteTemplate(); };
    tdgImportConfigs.DblClick = [this] { tdgImportConfigs_DblClick(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
    // The strip across the top, the grid filling the rest.
    Resize = [this] {
        const int top = panIcons.Height();
        panIcons.Move(0, 0, std::max(Width(), 0), top);
        // The grid starts where the strip ends. A window lower than the strip gives it height 0
        // instead of a negative one.
        tdgImportConfigs.Move(0, top, std::max(Width(), 0), std::max(Height() - top, 0));
    };
    Load = [this] { Form_Load(); };
    // A failure to store the layout is skipped, so it cannot hold up the closing of the window.
    Unload = [this](bool&) { SkipOnError([this] { SaveListLayout(*this, tdgImportConfigs, kGridKey, kPositionKey); }); };
}

void frmImportConfig::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    SkipOnError([this] {
        dbTemplates.SetRecordset(gdbUser.OpenRecordset(QStringLiteral("Daily Roll Import"), dao::dbOpenDynaset));
    });
    // Centring goes first, so that a stored position restored by the next step has the last word.
    SkipOnError([this] { CenterForm(*this); });
    SkipOnError([this] { RestoreListLayout(*this, tdgImportConfigs, kGridKey, kPositionKey); });
}

void frmImportConfig::Form_KeyPress(int16_t& keyAscii) {
    if (keyAscii == '-') {
        keyAscii = 0;
        DeleteTemplate();
    } else if (keyAscii == '+') {
        // The key is swallowed without any action, as no template is added from this list.
        keyAscii = 0;
    }
}

void frmImportConfig::DeleteTemplate() {
    dao::Recordset& rs = dbTemplates.Recordset();
    try {
        const QString name = NzString(rs[QStringLiteral("Name")]).trimmed();
        // Cancel is the default button, so Enter alone does not delete.
        if (MsgDialog(QStringLiteral("Delete Template:  ") + name + QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) == vbOK) {
            DeleteAndMove(rs);
            dbTemplates.Sync();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting template."), QString(), QStringLiteral("frmImportConfig"),
                    QStringLiteral("DeleteTemplate"), e);
    }
    TrySetFocus(tdgImportConfigs);
}

void frmImportConfig::tdgImportConfigs_DblClick() {
    SkipOnError([this] {
        dao::Recordset& rs = dbTemplates.Recordset();
        if (!HasCurrentRow(rs)) return;
        // Hiding comes last: if reading or applying the row throws, the list stays open.
        import_.ApplyTemplate(ReadImportTemplate(rs));
        Hide();
    });
}

} // namespace strovel

#include "production/import_templates.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "production/frmimport.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kTable = QStringLiteral("Daily Roll Import");
const QString kName = QStringLiteral("Name");
const QString kHeader = QStringLiteral("Header");
const QString kJoin = QStringLiteral("SceneTake Join");
const QString kDateFormat = QStringLiteral("Date Format");

dao::Recordset OpenTemplates() {
    return gdbUser.OpenRecordset(kTable, dao::dbOpenTable);
}

bool Empty(const dao::Recordset& rs) {
    return rs.Eof() && rs.Bof();
}

// Seeks a name through the index "Name" (letter case aside); true when a row was found.
bool SeekName(dao::Recordset& rs, const QString& name) {
    rs.SetIndex(kName);
    rs.Seek(QStringLiteral("="), {name});
    return !rs.NoMatch();
}

// Selects a stored entry index; an empty value, or one beyond the list, leaves the list as it was.
void SelectStored(controls::ComboBox& list, const QVariant& value) {
    if (value.isNull()) return;
    const int index = value.toInt();
    if (index < 0 || index >= list.ListCount()) return;
    list.SetListIndex(index);
}

} // namespace

const std::array<const char*, 12> kTemplateListFields{"Daily Roll",      "Lab Roll", "Camera Roll",       "Sound Roll",
                                                       "Production Date", "Scene",    "Take",              "Slate",
                                                       "Scene Description", "Comment", "Capture In Ink", "Capture Out Ink"};

ImportTemplate ReadImportTemplate(const dao::Recordset& rs) {
    ImportTemplate t;
    t.name = rs[kName].toString();
    t.header = rs[kHeader];
    for (size_t i = 0; i < kTemplateListFields.size(); ++i)
        t.lists[i] = rs[QLatin1String(kTemplateListFields[i])];
    t.join = rs[kJoin];
    t.dateFormat = rs[kDateFormat];
    return t;
}

bool ImportTemplatesExist() {
    dao::Recordset rs = OpenTemplates();
    const bool exist = !Empty(rs);
    rs.Close();
    return exist;
}

void frmImport::EnableLoad() {
    bool exist = false;
    SkipOnError([&exist] { exist = ImportTemplatesExist(); });
    mnuTemplatesLoad.SetEnabled(exist);
    mnuTemplatesDelete.SetEnabled(exist);
}

void frmImport::SaveTemplate(const QString& name) {
    dao::Recordset rs;
    try {
        rs = OpenTemplates();
        const bool found = !Empty(rs) && SeekName(rs, name);
        if (found && MsgDialog(QStringLiteral("A template with this name exists, do you want to overwrite it?"),
                               vbOKCancel) != vbOK) {
            rs.Close();
            return;
        }
        if (found)
            rs.Edit();
        else
            rs.AddNew();
        // The name as typed: an existing row takes the letter case just typed.
        rs.SetField(kName, name);
        rs.SetField(kHeader, optYes.Value());
        for (size_t i = 0; i < kTemplateListFields.size(); ++i)
            rs.SetField(QLatin1String(kTemplateListFields[i]), Combo1(int(i) + 1).ListIndex());
        rs.SetField(kJoin, cmbSceneTakeJoin.ListIndex());
        rs.SetField(kDateFormat, cmbDateFormat.ListIndex());
        rs.Update();
        rs.Close();
    } catch (const std::exception& e) {
        SkipOnError([&rs] {
            if (rs.IsOpen() && rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
        });
        SkipOnError([&rs] { rs.Close(); });
        ReportError(QStringLiteral("Unexpected error saving template."), QString(), QStringLiteral("frmImport"),
                    QStringLiteral("SaveTemplate"), e);
    }
}

void frmImport::LoadTemplate(const QString& name) {
    SkipOnError([&] {
        dao::Recordset rs = OpenTemplates();
        const auto close = qScopeGuard([&rs] { SkipOnError([&rs] { rs.Close(); }); });
        if (Empty(rs)) {
            MsgDialog(QStringLiteral("There are not templates to load."));
            return;
        }
        if (!SeekName(rs, name)) {
            MsgDialog(QStringLiteral("Template not found"));
            return;
        }
        ApplyTemplate(ReadImportTemplate(rs));
    });
}

void frmImport::ApplyTemplate(const ImportTemplate& t) {
    // A stored False means no header; True and an empty value both mean a header line.
    const bool header = t.header.isNull() || t.header.toBool();
    SkipOnError([&] {
        optYes.SetValue(header);
        optNo.SetValue(!header);
    });
    // Each selection raises the lists' click handling, so Production Date, Scene and Take enable the
    // date and join lists before those are set.
    for (size_t i = 0; i < t.lists.size(); ++i)
        SkipOnError([&] { SelectStored(Combo1(int(i) + 1), t.lists[i]); });
    SkipOnError([&] { SelectStored(cmbSceneTakeJoin, t.join); });
    SkipOnError([&] { SelectStored(cmbDateFormat, t.dateFormat); });
}

} // namespace strovel

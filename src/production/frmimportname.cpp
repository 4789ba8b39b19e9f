/*
 * Asks for the name of an import template, in a load mode or a save mode that differ only in
 * caption and prompt. Loading the form clears its tag and fills the list from the template table;
 * OK puts the combo box's text in the tag and Cancel empties it. Both buttons only hide the form,
 * so AskImportTemplateName can still read the tag before it unloads the dialog.
 */
#include "production/frmimportname.h"

#include "database/dbfiles.h"
#include "foundation/formposition.h"
#include "foundation/textutil.h"
#include "production/daily_settings.h"
#include "shell/main_window_controls.h"

#include <QScopeGuard>

namespace strovel {

frmImportName::frmImportName(const QString& modeText)
    : Form(QStringLiteral("frmImportName"), controls::FormKind::Dialog), loadMode_(modeText == QLatin1String("Load")) {
    Label1.SetWordWrap(true);
    // This style accepts typed text as well as a list choice, which lets a new name be entered for
    // saving.
    cmbSaveName.SetStyle(controls::vbComboDropdown);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    // The result is the form's tag: empty unless OK took the combo box's text.
    btnOK.Click = [this] {
        SetTag(cmbSaveName.Text());
        Hide();
    };
    btnCancel.Click = [this] {
        SetTag(QString());
        Hide();
    };
    Load = [this] {
        // Cleared up front, so closing the window without either button also yields an empty
        // result.
        SetTag(QString());
        SetSaveNameCombo();
        if (loadMode_) {
            SetCaption(QStringLiteral("Load Import Template"));
            Label1.SetCaption(QStringLiteral("Choose an import template from the dropdown list and press Okay to load "
                                             "the template\r\n\r\nTemplate Name:"));
        } else {
            SetCaption(QStringLiteral("Save Import Template"));
            Label1.SetCaption(QStringLiteral(
                "The Template name is a required field.  Please enter a name for your Import Template below and "
                "click on 'OK' to continue.  If you want to overwrite an existing template, select the saved "
                "configuration from the 'Drop-Down' list provided and then select 'OK'."));
        }
        SkipOnError([this] { CenterForm(*this); });
    };
}

void frmImportName::SetSaveNameCombo() {
    cmbSaveName.Clear();
    cmbSaveName.SetText(QString());
    SkipOnError([this] {
        dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Daily Roll Import"), dao::dbOpenTable);
        const auto close = qScopeGuard([&rs] { SkipOnError([&rs] { rs.Close(); }); });
        // An index can be set only on a table-type recordset, hence dbOpenTable above.
        rs.SetIndex(QStringLiteral("Name"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            cmbSaveName.AddItem(NzString(rs[QStringLiteral("Name")]));
    });
    // Preselects the first stored name, so OK pressed at once returns it. With an empty list a
    // failure here is skipped on its own and the focus is still set.
    SkipOnError([this] { cmbSaveName.SetListIndex(0); });
    SkipOnError([this] { cmbSaveName.SetFocus(); });
}

QString AskImportTemplateName(const QString& modeText) {
    frmImportName dialog(modeText);
    const auto release = qScopeGuard([&dialog] { SkipOnError([&dialog] { dialog.UnloadForm(); }); });
    dialog.Show(controls::vbModal, &frmMDI());
    return dialog.Tag();
}

} // namespace strovel

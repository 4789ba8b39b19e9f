/*
 * Edits copies of an event's ten colour-decision texts in a modal dialog. Form_Load takes them
 * from the editor's labels, each change is checked as it is typed, and only OK copies them back,
 * so Cancel leaves the labels alone. The dialog holds the editor by reference, so the editor must
 * outlive it. Nothing is sent to the unit or stored in the database from here.
 */
#include "production/frmcdledit.h"

#include "events/frmeventdetail.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/skip_on_error.h"
#include "production/cdl_layout.h"
#include "production/cdl_reader.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmCDLEdit");


} // namespace

controls::Control* frmCDLEdit::FrameOf(int index) {
    if (index <= 3) return &fraSlope;
    if (index <= 6) return &fraOffset;
    if (index <= 9) return &fraPower;
    return &fraSaturation;
}

frmCDLEdit::frmCDLEdit(frmEventDetail& editor)
    : Form(QStringLiteral("frmCDLEdit"), controls::FormKind::Dialog), editor_(editor) {
    SetCaption(QStringLiteral("Edit ASC Colour Decisions"));
    static const char* const tags[] = {"",          "Slope (R)", "Slope (G)", "Slope (B)", "Offset (R)", "Offset (G)",
                                       "Offset (B)", "Power (R)", "Power (G)", "Power (B)", "Saturation"};
    // The layout returns where the frames end, and both the buttons and the window's height are
    // measured from there, so they follow if the frames grow.
    const int top = LayOutCDLFrames({&fraSlope, &fraOffset, &fraPower, &fraSaturation}, lblColour, txtField, 120, 120, 660);
    for (int i = 1; i <= 10; ++i)
        txtField(i).SetTag(QLatin1String(tags[i]));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnOK.Move(2760, top + 120, 1080, 375);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    btnCancel.Move(3924, top + 120, 1080, 375);
    Move(0, 0, 5340, top + 1080);

    txtField.On(&controls::TextBox::Change, [this](int index) { FieldChange(index); });
    txtField.On(&controls::TextBox::GotFocus, [this](int index) { SelectAllText(txtField(index)); });
    txtField.On(&controls::TextBox::KeyPress, [this](int index, int16_t& key) { FieldKeyPress(index, key); });
    // Fields count from 1 and labels from 0, so field 10 goes to labels[9].
    btnOK.Click = [this] {
        const auto labels = editor_.CDLLabels();
        for (int i = 1; i <= 10; ++i)
            labels[size_t(i - 1)]->SetCaption(txtField(i).Text());
        LogInfo(kModule, QStringLiteral("btnOK"), QStringLiteral("Unloading"));
        UnloadForm();
    };
    btnCancel.Click = [this] {
        LogInfo(kModule, QStringLiteral("btnCancel"), QStringLiteral("Unloading"));
        UnloadForm();
    };
    Load = [this] { Form_Load(); };
}

void frmCDLEdit::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    // An editor at left 1000 and 9000 wide puts this 5340 wide dialog at 1000 + 3660 / 2 = 2830.
    // If centring fails, the texts below are still loaded.
    SkipOnError([this] {
        // Centred on the event editor.
        Move(editor_.Left() + (editor_.Width() - Width()) / 2, editor_.Top() + (editor_.Height() - Height()) / 2,
             Width(), Height());
    });
    const auto labels = editor_.CDLLabels();
    for (int i = 1; i <= 10; ++i)
        SkipOnError([&] { txtField(i).SetText(labels[size_t(i - 1)]->Caption()); });
}

// A faulty text is reported but stays in the box, selected, so that the next key replaces it.
void frmCDLEdit::FieldChange(int index) {
    try {
        CheckedCDLValue(txtField(index).Text(), CDLNegatives(index));
    } catch (const std::exception& e) {
        ReportError(CDLFieldFaultMessage(e, QString()), QString(), QString(), QString(), e);
        SelectAllText(txtField(index));
    }
}

// Enter is swallowed and only selects the text again. A key that CDLKeyTaken refuses is set to 0
// so that it does not reach the box.
void frmCDLEdit::FieldKeyPress(int index, int16_t& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        SelectAllText(txtField(index));
    } else if (!CDLKeyTaken(keyAscii, CDLNegatives(index))) {
        keyAscii = 0;
    }
}

void ShowCDLEdit(frmEventDetail& editor) {
    frmCDLEdit dialog(editor);
    // Declared after the dialog, the guard runs before the dialog is destroyed and unloads it if
    // Show was left by an exception. SkipOnError keeps a second exception from escaping the guard,
    // which would end the program.
    const auto release = qScopeGuard([&dialog] {
        if (dialog.Loaded()) SkipOnError([&dialog] { dialog.UnloadForm(); });
    });
    dialog.Show(controls::vbModal, &editor);
}

} // namespace strovel

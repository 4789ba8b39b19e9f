#include "foundation/frmsplash.h"

#include "foundation/aboutinfo.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"

namespace strovel {

frmSplash::frmSplash() : Form(QStringLiteral("frmSplash"), controls::FormKind::Dialog) {
    SetCaption(gsPRODUCT_TITLE);
    Move(0, 0, 6000, 3600);
    // The picture stand-in: the product title across the window, under the version and the button.
    Image1.SetCaption(gsPRODUCT_TITLE);
    Image1.SetAlignment(2);
    lblVersion.Move(300, 2700, 3000, 300);
    btnOK.Move(4500, 2700, 1200, 420);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnOK.SetVisible(false);

    Load = [this] { Form_Load(); };
    btnOK.Click = [this] { UnloadForm(); };
}

void frmSplash::Form_Load() {
    ShowHourglass();
    Image1.Move(0, 0, Width(), Height());
    // The program INI is known once start-up has gone past the splash: later showings can be closed.
    btnOK.SetVisible(!gsIniFile.isEmpty());
    lblVersion.SetCaption(QStringLiteral("Version ") + ProgramVersionText());
    CenterForm(*this);
    RestoreNormalPointer();
}

} // namespace strovel

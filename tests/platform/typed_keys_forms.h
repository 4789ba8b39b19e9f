#pragma once

// The windows of the typing tests. The window below has a comment box and a code label; F4 runs a command that
// lets events run (as one that asks the unit first) and then shows the code window, F5 one that lets events run
// and opens nothing, and a click on the label shows the code window, whose Load lets events run. The code window's
// Activate puts the focus in its code box; Enter (OK) logs the code and closes it, Esc (Cancel) closes it.

#include "platform/controls/controls.h"
#include "platform/prompts.h"

#include <QStringList>
#include <functional>

namespace strovel::test {

class frmBelow : public controls::Form {
public:
    controls::TextBox txtComment{*this, "txtComment"};
    controls::Label lblCodes{*this, "lblCodes"};
    controls::Menu mnuTools{*this, "mnuTools", "&Tools"};
    controls::Menu mnuToolsCodes{*this, "mnuToolsCodes", "&Codes", &mnuTools};
    controls::Menu mnuToolsCheck{*this, "mnuToolsCheck", "C&heck", &mnuTools};
    std::function<void()> letEventsRun = [] {};
    std::function<void()> showCodes = [] {};

    frmBelow() : Form("frmBelow") {
        txtComment.Move(120, 120, 3000, 315);
        lblCodes.Move(120, 600, 1500, 315);
        lblCodes.SetCaption("00:00:00:00");
        Move(0, 0, 4800, 2400);
        mnuToolsCodes.SetShortcut("F4");
        mnuToolsCheck.SetShortcut("F5");
        mnuToolsCodes.Click = [this] {
            letEventsRun();
            showCodes();
        };
        mnuToolsCheck.Click = [this] { letEventsRun(); };
        lblCodes.Click = [this] { showCodes(); };
    }
};

class frmCodes : public controls::Form {
public:
    controls::TextBox txtCode{*this, "txtCode"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    std::function<void()> letEventsRun = [] {};
    // Run as OK is pressed, before and after the window closes.
    std::function<void()> onOK = [] {};
    std::function<void()> afterOK = [] {};
    QStringList log;

    frmCodes() : Form("frmCodes", controls::FormKind::Dialog) {
        SetCaption("Codes");
        txtCode.Move(120, 120, 2400, 315);
        btnOK.Move(120, 600, 900, 375);
        btnOK.SetCaption("OK");
        btnOK.SetDefault(true);
        btnCancel.Move(1140, 600, 900, 375);
        btnCancel.SetCaption("Cancel");
        btnCancel.SetCancel(true);
        Move(0, 0, 3000, 1500);
        Load = [this] { letEventsRun(); };
        Activate = [this] { txtCode.SetFocus(); };
        btnOK.Click = [this] {
            log.push_back("OK " + txtCode.Text());
            onOK();
            Hide();
            afterOK();
        };
        btnCancel.Click = [this] { Hide(); };
    }
};

// A window whose Activate asks for a file when it has none yet, as the report window asks for its definition.
class frmPicks : public controls::Form {
public:
    controls::TextBox txtFile{*this, "txtFile"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    QString folder;
    QString chosen;

    frmPicks() : Form("frmPicks", controls::FormKind::Dialog) {
        SetCaption("Picks");
        txtFile.Move(120, 120, 2400, 315);
        btnCancel.Move(120, 600, 900, 375);
        btnCancel.SetCaption("Cancel");
        btnCancel.SetCancel(true);
        Move(0, 0, 3000, 1500);
        Activate = [this] {
            if (!txtFile.Text().isEmpty()) return;
            FileDialogRequest request;
            request.title = "Select File";
            request.filter = "Definitions (*.rpt)|*.rpt|";
            request.initialDir = folder;
            request.flags = cdlOFNFileMustExist;
            chosen = Prompts().fileDialog(request);
            txtFile.SetText(chosen);
        };
        btnCancel.Click = [this] { Hide(); };
    }
};

} // namespace strovel::test

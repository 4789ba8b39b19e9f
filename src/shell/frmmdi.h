#pragma once

// The main window's behaviour on its controls (frmMDI()): load, status-bar layout, closing and the
// shut-down that ends the program, the menus and the toolbar.

#include <QString>

namespace strovel {

class MainWindowControls;

// Sets the main window's handlers (once; further calls do nothing).
void InstallMainWindowHandlers();
// Sets the commands of the main window's menu items (InstallMainWindowHandlers sets them with the rest).
void InstallMainWindowMenus();

// The main window's events.
void MDIForm_Load();
void MDIForm_Resize();
void MDIForm_QueryUnload();
void MDIForm_Unload();

// Places the status bar's frame and its text panel for the window's width (twips).
void LayoutStatusBar(MainWindowControls& w, int windowWidth);

// Window-opening operations of the main window.
void ShowReportWindow(bool reportMode);
void ShowEncoderStatusWindow();
void ShowKeyKodeStatusWindow();
void ShowClientList();
void ShowConfigurationList();
// Help > Help Topics: the program's help file, or an information message under the given title when
// there is none.
void HelpContents(const QString& title);

// The toolbar's dispatch: the action of the button's tool tip (the first equal text), nothing for
// any other text.
void Toolbar1_ButtonClick(int index);

// Arranges the child windows: 0 cascade, 1 tile horizontally, 2 tile vertically. Set by the view.
void ArrangeChildWindows(int arrangement);

} // namespace strovel

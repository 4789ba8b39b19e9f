#pragma once

namespace strovel {

// The program's windows on screen: installs the Qt window host (the main window gets its device
// buttons in the toolbar and its Window menu lists the child windows) and takes SIGTERM, the end of
// the desktop session, into the main window's closing.
void InstallScreenHost();
// The main window's width on screen in twips (also while maximised, where its model keeps its normal
// size); 0 before it is shown.
int MainWindowWidthOnScreen();

} // namespace strovel

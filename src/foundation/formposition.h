#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace strovel {

namespace controls {
class Form;
}

// A window's place in twips as the user INI keeps it ("top,left,height,width").
struct FormPosition {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// Section "Desktop" of the user INI keeps the windows' positions and grid layouts.
inline const QString gsDESKTOP_SECTION = QStringLiteral("Desktop");

// The [Desktop] keys of each window: its grid's key base and its position key ("" for none).
struct DesktopKeys {
    const char* window;
    const char* gridKeyBase;
    const char* positionKey;
};
inline constexpr DesktopKeys gaDesktopKeys[] = {
    {"frmMDI", "", "MainWindowPosition"},
    {"frmEvents", "EventLogGrid", "EventLogPosition"},
    {"frmVTRoll", "VTRollGrid", "VTRollPosition"},
    {"frmProduction", "DailyGrid", "DailyPosition"},
    {"frmProdSingle", "", "ProductionPosition"},
    {"frmCDL", "", "CDLPosition"},
    {"frmStatus", "", "EncoderStatusPosition"},
    {"frmStsWinCtrl", "", "StatusWindowControlPosition"},
    {"frmKKStatus", "", "KeyKodeStatusPosition"},
    {"frmSecurity", "SecurityGrid", "SecurityPosition"},
    {"frmClient", "ClientGrid", "ClientPosition"},
    {"frmTelecine", "TelecineGrid", "TelecinePosition"},
    {"frmConfig", "ConfigGrid", "ConfigListPosition"},
    {"frmImportConfig", "TemplateGrid", "TemplatePosition"},
    {"frmParam", "", "ParameterPosition"},
    // The two head-offset windows share one grid layout (both grids have four columns).
    {"frmHeadOffset", "HeadOffsetGrid", ""},
    {"frmTCHeadOffset", "HeadOffsetGrid", ""},
};

// The window's position key and grid key base from the table ("" when it has none).
QString DesktopPositionKey(const QString& window);
QString DesktopGridKeyBase(const QString& window);

// The stored text of a position.
QString FormPositionText(const FormPosition& place);

// Reads a stored position: the numbers in order (each read as a leading number), top and left
// at least 0, height at least 405 and width at least 1500. Missing numbers stay unset; an empty
// text gives nothing. The result is then kept on the screen (see KeepOnScreen).
struct RestoredPosition {
    std::optional<int> top, left, height, width;
};
std::optional<RestoredPosition> ParseFormPosition(const QString& text);

// Moves a restored window back onto the screen (twips) when its stored place lies wholly off
// it, as after a change to a smaller display; a place that is partly visible stays.
FormPosition KeepOnScreen(FormPosition place, const QRect& screenTwips);

// The place that centres a window of the given size over the main window, or over the screen
// when the main window is not open.
QPoint CenteredTopLeft(int width, int height, const std::optional<QRect>& mainWindowTwips, const QRect& screenTwips);

// The top left that keeps a window inside the screen and, where the screen leaves room, off another
// window (all in twips): of the window's own place kept on the screen and the places left of, right
// of, above and below the other window, the one that covers least of it, the nearest first.
QPoint PlaceClearOf(const QRect& window, const QRect& other, const QRect& screen);

// The screen's available area in twips.
QRect ScreenTwips();

// The main window while it is loaded (its window-open flag set), else nullptr: the main window
// sets itself on load and clears itself on unload. Dialogs centre on it and take it as owner.
controls::Form* MainWindowForm();
void SetMainWindowForm(controls::Form* form);

// Writes the window's place (top, left, height, width) when it is in its normal state;
// a minimised or maximised window leaves the stored value as it was. Errors are ignored.
void SaveFormPosition(const controls::Form& form, const QString& iniPath, const QString& section, const QString& key);

// Places the window from its stored value (nothing when empty): top and left at least 0, height
// at least 405, width at least 1500, set in that order, as far as the value can be read; a place
// wholly off the screen is brought back onto it. Errors are ignored.
void RestoreFormPosition(controls::Form& form, const QString& iniPath, const QString& section, const QString& key);

// Centres the window over the main window, or over the screen when the main window is not open.
void CenterForm(controls::Form& form);
// Centres the window over another window, its owner (an editor over its list).
void CenterOverForm(controls::Form& form, const controls::Form& owner);

// Logs the window's place as a D line (level 15 and above).
void LogFormPosition(const controls::Form& form);

} // namespace strovel

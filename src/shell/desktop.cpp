/*
 * Saves the layout of the windows to the [Desktop] section of the user INI, where MDIForm_Load
 * reads the main window's part back under the same key names. SaveDesktop asks the controls and
 * the loaded forms for their present state, so it has to run before the child windows are closed.
 * Writes are wrapped one by one, and a failure costs just that entry. The project's windows are
 * saved only while a project is open, so without one their keys keep the values of an earlier
 * save.
 */
#include "shell/desktop.h"
#include "foundation/skip_on_error.h"

#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/controls/form.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace controls;

namespace {

// Lets a failure through: the callers wrap it in SkipOnError.
void Write(const QString& key, const QString& value) {
    WriteIni(gsDESKTOP_SECTION, key, value, gsUserIniFile);
}

// MDIForm_Load tests for the word "YES", so "True" or "1" would be read back as no.
QString YesNo(bool yes) {
    return yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Gives the first loaded form of that name, or null when none is loaded.
Form* OpenWindow(const char* name) {
    for (Form* form : LoadedForms())
        if (form->Name() == QLatin1String(name)) return form;
    return nullptr;
}

// The window's open flag and place: "YES" and its position when open, else "NO".
Form* SaveWindow(int slot, const char* name, const char* autoOpenKey, const char* positionKey) {
    // Both the open flag and a loaded form are needed. A flagged slot whose form is not found is
    // saved as "NO", and its old position key stays as it was.
    Form* form = gaFormOpen[slot] ? OpenWindow(name) : nullptr;
    SkipOnError([&] { Write(QLatin1String(autoOpenKey), YesNo(form != nullptr)); });
    if (form)
        SkipOnError([&] { SaveFormPosition(*form, gsUserIniFile, gsDESKTOP_SECTION, QLatin1String(positionKey)); });
    return form;
}

// Null for a null form and for a form that does not implement DesktopWindow, so callers test the
// result once.
DesktopWindow* Extras(Form* form) {
    return dynamic_cast<DesktopWindow*>(form);
}

// The prefix makes the key names: "Event" gives EventSortOrderColumn and EventSortOrderAscending.
// A null window writes nothing.
void SaveSortOrder(DesktopWindow* window, const char* prefix) {
    if (!window) return;
    SkipOnError([&] {
        Write(QLatin1String(prefix) + QStringLiteral("SortOrderColumn"), vb::NumberText(window->SortColumn()));
    });
    SkipOnError([&] {
        Write(QLatin1String(prefix) + QStringLiteral("SortOrderAscending"),
              window->SortAscending() ? QStringLiteral("True") : QStringLiteral("False"));
    });
}

} // namespace

void SaveDesktop() {
    MainWindowControls& w = frmMDI();
    SkipOnError([&] { Write(QStringLiteral("ShowTimeBar"), YesNo(w.panTimeBar.Visible())); });
    SkipOnError([&] { Write(QStringLiteral("ShowStatusBar"), YesNo(w.panStatus.Visible())); });
    SkipOnError([&] { SaveFormPosition(w, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("MainWindowPosition")); });
    // Stored as a number. MDIForm_Load takes vbNormal to vbMaximized and treats other values as
    // maximised.
    SkipOnError([&] { Write(QStringLiteral("MainWindowState"), vb::NumberText(w.WindowState())); });
    SaveWindow(kFormStatus, "frmStatus", "AutoOpenEncoderStatusWindow", "EncoderStatusPosition");
    SaveWindow(kFormStsWinCtrl, "frmStsWinCtrl", "AutoOpenStatusWindowControl", "StatusWindowControlPosition");
    // This window goes by its menu tick, not by a gaFormOpen slot. Ticked but not loaded, it is
    // saved as "YES" without a new position.
    const bool keyKode = w.mnuViewKeyKodeStatus.Checked();
    SkipOnError([&] { Write(QStringLiteral("AutoOpenKeyKodeStatusWindow"), YesNo(keyKode)); });
    if (Form* reader = keyKode ? OpenWindow("frmKKStatus") : nullptr)
        SkipOnError([&] {
            SaveFormPosition(*reader, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("KeyKodeStatusPosition"));
        });

    // The enabled Close Project item stands for an open project, the same test MDIForm_QueryUnload
    // makes.
    if (w.mnuFileCloseProject.Enabled()) {
        if (DesktopWindow* rolls =
                Extras(SaveWindow(kFormVTRoll, "frmVTRoll", "AutoOpenVTRollWindow", "VTRollPosition")))
            SkipOnError([&] { rolls->SaveGridLayout(QStringLiteral("VTRollGrid")); });

        Form* events = gaFormOpen[kFormEvents] ? OpenWindow("frmEvents") : nullptr;
        SkipOnError([&] { Write(QStringLiteral("AutoOpenEventsWindow"), YesNo(events != nullptr)); });
        if (events) {
            // May be null. The position is then still saved, while row height, grid and sort order
            // are left out.
            DesktopWindow* log = Extras(events);
            if (log) SkipOnError([&] { Write(QStringLiteral("EventLogRowHeight"), vb::NumberText(log->RowHeight())); });
            SkipOnError([&] {
                SaveFormPosition(*events, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("EventLogPosition"));
            });
            if (log) SkipOnError([&] { log->SaveGridLayout(QStringLiteral("EventLogGrid")); });
            SaveSortOrder(log, "Event");
        }

        // Both production windows share AutoOpenProductionWindow but have position keys of their
        // own. The daily-roll window wins: with both open, DailyPosition is written and
        // ProductionPosition is not.
        Form* daily = gaFormOpen[kFormProduction] ? OpenWindow("frmProduction") : nullptr;
        Form* production = !daily && gaFormOpen[kFormProdSingle] ? OpenWindow("frmProdSingle") : nullptr;
        SkipOnError([&] { Write(QStringLiteral("AutoOpenProductionWindow"), YesNo(daily || production)); });
        if (daily) {
            SkipOnError(
                [&] { SaveFormPosition(*daily, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("DailyPosition")); });
            if (DesktopWindow* list = Extras(daily)) {
                SkipOnError([&] { list->SaveGridLayout(QStringLiteral("DailyGrid")); });
                SaveSortOrder(list, "Daily");
            }
        } else if (production) {
            SkipOnError([&] {
                SaveFormPosition(*production, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("ProductionPosition"));
            });
        }
        SaveWindow(kFormCDL, "frmCDL", "AutoOpenCDLWindow", "CDLPosition");
    }
    LogInfo(QStringLiteral("Main"), QStringLiteral("SaveDesktop"), QStringLiteral("Done"));
}

} // namespace strovel

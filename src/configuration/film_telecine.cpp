/*
 * Keeps the editor's telecine choices, their head offsets and the list defaults in step.
 * InstallFilmTelecineRules hangs the handlers on the lists and buttons. A click on gauge, rate or
 * setup ends in RefreshHeadOffsets or passes through it, which queries [Head Offsets] again with
 * the current choices. The two viewers take their setup from the globals gsCurrentTelecine and
 * gbReadOnly, so these are set before a viewer opens. The missing setup's name lives in the form:
 * SelectStoredTelecineSetup files it, ReportMissingTelecineSetup reads it and a click that chooses
 * a setup clears it.
 */
#include "configuration/film_telecine.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"

#include <cmath>

namespace strovel {

namespace {

// The [Head Offsets] column of the row filed under the editor's setup, standard, gauge and rate;
// "0" when there is no such row or the value is empty, and on any failure.
QString HeadOffset(frmConfigDetail& f, const QString& column) {
    try {
        // The lists show descriptions, but the rows are filed under internal names and IDs, so
        // three of the four keys are translated first. The setup's own name is used as it stands.
        const QString standard =
            LookupString(gdbSystem, "Video Standards", "Description", "Internal Name", f.cmbVideoMode.Text());
        const QString gauge =
            LookupString(gdbSystem, "Film Gauge", "Description", "Film Gauge ID", f.cmbFilmGauge.Text());
        const QString rate = LookupString(gdbSystem, "Film Rate", "Description", "Film Rate ID", f.cmbFilmRate.Text());
        // A parameter cannot stand for a column name, so the column is joined into the text. The
        // callers pass fixed names; the values chosen in the editor are bound as parameters.
        auto rs = gdbUser.OpenRecordset("SELECT [" + column +
                                            "] FROM [Head Offsets] WHERE [Telecine] = ? AND [Video Standard] = ? AND "
                                            "[Film Gauge] = ? AND [Film Rate] = ?",
                                        dao::dbOpenSnapshot, dao::dbReadOnly,
                                        {f.cmbTelecineSetup.Text(), standard, gauge, rate});
        if (rs.Eof() || rs[0].isNull()) return QStringLiteral("0");
        return QString::number(rs[0].toLongLong());
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

// A text the list lacks leaves the present selection alone.
void SelectDescription(controls::ComboBox& list, const QString& text) {
    const int i = FindListIndex(list, text, 0);
    if (i >= 0) list.SetListIndex(i);
}

// The telecine type's description and its default bi-phase rate and frame pulse handling.
void SelectTelecineType(frmConfigDetail& f) {
    const QString type = f.cmbTelecineType.Text();
    SkipOnError([&] {
        f.lblTelecineDescription.SetCaption(LookupString(gdbSystem, "Telecine Types", "Telecine", "Description", type));
    });
    SkipOnError([&] {
        // Two lookups in a row: the type's row gives a key, and the key's row gives the
        // description that the list shows. Each default has its own SkipOnError, so a failed
        // bi-phase lookup still lets the frame handling be set.
        const QString key = LookupString(gdbSystem, "Telecine Types", "Telecine", "Bi-Phase", type);
        SelectDescription(f.cmbBiPhaseRate, LookupString(gdbSystem, "Biphase Rate", "PrimaryKey", "Description", key));
    });
    SkipOnError([&] {
        const QString key = LookupString(gdbSystem, "Telecine Types", "Telecine", "Frame Handling", type);
        SelectDescription(f.cmbFramePulse, LookupString(gdbSystem, "Frame Handling", "PrimaryKey", "Description", key));
    });
}

// Opens a viewer of the chosen setup read-only; the Encoder is the current device afterwards.
void ShowSetupViewer(frmConfigDetail& f, const LaterWindow& window, const char* name) {
    SkipOnError([&] {
        gbReadOnly = true;
        gsCurrentTelecine = f.cmbTelecineSetup.Text();
        RunWindowHook(window.show, name, frmConfigDetail::kName, name);
    });
    // Runs even when the viewer failed to open, so a half-opened window does not stay loaded.
    SkipOnError([&] {
        if (window.unload) window.unload();
    });
    giCurrentDevice = 0;
}

// A list on a tab that is not shown passes the focus to the Apply button.
void KeepFocusOnPage(frmConfigDetail& f, int page) {
    if (f.SSTab1(0).Tab() != page && f.btnApply.CanFocus()) SkipOnError([&] { f.btnApply.SetFocus(); });
}

} // namespace

QString LookupKeyKodeHeadOffset(frmConfigDetail& f) {
    return HeadOffset(f, "KeyKode Offset");
}

// The ARRI flag is tested first and wins if both readers are flagged. The Matrix reader's offsets
// are in the AATON column.
QString LookupCodeHeadOffsets(frmConfigDetail& f) {
    if (gbARRIReader) return HeadOffset(f, "ARRI Offset");
    if (gbMatrixReader) return HeadOffset(f, "AATON Offset");
    return QStringLiteral("0");
}

void SelectStoredTelecineSetup(frmConfigDetail& f, const QVariant& stored) {
    controls::ComboBox& list = f.cmbTelecineSetup;
    const QString name = NzString(stored);
    int found = -1;
    for (int i = 0; i < list.ListCount() && found < 0; ++i)
        if (list.List(i).compare(name, Qt::CaseInsensitive) == 0) found = i;
    // With the list "A", "B": a stored "b" selects index 1, a stored "C" selects -1 and is kept as
    // missing, and an empty or null name selects index 0. With an empty list the index stays -1,
    // and nothing counts as missing unless a name was stored.
    const bool missing = found < 0 && !name.trimmed().isEmpty();
    if (found < 0 && !missing && list.ListCount() > 0) found = 0;
    list.SetListIndex(found);
    // Set after the selection, so whatever the list's Click rule does to this field, the result
    // found here stands.
    f.msMissingTelecineSetup = missing ? name : QString();
}

void ReportMissingTelecineSetup(frmConfigDetail& f) {
    if (f.TelecineSetupChosen() || f.msMissingTelecineSetup.isEmpty() || !f.tabDevices.TabEnabled(0)) return;
    MsgDialog("The telecine setup \"" + f.msMissingTelecineSetup +
                  "\" of this configuration was not found.\r\n\r\nNo telecine setup or head offset will be sent to "
                  "the Encoder until you choose a telecine setup on the Telecine page.",
              48, "Telecine Setup Not Found");
}

// Each label is set on its own, so a failure with one does not keep the other from being
// refreshed.
void RefreshHeadOffsets(frmConfigDetail& f) {
    SkipOnError([&] { f.lblHeadOffset.SetCaption(LookupKeyKodeHeadOffset(f)); });
    SkipOnError([&] { f.lblTCHeadOffset.SetCaption(LookupCodeHeadOffsets(f)); });
}

QString RoundUpToThreePerf(const QString& text) {
    bool number = false;
    const double x = text.trimmed().toDouble(&number);
    if (!number) return text;
    const long whole = std::lround(x);
    // The remainder of a negative number is negative in C++, so 3 is added before the second
    // modulo to bring n into 0 to 2. "7" gives n = 1 and becomes 7 + 3 - 1 = 9; "-4" gives n = 2
    // and becomes -3.
    const long n = ((whole % 3) + 3) % 3;
    return n == 0 ? text : QString::number(whole + 3 - n);
}

void InstallFilmTelecineRules(frmConfigDetail& f) {
    f.lblHeadOffset.SetCaption(QStringLiteral("0"));
    f.lblTCHeadOffset.SetCaption(QStringLiteral("0"));
    f.fraFilmTCSettings.SetCaption(QStringLiteral("Film Time Code Settings:"));
    f.btnHeadOffsets.SetCaption(QStringLiteral("Head Offsets"));
    f.btnParameters.SetCaption(QStringLiteral("Parameters"));

    // The offsets depend on the gauge, so they are refreshed before the early return for gauges
    // other than 3-perf. Only a 3-perf gauge goes on to raise the ink delay and advance to whole
    // cycles.
    f.cmbFilmGauge.Click = [&f] {
        RefreshHeadOffsets(f);
        if (LookupLong(gdbSystem, "Film Gauge", "Description", "Perf / Frame", f.cmbFilmGauge.Text()) != 3) return;
        for (controls::TextBox* box : {&f.txtInkDelay(0), &f.txtInkAdvance(0)})
            SkipOnError([&] { box->SetText(RoundUpToThreePerf(box->Text())); });
    };
    f.cmbFilmGauge.GotFocus = [&f] { KeepFocusOnPage(f, 2); };
    f.cmbFilmRate.Click = [&f] { RefreshHeadOffsets(f); };
    // Order matters: the setup is loaded before the head offsets are looked up, so the query sees
    // the lists as loading left them. While the form itself is loading, the setup is not loaded
    // from here, but description and offsets still follow the selection.
    f.cmbTelecineSetup.Click = [&f] {
        if (f.TelecineSetupChosen()) f.msMissingTelecineSetup.clear();
        SkipOnError([&] {
            f.lblTelecineSetupDescription.SetCaption(
                LookupString(gdbUser, "Telecine Setups", "Name", "Description", f.cmbTelecineSetup.Text()));
        });
        if (!f.mbLoading) SkipOnError([&] { f.LoadTelecineSetup(); });
        RefreshHeadOffsets(f);
    };
    f.cmbTelecineSetup.GotFocus = [&f] { KeepFocusOnPage(f, 4); };
    f.cmbTelecineType.Click = [&f] { SelectTelecineType(f); };
    f.btnHeadOffsets.Click = [&f] { ShowSetupViewer(f, gHeadOffsetWindow, "frmHeadOffset"); };
    f.btnParameters.Click = [&f] { ShowSetupViewer(f, gParametersWindow, "frmParam"); };
}

} // namespace strovel

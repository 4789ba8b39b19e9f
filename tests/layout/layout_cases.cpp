// The table of every window of the program: each case shows its window offscreen with representative data in
// each state in which controls appear or hide. A new window joins the table with one line.

#include "layout_cases.h"

#include "codeedit/frmtimecode.h"
#include "codeedit/frmtimeedit.h"
#include "configuration/frmconfig.h"
#include "configuration/frmloadconfig.h"
#include "configuration/frmwindowdetail.h"
#include "devices/frmdevicedetail.h"
#include "devices/frmoptions.h"
#include "devices/frmparam.h"
#include "devices/frmparamdetail.h"
#include "devices/frmtelecine.h"
#include "devices/frmtelecinedetail.h"
#include "configuration/film_telecine.h"
#include "events/frmcleanlist.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "events/frmvtrolldetail.h"
#include "firmware/frmfiletrsf.h"
#include "firmware/frmftptrsf.h"
#include "foundation/frmabout.h"
#include "foundation/frmdumplog.h"
#include "foundation/frmmsgdialog.h"
#include "foundation/frmsetloglevel.h"
#include "foundation/frmsplash.h"
#include "foundation/frmstarthelp.h"
#include "foundation/settings.h"
#include "headoffset/frmheadoffset.h"
#include "headoffset/frmhotest.h"
#include "headoffset/frmhoadjust.h"
#include "headoffset/frmtchoadjust.h"
#include "headoffset/frmhowizard.h"
#include "headoffset/frmtchowizard.h"
#include "capture/capture_store.h"
#include "database/frmprogress.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/frmstatus.h"
#include "livestatus/frmstswinctrl.h"
#include "production/frmcdl.h"
#include "production/frmcdledit.h"
#include "production/frmimport.h"
#include "production/frmimportconfig.h"
#include "production/frmimportname.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"
#include "reports/frmreports.h"
#include "shell/frmproject.h"
#include "users/frmclient.h"
#include "users/frmclientdetail.h"
#include "users/frmlogin.h"
#include "users/frmsecurity.h"
#include "users/frmsecuritydetail.h"
#include "users/frmsetpassword.h"

#include <QFile>

namespace strovel::test {
namespace {

using controls::Form;
using W = LayoutWorld;

// A form made here, loaded and checked.
template <class F, class... Args> std::function<void(W&)> Loaded(Args... args) {
    return [args...](W& w) {
        F form(args...);
        form.LoadForm();
        w.Check(form);
    };
}

// A form with a tab strip, on each of its pages.
void EachTab(W& w, Form& form, controls::TabStrip& tabs) {
    form.LoadForm();
    for (int page = 0; page < tabs.Tabs(); ++page) {
        tabs.SetTab(page);
        w.Check(form, tabs.TabCaption(page));
    }
}

// The report and export dialog: report mode on each page, export mode on its file page with several rolls.
void Reports(W& w) {
    WriteIni("Reports", "Definition", "events_by_vt_roll.rpt", gsUserIniFile);
    gbReportMode = true;
    {
        frmReports f;
        EachTab(w, f, f.DestTab);
    }
    gbReportMode = false;
    frmReports f;
    f.LoadForm();
    for (int i = 0; i < f.RollList.ListCount(); ++i)
        f.RollList.SetSelected(i, true);
    w.Check(f, "export");
}

// Set Codes over a standing unit with perf marks in the time bar: with the project, whose configuration leaves only
// some codes to set, and without a project, where every box takes a code.
void SetCodes(W& w) {
    frmMDI().linKKPerf(1).SetVisible(true);
    frmMDI().linInkPerf(2).SetVisible(true);
    const QString project = gsProjectFile;
    for (const bool withProject : {true, false}) {
        gsProjectFile = withProject ? project : QString();
        frmTimeCode f;
        f.LoadForm();
        w.Check(f, withProject ? "project" : "no project");
    }
    gsProjectFile = project;
    frmMDI().linKKPerf(1).SetVisible(false);
    frmMDI().linInkPerf(2).SetVisible(false);
}

// The event log in its states: as opened, in capture mode with an In point latched and a warning.
void EventLog(W& w) {
    frmEvents& log = OpenEventLogWindow();
    w.Check(log, "normal");
    log.Frame1.SetVisible(true);
    for (int i : {2, 3, 4})
        log.Label1(i).SetVisible(true);
    log.btnGrab.SetVisible(true);
    log.lblVideoTC.SetCaption("23:59:58;29");
    log.lblAudioTC.SetCaption("23:59:58;29");
    log.lblKeyKode.SetCaption("KJ123456 8888+88");
    log.lblInk.SetCaption("8888 8888+88");
    log.lblEventId.SetCaption("Daily Roll Ink Out  -> Event not found in Daily Roll");
    ShowCaptureWarning("Video Time code not 6 Hz aligned in event 1000000004");
    w.Check(log, "capture");
    // Maximised: the strip, the grid and the panel follow the window.
    log.SetWindowState(controls::vbMaximized);
    w.Check(log, "capture, maximised");
    // View only: without the toolbar.
    UnloadEventLogWindow();
    glPermission = 0;
    w.Check(OpenEventLogWindow(), "view only");
}

// The event editor in each mode: edit, add, group edit, view only.
void EventEditor(W& w) {
    frmEvents& log = OpenEventLogWindow();
    log.dbEvents.MoveFirst();
    w.CheckWhenShown("frmEventDetail", "edit");
    log.EditEvent();
    w.CheckWhenShown("frmEventDetail", "add");
    log.AddEvent();
    log.tdgEvents.UserSetSelection({0, 1});
    w.CheckWhenShown("frmEventDetail", "group edit");
    log.EditEvent();
    log.tdgEvents.SelBookmarksClear();
    glPermission = 0;
    w.CheckWhenShown("frmEventDetail", "view only");
    log.EditEvent();
}

// The daily-roll window on a roll of takes, and its record editor.
void DailyRoll(W& w) {
    const QString path = w.folders.programFile("Roll12.dly");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/MastDly.mdb", path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gsDailyFile = path;
    gdbDaily = gwsMain.OpenDatabase(path);
    InstallDailyRollHooks();
    for (int take = 1; take <= 3; ++take)
        gdbDaily.Execute("INSERT INTO [Daily] ([Lab Roll], [Camera Roll], [Sound Roll], [Scene], [Take], "
                         "[Comment]) VALUES ('LR000001', 'A001', 'S001', '12A', ?, ?)",
                         {QString::number(take), QString(80, 'W')});
    ShowDailyRollWindow();
    frmProduction* daily = DailyRollWindow();
    ASSERT_NE(daily, nullptr);
    w.Check(*daily, "list");
    w.CheckWhenShown("frmProdDetail", "add");
    daily->AddDailyRecord();
    UnloadDailyRollWindow();
    RemoveDailyRollHooks();
    gdbDaily.Close();
    gsDailyFile.clear();
}

// The choices of the editor that show and enable more boxes: capture In delays and Out advances of both units, a
// custom matte, VITC with its line numbers kept apart and a second code.
void ShowMoreEditorBoxes(frmConfigDetail& f) {
    const auto tick = [](controls::ControlArray<controls::CheckBox>& boxes, int row, int value) {
        if (boxes.Exists(row) && boxes(row).Enabled()) boxes(row).SetValue(value);
    };
    for (int row : {9, 41}) {
        tick(f.chkStartEvent, row, controls::vbChecked);
        tick(f.chkEndEvent, row, controls::vbChecked);
    }
    for (int slot : {0, 1}) {
        controls::ComboBox& matte = f.cmbMatteAspect(slot);
        for (int i = 0; i < matte.ListCount(); ++i)
            if (matte.List(i) == QLatin1String("Custom") && matte.Enabled()) matte.SetListIndex(i);
        tick(f.chkEnableVITC, slot, controls::vbChecked);
        tick(f.chkLIneNumberSync, slot, controls::vbUnchecked);
    }
    if (f.optLines(2).Enabled()) f.optLines(2).SetValue(true);
}

// The configuration editor: every page of both units, for a high- and a standard-definition pair, as loaded and with
// the choices that show more boxes.
void ConfigurationEditor(W& w) {
    for (auto [encoder, glimmercast, hd] : {std::tuple{0x4500, 0x6800, true}, std::tuple{0x100, 0x200, false}}) {
        frmConfigDetail& f = w.Editor(encoder, glimmercast, hd);
        for (const bool more : {false, true}) {
            if (more) ShowMoreEditorBoxes(f);
            ForEachEditorPage(f, [&, encoder = encoder, glimmercast = glimmercast](int slot, int page) {
                w.Check(f, QStringLiteral("ids %1/%2 slot %3 page %4%5")
                               .arg(encoder, 0, 16)
                               .arg(glimmercast, 0, 16)
                               .arg(slot)
                               .arg(f.SSTab1(slot).TabCaption(page))
                               .arg(more ? ", more boxes shown" : ""));
            });
        }
    }
}

// The character-window editor on a text window and on a code window (the Edit button opens it
// over the editor's current window row; here without a unit).
void WindowEditor(W& w) {
    frmConfigDetail& f = w.Editor(0x100, 0x200, false);
    for (const QString& name : {QStringLiteral("Text2"), QStringLiteral("Video Time Code")}) {
        f.RefreshWindowList(0); // as the Windows page reads its list when shown
        dao::Recordset& rows = f.dbWindows(0).Recordset();
        rows.FindFirst("[Name] = ?", {name});
        EXPECT_FALSE(rows.NoMatch()) << name.toStdString();
        f.dbWindows(0).Sync();
        frmWindowDetail detail(f, 0);
        detail.Show();
        w.Check(detail, name);
        detail.UnloadForm();
    }
}

// The options window on each tab, its "Hardware" tab for a 7730 as well, and its progress display
// in place of the buttons.
void Options(W& w) {
    const auto hardware = gaHardwareID;
    gaHardwareID[0] = 0x4500;
    frmOptions f;
    EachTab(w, f, f.SSTab1);
    gaHardwareID[0] = 4096;
    f.UserActivate();
    f.SSTab1.SetTab(frmOptions::kHardwareTab);
    w.Check(f, "7730");
    f.InitProgress(10, 0, "Sending Parameters ...");
    w.Check(f, "saving");
    gaHardwareID = hardware;
}

// The device window for a serial unit and, with the other pair of controls in the same places,
// for a network unit.
void DeviceDetail(W& w) {
    frmOptions options;
    options.LoadForm();
    frmDeviceDetail f(options.dbDevices);
    f.LoadForm();
    w.Check(f, "serial");
    for (controls::Control* c : std::initializer_list<controls::Control*>{&f.cmbDevices, &f.cmbPorts, &f.lblPorts})
        c->SetVisible(false);
    for (controls::Control* c :
         std::initializer_list<controls::Control*>{&f.cmbUdpDevices, &f.lblIPLabel, &f.lblIPAddress, &f.btnDetect})
        c->SetVisible(true);
    f.cmbUdpDevices.AddItem("VIRI6140DU - 10");
    f.cmbUdpDevices.SetListIndex(0);
    f.lblIPAddress.SetCaption("255.255.255.255");
    w.Check(f, "network");
}

// The telecine setup list, also read-only.
void TelecineList(W& w) {
    {
        frmTelecine f;
        f.LoadForm();
        w.Check(f);
    }
    const int32_t permission = glPermission;
    glPermission = 0;
    frmTelecine f;
    f.LoadForm();
    w.Check(f, "read-only");
    glPermission = permission;
}

// The setup window editing with every head-offset button shown, and adding.
void TelecineSetup(W& w) {
    frmTelecine list;
    list.LoadForm();
    gaARRIOption[0] = true;
    for (bool add : {false, true}) {
        gbAddNew = add;
        frmTelecineDetail f(list);
        f.LoadForm();
        f.UserActivate();
        f.txtDescription.SetText(QString(f.txtDescription.MaxLength(), u'W'));
        w.Check(f, add ? "add" : "edit");
    }
    gbAddNew = false;
    gaARRIOption[0] = false;
}

// The parameter list of a unit and of a setup, and the parameter window editing a GPIO pin.
void ParameterList(W& w) {
    for (const char* view : {"Encoder Parameters", "SYSTEM DEFAULT"}) {
        gsCurrentTelecine = view;
        frmParam f;
        f.LoadForm();
        w.Check(f, view);
    }
    gsCurrentTelecine.clear();
}
void ParameterWindow(W& w) {
    gsCurrentTelecine = "Glimmercast Parameters";
    frmParam list;
    list.LoadForm();
    w.CheckWhenShown("frmParamDetail", "edit", [](controls::Form& form) { form.UserActivate(); });
    list.EditParameter();
    w.CheckWhenShown("frmParamDetail", "add", [](controls::Form& form) { form.UserActivate(); });
    list.AddParameter();
    gsCurrentTelecine.clear();
}

// The head-offset tables read-only and editing (their buttons shown), and the test window of each kind.
void HeadOffsetTables(W& w, bool keyKode) {
    gsCurrentTelecine = "SYSTEM DEFAULT";
    gbReadOnly = true;
    for (bool editing : {false, true}) {
        std::unique_ptr<headoffset::HeadOffsetTable> f;
        if (keyKode)
            f = std::make_unique<headoffset::frmHeadOffset>();
        else
            f = std::make_unique<headoffset::frmTCHeadOffset>();
        f->LoadForm();
        for (controls::CommandButton* b : {&f->btnCancel, &f->btnLearn, &f->btnAdjust, &f->btnTest})
            b->SetVisible(editing);
        w.Check(*f, editing ? "editing" : "read-only");
    }
    gbReadOnly = false;
    gsCurrentTelecine.clear();
}
void HeadOffsetTest(W& w) {
    for (auto table : {headoffset::OffsetTable::KeyKode, headoffset::OffsetTable::Matrix}) {
        headoffset::frmHOTest f(table, "FG6615P", "FR2450I");
        f.LoadForm();
        f.ShowReply(QByteArray::fromHex("0B7F81FE0005000400"));
        w.Check(f, table == headoffset::OffsetTable::KeyKode ? "KeyKode" : "Matrix");
    }
}

// The production window with its fields full.
void ProductionWindow(W& w) {
    ProductionMetaData& f = frmProdSingle();
    f.LoadForm();
    for (int i = 1; i <= 11; ++i)
        if (i != ProductionMetaData::kDate) f.txtField(i).SetText(QString(f.txtField(i).MaxLength(), u'W'));
    w.Check(f);
    f.UnloadForm();
}

// The colour-decision window with the widest values.
void CDLWindow(W& w) {
    CurrentCDL& f = frmCDL();
    f.LoadForm();
    for (int i = 1; i <= 10; ++i)
        f.txtField(i).SetText(i >= 4 && i <= 6 ? "-1234.5" : "1234.56");
    w.Check(f);
    f.UnloadForm();
}

// The import window on a Deva log (its longest column-count caption), and its template list.
void ImportWindows(W& w, bool list) {
    frmMDI().SetTag(QStringLiteral(STROVEL_TEST_DATA_DIR "/production/deva_log.txt"));
    frmImport f;
    f.LoadForm();
    frmMDI().SetTag(QString());
    if (!list) {
        w.Check(f);
        return;
    }
    frmImportConfig templates(f);
    templates.LoadForm();
    w.Check(templates);
    templates.UnloadForm();
}

// The import window's lists and boxes stand under their captions, as its mapping area is drawn.
std::vector<LayoutException> ImportCaptionsAbove() {
    const QString why = QStringLiteral("its caption stands above it");
    std::vector<LayoutException> e;
    for (int k = 0; k < 14; ++k)
        e.push_back({LayoutRule::Caption, QStringLiteral("Combo1_%1").arg(k), why});
    for (const char* name : {"cmbSceneTakeJoin", "cmbDateFormat", "txtFileName", "txtSamRec"})
        e.push_back({LayoutRule::Caption, QLatin1String(name), why});
    return e;
}

// The upload window in its text mode and in its firmware mode during a transfer; the network
// upgrade window for a model with its device box shown.
void FileTransfer(W& w) {
    controls::Menu& mode = frmMDI().mnuToolsUpgrade;
    mode.SetTag("Upload");
    {
        frmFileTrsf f;
        f.LoadForm();
        w.Check(f, "text");
        f.UnloadForm();
    }
    const auto hardware = gaHardwareID;
    gaHardwareID[0] = 0x6800;
    mode.SetTag("Upgrade");
    frmFileTrsf f;
    f.LoadForm();
    f.PrepareTransfer(1000 * 1024);
    f.txtTransferred.SetText("999K of 1000K");
    f.txtError.SetText("Unknown Reply");
    f.txtPacket.SetText("65535");
    f.AppendTerminal("BOOT>UPGRADE\r\nUpgrade firmware? [Y/N]");
    w.Check(f, "firmware");
    f.UnloadForm();
    mode.SetTag(QString());
    gaHardwareID = hardware;
}

void NetworkUpgrade(W& w) {
    const auto hardware = gaHardwareID;
    gaHardwareID[0] = 0x4500;
    frmFTPtrsf f;
    f.LoadForm();
    w.Check(f);
    f.UnloadForm();
    gaHardwareID = hardware;
}

// The main window: the time bar's readouts are glyph rows whose boxes reach under their frame's
// title and past the separators between digit pairs (the digits themselves do not); the status bar's
// panels are indicators that show their own text, not boxes to type into.
std::vector<LayoutException> MainWindowExceptions() {
    std::vector<LayoutException> e;
    const QString readout = QStringLiteral("a readout's box, not its digits, reaches its frame's title and neighbours");
    const std::pair<const char*, int> readouts[] = {{"lblVideoTC", 7}, {"lblU1", 4},      {"lblKeyKode", 4},
                                                    {"lblAudioTC", 7}, {"lblU3", 4}, {"lblInk", 4}};
    for (const auto& [name, count] : readouts)
        for (int k = 0; k < count; ++k)
            for (LayoutRule rule : {LayoutRule::Inside, LayoutRule::Overlap})
                e.push_back({rule, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(k), readout});
    for (const char* panel : {"panUser", "panCapture", "panDef", "panRes", "panFrame", "panLock", "panComm1", "panDLO",
                              "panPull", "panLRdr", "panVRdr", "panANCR", "panVGen", "panKK", "panJam", "panRemote",
                              "panText"})
        e.push_back({LayoutRule::Caption, QLatin1String(panel), QStringLiteral("a status panel shows its own text")});
    return e;
}

// The event-code editor over an event editor without film codes (no gauge is read), then with every
// row, perf group and calculation shown, then with its codes no longer kept in step.
void TimeEdit(W& w) {
    frmEventDetail editor(OpenEventLogWindow());
    editor.lblKeyKode.SetEnabled(false);
    editor.lblInk.SetEnabled(false);
    frmTimeEdit f(editor);
    f.LoadForm();
    w.Check(f, "as opened");
    f.chkShowCalculations.SetValue(controls::vbChecked);
    f.EnableKK(true);
    f.EnableInk(true);
    for (controls::Frame* perfs : {&f.fraKKPerfIn, &f.fraKKPerfOut, &f.fraInkPerfIn, &f.fraInkPerfOut})
        perfs->SetVisible(true);
    f.lblKKFramesIn.SetCaption("2133333333");
    f.lblVTDuration.SetCaption("23:59:59;29");
    w.Check(f, "every row with its calculations");
    // In and out points kept apart: every code box takes typing.
    f.chkSync.SetValue(controls::vbUnchecked);
    w.Check(f, "codes apart");
}

// A calibration window over a row of 35 mm film, as opened and with the longest texts of a reading.
template <class F, class... Args> void CalibrationAdjust(W& w, Args... args) {
    F f(headoffset::HeadOffsetRow{"Main", "NTSC", "FG354P", "FR24P", 3000, -5, 7}, args...);
    f.LoadForm();
    w.Check(f, "as opened");
    f.lblTelecineStatus.SetCaption("Telecine in play and Encoder reading Film TC.");
    f.lblError.SetCaption(" > -Maximum");
    f.lblPerf.SetCaption("-20");
    f.btnApply.SetEnabled(true);
    w.Check(f, "reading");
    f.UnloadForm();
}

// A learning wizard over a row of the gauge, on each page, Step 4 with the longest texts of a reading.
template <class F, class... Args> void CalibrationWizard(W& w, const char* gauge, Args... args) {
    F f(headoffset::HeadOffsetRow{"Main", "NTSC", gauge, "FR24P", 3000, -5, 7}, args...);
    f.LoadForm();
    for (int page = 0; page < f.tabWizard.Tabs(); ++page) {
        f.tabWizard.SetTab(page);
        if (page == headoffset::WizardWindow::kStep4) {
            f.lblTelecineStatus.SetCaption("Telecine in play and Encoder reading Film TC.");
            f.lblError.SetCaption(" > -Maximum");
            f.lblPerf.SetCaption("?");
            f.lblAdjust.SetVisible(true);
            f.lblAdjustby.SetVisible(true);
            f.lblAdjustby.SetCaption("Go back to previous screen");
            f.Label1(7).SetCaption("00 01 02 00 00 05 00 01 05");
        }
        w.Check(f, f.tabWizard.TabCaption(page));
    }
    f.UnloadForm();
}

const std::vector<LayoutException> kWizardExceptions = {
    {LayoutRule::Inside, "tabWizard", "its tabs lie above the window, out of sight; the buttons move the pages"},
    {LayoutRule::Overlap, "imgBarcode_1", "the bar-code strip is laid over the film drawing's edge"},
    {LayoutRule::Overlap, "imgBarcode_2", "the bar-code strip is laid over the film drawing's edge"}};

const std::vector<LayoutCase> kCases = {
    {"frmTimeEdit", TimeEdit},
    {"frmTimeCode", SetCodes},
    {"frmEvents", EventLog},
    {"frmEventDetail", EventEditor},
    {"frmConfigDetail", ConfigurationEditor},
    {"frmWindowDetail", WindowEditor},
    {"frmVTRoll", [](W& w) { w.Check(OpenVTRollWindow()); }},
    {"frmVTRollDetail",
     [](W& w) {
         w.CheckWhenShown("frmVTRollDetail", "add");
         OpenVTRollWindow().AddVTRoll();
     }},
    {"frmProduction", DailyRoll},
    {"frmConfig", Loaded<frmConfig>()},
    {"frmSecurityDetail",
     [](W& w) {
         frmSecurity list(gwsMain, gdbUser);
         list.LoadForm();
         w.CheckWhenShown("frmSecurityDetail", "edit");
         list.EditRecord();
     }},
    {"frmClientDetail",
     [](W& w) {
         frmClient list(gwsMain, gdbUser);
         list.LoadForm();
         w.CheckWhenShown("frmClientDetail", "add");
         list.AddRecord();
     }},
    {"frmCleanList", [](W& w) { frmCleanList f(OpenEventLogWindow()); f.LoadForm(); w.Check(f); }},
    {"frmLoadConfig", Loaded<frmLoadConfig>()},
    {"frmAbout", [](W& w) { frmAbout f(gwsMain, gdbSystem); f.LoadForm(); w.Check(f); }},
    {"frmDumpLog", Loaded<frmDumpLog>(true)},
    {"frmMsgDialog",
     Loaded<frmMsgDialog>(QStringLiteral("Cannot find previous install of Strovel.\r\nProgram is being terminated."),
                          48 + 128 + 4, QStringLiteral("Warning"))},
    {"frmSetLogLevel", Loaded<frmSetLogLevel>()},
    {"frmSplash",
     Loaded<frmSplash>(),
     {{LayoutRule::Overlap, "Image1", "the picture fills the window behind the version and the OK button"}}},
    {"frmStartHelp", Loaded<frmStartHelp>()},
    {"frmProgress", Loaded<frmProgress>()},
    {"frmImportName", Loaded<frmImportName>(QStringLiteral("Save"))},
    {"frmImport", [](W& w) { ImportWindows(w, false); }, ImportCaptionsAbove()},
    {"frmImportConfig", [](W& w) { ImportWindows(w, true); }},
    {"frmMDI", [](W& w) { w.Check(frmMDI()); }, MainWindowExceptions()},
    {"frmProject", [](W& w) { frmProject f; EachTab(w, f, f.SSTab1); }},
    {"frmReports", Reports},
    {"frmOptions", Options},
    {"frmDeviceDetail", DeviceDetail},
    {"frmTelecine", TelecineList},
    {"frmTelecineDetail", TelecineSetup},
    {"frmParam", ParameterList},
    {"frmParamDetail", ParameterWindow},
    {"frmHeadOffset", [](W& w) { HeadOffsetTables(w, true); }},
    {"frmTCHeadOffset", [](W& w) { HeadOffsetTables(w, false); }},
    {"frmHOTest", HeadOffsetTest},
    {"frmLogin", [](W& w) { frmLogin f(gdbUser); f.LoadForm(); w.Check(f); }},
    {"frmSetPassword", [](W& w) { frmSetPassword f(gdbUser); f.LoadForm(); w.Check(f); }},
    {"frmSecurity", [](W& w) { frmSecurity f(gwsMain, gdbUser); f.LoadForm(); w.Check(f); }},
    {"frmClient", [](W& w) { frmClient f(gwsMain, gdbUser); f.LoadForm(); w.Check(f); }},
    {"frmStatus", [](W& w) { frmStatus& f = EncoderStatusView(); f.LoadForm(); w.Check(f); }},
    {"frmStsWinCtrl", [](W& w) { frmStsWinCtrl& f = StatusVcgControlWindow(); f.LoadForm(); w.Check(f); }},
    {"frmKKStatus", [](W& w) { EachTab(w, KeyKodeReaderWindow(), KeyKodeReaderWindow().SSTab1); }},
    {"frmHOAdjust", [](W& w) { CalibrationAdjust<headoffset::frmHOAdjust>(w); }},
    {"frmTCHOAdjust", [](W& w) { CalibrationAdjust<headoffset::frmTCHOAdjust>(w, headoffset::FilmTCKind::ARRI); }},
    {"frmHOWizard", [](W& w) { CalibrationWizard<headoffset::frmHOWizard>(w, "FG354R"); }, kWizardExceptions},
    {"frmTCHOWizard",
     [](W& w) { CalibrationWizard<headoffset::frmTCHOWizard>(w, "FG354R", headoffset::FilmTCKind::ARRI); },
     kWizardExceptions},
    {"frmTCHOWizard_Matrix",
     [](W& w) { CalibrationWizard<headoffset::frmTCHOWizard>(w, "FG354P", headoffset::FilmTCKind::Matrix); },
     kWizardExceptions},
    {"frmProdSingle", [](W& w) { ProductionWindow(w); }},
    {"frmCDL", [](W& w) { CDLWindow(w); }},
    {"frmFileTrsf", FileTransfer, {{LayoutRule::Caption, "txtTerminal", "the terminal pane stands alone"}}},
    {"frmFTPtrsf",
     NetworkUpgrade,
     {{LayoutRule::Caption, "txtSpecificIPs", "its option button above captions it"},
      {LayoutRule::Caption, "txtSysDefFile", "its option button above captions it"},
      {LayoutRule::Caption, "txtBinDir", "its option button above captions it"},
      {LayoutRule::Caption, "txtBinFile", "its option button above captions it"}}},
    {"frmCDLEdit",
     [](W& w) {
         frmEventDetail e(OpenEventLogWindow());
         // The editor (not shown here) placed on the screen, as the operator has it, so that the window centred on it
         // is on the screen too.
         e.Move(2400, 1500, 10800, 7200);
         frmCDLEdit f(e);
         f.LoadForm();
         w.Check(f);
     }},
};

} // namespace

const std::vector<LayoutCase>& LayoutCases() { return kCases; }

} // namespace strovel::test

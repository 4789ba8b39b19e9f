/*
 * Builds and runs the modal window that shows and edits the open project's information. The
 * constructor lays out the controls and then binds their events; loading fills the two lists, and
 * only after that the boxes from the database. Picking a client copies that client's contact data
 * into the boxes, and typing an episode sends it on at once. OK checks a changed owner, writes the
 * project row and then the audio tracks, and hides the window. The globals gbNewProject and
 * gsNewProjectConfig tie the window to its surroundings: the first decides what is shown and
 * stored, the second carries the chosen configuration out.
 */
#include "shell/frmproject.h"

#include "configuration/config_values.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/shell_steps.h"
#include "users/login.h"
#include "users/user_store.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

// Serves both as the form's name and as the source given in this file's log lines and error
// reports.
const QString kModule = QStringLiteral("frmProject");
constexpr int16_t kEpisodeWindow = 21;
constexpr int kProjectPage = 0;
constexpr int kClientPage = 1;

} // namespace

frmProject::frmProject() : Form(kModule, controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Project Information"));
    SSTab1.SetTabs(2);
    SSTab1.SetTabCaption(kProjectPage, QStringLiteral("Project"));
    SSTab1.SetTabCaption(kClientPage, QStringLiteral("Client"));
    // Page -1 marks a label that stands on the form itself, outside the tab strip, so it gets no
    // tab page.
    const struct {
        controls::Label& label;
        const char* caption;
        int page;
    } labels[] = {{lblClient, "Client Name:", -1},
                  {lblDefaultConfig, "Default Configuration:", -1},
                  {lblOwner, "Project Owner:", kProjectPage},
                  {lblProjectNameCaption, "Project Name:", kProjectPage},
                  {lblProjectIDCaption, "Project ID:", kProjectPage},
                  {lblEpisode, "Episode:", kProjectPage},
                  {lblDescription, "Description:", kProjectPage},
                  {lblOperator, "Telecine Operator:", kProjectPage},
                  {lblAsstEditor, "Assistant Editor:", kProjectPage},
                  {lblContact, "Contact:", kClientPage},
                  {lblAddress, "Address:", kClientPage},
                  {lblPhone, "Phone:", kClientPage},
                  {lblFax, "Fax:", kClientPage},
                  {lblComments, "Comments:", kClientPage}};
    for (const auto& l : labels) {
        l.label.SetCaption(QString::fromLatin1(l.caption));
        if (l.page >= 0) l.label.SetTabPage(l.page);
    }
    // Widths are what the boxes take; the episode is limited by the project file's field (8).
    const struct {
        controls::TextBox& box;
        int width;
        bool multiLine;
        int page;
    } boxes[] = {{txtOwner, 20, false, kProjectPage},       {txtEpisode, 8, false, kProjectPage},
                 {txtDescription, 255, true, kProjectPage}, {txtOperator, 20, false, kProjectPage},
                 {txtAsstEditor, 20, false, kProjectPage},  {txtContact, 30, false, kClientPage},
                 {txtAddress, 255, true, kClientPage},      {txtPhone, 20, false, kClientPage},
                 {txtFax, 20, false, kClientPage},          {txtComments, 255, true, kClientPage}};
    for (const auto& b : boxes) {
        b.box.SetMaxLength(b.width);
        b.box.SetMultiLine(b.multiLine);
        b.box.SetTabPage(b.page);
    }
    // The tracks' sentence and check boxes are missing here because their parent is Frame1: they
    // go where the frame goes.
    for (controls::Control* c :
         std::initializer_list<controls::Control*>{&btnChangeOwner, &lblProjectName, &lblProjectID, &Frame1})
        c->SetTabPage(kProjectPage);
    // The project's name and ID are data: an "&" in them shows.
    lblProjectName.SetUseMnemonic(false);
    lblProjectID.SetUseMnemonic(false);
    // The client box also takes a typed name that is not in the list; the configuration box offers
    // list entries only.
    cmbClient.SetStyle(controls::vbComboDropdown);
    cmbConfigName.SetStyle(controls::vbComboDropdownList);
    btnChangeOwner.SetCaption(QStringLiteral("Change"));
    btnChangeOwner.SetDefault(true);
    Frame1.SetCaption(QStringLiteral("Audio Tracks"));
    lblTracks.SetCaption(QStringLiteral("Check the tracks that will be used in your project."));
    chkATrack.ForEach([](controls::CheckBox& box) { box.SetCaption(QStringLiteral("Track %1").arg(box.Index())); });
    // The sentence above the four tracks, which stand side by side.
    SetLayoutRows(&Frame1, {{controls::LayoutCell(lblTracks)},
                            {controls::LayoutCell({&chkATrack(1), &chkATrack(2), &chkATrack(3), &chkATrack(4)})}});
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    // Makes Esc press this button, so Esc takes the same path as a click on Cancel.
    btnCancel.SetCancel(true);

    // The handlers are bound after the controls are set up, so none of the settings above can run
    // one.
    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    cmbClient.Click = [this] { cmbClient_Click(); };
    txtEpisode.Change = [this] { txtEpisode_Change(); };
    btnChangeOwner.Click = [this] { btnChangeOwner_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
}

void frmProject::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    ShowHourglass();
    // Puts the pointer back on whichever way the function is left.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        LoadCombo(gdbUser, cmbClient, QStringLiteral("Clients"), QStringLiteral("Name"), QStringLiteral("Name"));
        // Narrows the configurations to those that suit the current device's hardware ID and the
        // HD setting. giCurrentDevice indexes gaHardwareID, so it must already name a device slot.
        const FamilyCondition family = VideoModeFamilyCondition(gaHardwareID[giCurrentDevice], gbHDResolution);
        LoadCombo(gdbUser, cmbConfigName, QStringLiteral("Configurations"), QStringLiteral("Name"),
                  QStringLiteral("Name"), family.condition, family.params);
        // The order matters: selecting the client runs cmbClient_Click, which moves the
        // configuration to that client's own. With the two lines swapped, the first list entry
        // would replace it.
        SelectListIndex(cmbConfigName, 0);
        SelectListIndex(cmbClient, 0);
        // For an existing project the tracks are hidden but still in use: SaveProjectInfo writes
        // them either way, so LoadProjectInfo has to fill the check boxes in both cases.
        lblDefaultConfig.SetVisible(gbNewProject);
        cmbConfigName.SetVisible(gbNewProject);
        Frame1.SetVisible(gbNewProject);
        // Has to follow the list selections, because it replaces the first client's data with the
        // project's own.
        LoadProjectInfo();
        // The owner starts out fixed. btnOK_Click takes an enabled box as the sign that a change
        // of owner was approved.
        txtOwner.SetLocked(true);
        txtOwner.SetEnabled(false);
        CenterForm(*this);
    } catch (const std::exception& e) {
        // The guard acts only when the function returns, so the pointer is restored here before
        // the error is reported.
        RestoreNormalPointer();
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), kModule, QStringLiteral("Form_Load"),
                    e);
    }
}

// Fills the window from the project row. Each value is read in its own SkipOnError, so one that
// cannot be read leaves its box as it was and the others still load.
void frmProject::LoadProjectInfo() {
    dao::Recordset rs;
    SkipOnError([&] { rs = gdbProject.OpenRecordset(QStringLiteral("Project"), dao::dbOpenDynaset, dao::dbReadOnly); });
    const auto field = [&](const char* name) { return rs[QString::fromLatin1(name)]; };
    if (rs.IsOpen() && !rs.Eof()) {
        // A new project keeps the contact data of the client selected in Form_Load; only the
        // operator is preset, with the user's name.
        if (gbNewProject) {
            txtOperator.SetText(gsUserName);
        } else {
            // A field without a value shows an empty box: the client boxes must not keep the first
            // client's data, which OK would store as this project's.
            SkipOnError([&] { cmbClient.SetText(NzString(field("Client Name"))); });
            const struct {
                controls::TextBox& box;
                const char* name;
            } fields[] = {{txtEpisode, "Episode"},
                          {txtContact, "Contact"},
                          {txtPhone, "Phone"},
                          {txtAddress, "Address"},
                          {txtFax, "Fax"},
                          {txtComments, "Comments"},
                          {txtDescription, "Description"},
                          {txtOperator, "Telecine Operator"},
                          {txtAsstEditor, "Assistant Editor"}};
            for (const auto& f : fields)
                SkipOnError([&] { f.box.SetText(NzString(field(f.name))); });
        }
        SkipOnError([&] { txtOwner.SetText(NzString(field("User ID"))); });
        SkipOnError([&] { lblProjectName.SetCaption(NzString(field("Project Name"))); });
        SkipOnError([&] { lblProjectID.SetCaption(NzString(field("Project Tag"))); });
    }
    SkipOnError([&] { rs.Close(); });

    SkipOnError([&] {
        dao::Recordset daily = gdbProject.OpenRecordset(QStringLiteral("Daily"), dao::dbOpenDynaset, dao::dbReadOnly);
        const QString tracks = daily.Eof() ? QString() : NzString(daily[QStringLiteral("Audio Tracks")]);
        daily.Close();
        // The field holds the digits of the tracks in use: "13" checks tracks 1 and 3 and clears 2
        // and 4, and an empty text clears all four. The search by digit relies on one-digit
        // indexes, since a track 10 would also match 1.
        chkATrack.ForEach([&](controls::CheckBox& box) {
            box.SetValue(tracks.contains(QString::number(box.Index())) ? controls::vbChecked : controls::vbUnchecked);
        });
    });
}

// Copies the chosen client's data into the boxes, over anything typed there. A name without a
// match, such as a newly typed client, leaves the boxes unchanged.
void frmProject::cmbClient_Click() {
    SkipOnError([&] {
        dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Clients"), dao::dbOpenTable, dao::dbReadOnly);
        // Seek needs a table-type recordset with a current index, hence dbOpenTable above and the
        // index set before the search.
        rs.SetIndex(QStringLiteral("Name"));
        rs.Seek(QStringLiteral("="), {cmbClient.Text()});
        if (!rs.NoMatch()) {
            const struct {
                controls::TextBox& box;
                const char* name;
            } fields[] = {{txtContact, "Contact"},
                          {txtPhone, "Phone"},
                          {txtAddress, "Address"},
                          {txtFax, "Fax"},
                          {txtComments, "Comments"}};
            for (const auto& f : fields)
                SkipOnError([&] { f.box.SetText(NzString(rs[QString::fromLatin1(f.name)])); });
            const QString config = NzString(rs[QStringLiteral("Config Name")]);
            // The configuration follows the client, which also replaces one picked by hand before.
            SelectListIndex(cmbConfigName, FindListIndex(cmbConfigName, config, 0));
        }
        rs.Close();
    });
}

// Reached from typing and from OK, and also while a project loads, since setting the box's text
// raises its Change event.
void frmProject::SendEpisode() {
    QString text = txtEpisode.Text();
    SetCharWindowText(kEpisodeWindow, text);
}

// Keeps the episode in upper case and the caret in place. Typing "a" after "12" gives "12a" with
// the caret at 3; the text is set to "12A", the nested call finds nothing to convert and sends it,
// and the outer call puts the caret back to 3 and returns without sending twice.
void frmProject::txtEpisode_Change() {
    const int start = txtEpisode.SelStart();
    const int length = txtEpisode.SelLength();
    const QString upper = txtEpisode.Text().toUpper();
    if (upper != txtEpisode.Text()) {
        // Setting the upper-case text runs this handler again, which sends it.
        txtEpisode.SetText(upper);
        txtEpisode.SetSelStart(start);
        txtEpisode.SetSelLength(length);
        return;
    }
    SendEpisode();
}

// Lets a user with the project owner permission approve a change of owner by logging in over the
// current user. Approval only opens the owner box; the new name is checked and stored on OK.
void frmProject::btnChangeOwner_Click() {
    const QString procedure = QStringLiteral("btnChangeOwner_Click");
    LogInfo(kModule, procedure, QStringLiteral("Override login"));
    try {
        const QString approver = RunOverrideLogin(gdbUser, this);
        if (approver.isEmpty()) {
            LogWarning(kModule, procedure, QStringLiteral("Cancel override login"));
            return;
        }
        LogInfo(kModule, procedure, QStringLiteral("User login as ") + approver);
        const std::optional<UserRecord> user = FindUser(gdbUser, approver);
        // An approver who is not found or lacks the permission leaves the owner box locked.
        if (user && HasPermission(user->permission, giPERM_PROJECT_OWNER)) {
            txtOwner.SetLocked(false);
            txtOwner.SetEnabled(true);
            TrySetFocus(txtOwner);
            txtOwner.SetSelStart(0);
            // Selects the whole name, so that typing replaces it.
            txtOwner.SetSelLength(int(txtOwner.Text().size()));
        }
    } catch (const std::exception& e) {
        ReportError(QString(), QString(), kModule, procedure, e);
    }
}

void frmProject::btnOK_Click() {
    if (txtOwner.Enabled()) {
        txtOwner.SetText(txtOwner.Text().toUpper());
        bool known = false;
        try {
            // A lookup that throws leaves known false, so a name that could not be checked is
            // refused like an unknown one.
            known = FindUser(gdbUser, txtOwner.Text()).has_value();
        } catch (const std::exception&) {
        }
        if (!known) {
            MsgDialog(QStringLiteral("Invalid user name for new project owner."), vbExclamation,
                      QStringLiteral("Login"));
            LogDebug(kModule, QStringLiteral("btnOK_Click"), QStringLiteral("Invalid user name for new owner"));
            // Back to the box with the name selected; nothing has been saved at this point and the
            // window stays open.
            TrySetFocus(txtOwner);
            txtOwner.SetSelStart(0);
            txtOwner.SetSelLength(int(txtOwner.Text().size()));
            return;
        }
    }
    gsNewProjectConfig = cmbConfigName.Text();
    // A failed save keeps the window open with what was typed.
    if (!SaveProjectInfo()) return;
    SendEpisode();
    Hide();
}

// Writes the project row, then the tracks in the Daily table. Returns false if either step throws,
// after reporting the error.
bool frmProject::SaveProjectInfo() {
    try {
        // The row comes back ready for editing: fields are set without a call to Edit, unlike for
        // the Daily record below.
        dao::Recordset rs = EditProjectRow();
        // "Name" holds the configuration's name, while the project's own is in "Project Name".
        // Writing it for new projects only keeps the hidden list from changing an existing
        // project's configuration.
        if (gbNewProject) rs.SetField(QStringLiteral("Name"), cmbConfigName.Text());
        rs.SetField(QStringLiteral("Client Name"), cmbClient.Text());
        const struct {
            const char* name;
            const controls::TextBox& box;
        } fields[] = {{"Episode", txtEpisode},
                      {"Contact", txtContact},
                      {"Phone", txtPhone},
                      {"Address", txtAddress},
                      {"Fax", txtFax},
                      {"Comments", txtComments},
                      {"Description", txtDescription},
                      {"Telecine Operator", txtOperator},
                      {"Assistant Editor", txtAsstEditor},
                      {"User ID", txtOwner}};
        for (const auto& f : fields)
            rs.SetField(QString::fromLatin1(f.name), f.box.Text());
        rs.Update();
        rs.Close();

        QString tracks;
        // Builds the text that LoadProjectInfo reads back: boxes 1 and 3 checked give "13", none
        // checked gives an empty text.
        chkATrack.ForEach([&](const controls::CheckBox& box) {
            if (box.Value() == controls::vbChecked) tracks += QString::number(box.Index());
        });
        dao::Recordset daily = gdbProject.OpenRecordset(QStringLiteral("Daily"), dao::dbOpenDynaset);
        // Edits the record the table opens at, the same one the tracks were loaded from.
        daily.Edit();
        daily.SetField(QStringLiteral("Audio Tracks"), tracks);
        daily.Update();
        daily.Close();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error saving project info."), QString(), kModule, QStringLiteral("SaveProjectInfo"),
                    e);
        return false;
    }
}

void frmProject::btnCancel_Click() {
    // Cancel drops what was typed; a new project still gets its configuration (Form_Unload).
    if (!gbNewProject) gsNewProjectConfig.clear();
    Hide();
}

void frmProject::Form_Unload() {
    // However a new project's information closes (OK, Cancel, Esc, the close box), the project gets the
    // configuration the window offers: the editor opened next stores it as the project's, so that the project can
    // be configured and captured into.
    if (gbNewProject) gsNewProjectConfig = cmbConfigName.Text();
}

void ShowProjectInfoWindow() {
    frmProject window;
    window.Show(controls::vbModal, &frmMDI());
    // OK and Cancel merely hide the window, which ends the modal Show. The unload is therefore
    // made here, and it runs Form_Unload while the configuration list still exists to be read.
    window.UnloadForm();
}

} // namespace strovel

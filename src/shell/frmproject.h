#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// "Project Information": the open project's [Project] row (client, contact data, episode,
// description, operator, assistant editor and owner) and, for a new project (gbNewProject), its
// default configuration and audio tracks. Shown modally; OK stores the row and hides the window,
// Cancel hides it without storing. The episode goes to character window 21 as it is typed.
class frmProject : public controls::Form {
public:
    frmProject();

    controls::Label lblClient{*this, "lblClient"};
    controls::ComboBox cmbClient{*this, "cmbClient"};
    controls::Label lblDefaultConfig{*this, "lblDefaultConfig"};
    controls::ComboBox cmbConfigName{*this, "cmbConfigName"};
    controls::TabStrip SSTab1{*this, "SSTab1"};

    // The "Project" page.
    controls::Label lblOwner{*this, "lblOwner", &SSTab1};
    controls::TextBox txtOwner{*this, "txtOwner", &SSTab1};
    controls::CommandButton btnChangeOwner{*this, "btnChangeOwner", &SSTab1};
    controls::Label lblProjectNameCaption{*this, "lblProjectNameCaption", &SSTab1};
    controls::Label lblProjectName{*this, "lblProjectName", &SSTab1};
    controls::Label lblProjectIDCaption{*this, "lblProjectIDCaption", &SSTab1};
    controls::Label lblProjectID{*this, "lblProjectID", &SSTab1};
    controls::Label lblEpisode{*this, "lblEpisode", &SSTab1};
    controls::TextBox txtEpisode{*this, "txtEpisode", &SSTab1};
    controls::Label lblDescription{*this, "lblDescription", &SSTab1};
    controls::TextBox txtDescription{*this, "txtDescription", &SSTab1};
    controls::Label lblOperator{*this, "lblOperator", &SSTab1};
    controls::TextBox txtOperator{*this, "txtOperator", &SSTab1};
    controls::Label lblAsstEditor{*this, "lblAsstEditor", &SSTab1};
    controls::TextBox txtAsstEditor{*this, "txtAsstEditor", &SSTab1};
    controls::Frame Frame1{*this, "Frame1", &SSTab1};
    controls::Label lblTracks{*this, "lblTracks", &Frame1};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}, &Frame1};

    // The "Client" page.
    controls::Label lblContact{*this, "lblContact", &SSTab1};
    controls::TextBox txtContact{*this, "txtContact", &SSTab1};
    controls::Label lblAddress{*this, "lblAddress", &SSTab1};
    controls::TextBox txtAddress{*this, "txtAddress", &SSTab1};
    controls::Label lblPhone{*this, "lblPhone", &SSTab1};
    controls::TextBox txtPhone{*this, "txtPhone", &SSTab1};
    controls::Label lblFax{*this, "lblFax", &SSTab1};
    controls::TextBox txtFax{*this, "txtFax", &SSTab1};
    controls::Label lblComments{*this, "lblComments", &SSTab1};
    controls::TextBox txtComments{*this, "txtComments", &SSTab1};

    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

private:
    void Form_Load();
    void Form_Unload();
    void LoadProjectInfo();
    bool SaveProjectInfo();
    void cmbClient_Click();
    void txtEpisode_Change();
    void btnChangeOwner_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void SendEpisode();
};

// The project information window shown modally over the main window, then unloaded.
void ShowProjectInfoWindow();

} // namespace strovel

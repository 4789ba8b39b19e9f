#pragma once

// The colour-decision window "ASC Colour Decisions" (frmCDL): the project's current ASC colour
// decision, typed or fetched from the colour-decision server, kept in the project's [Daily] row
// and sent to the unit by groups.

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace strovel {

class CurrentCDL : public controls::Form {
public:
    CurrentCDL();

    controls::Frame frmSlope{*this, "frmSlope"};
    controls::Frame frmOffset{*this, "frmOffset"};
    controls::Frame frmPower{*this, "frmPower"};
    controls::Frame frmSat{*this, "frmSat"};
    // "R:", "G:" and "B:" of the three colour frames (the labels of fields 1 to 9).
    controls::ControlArray<controls::Label> lblColour{
        *this, "lblColour", {1, 2, 3, 4, 5, 6, 7, 8, 9}, [this](int i) { return FrameOf(i); }};
    // 1 to 3 Red, Green, Blue Slope; 4 to 6 the Offsets; 7 to 9 the Powers; 10 Saturation.
    // Index 0 lies hidden in the saturation frame and is never loaded, stored or sent.
    controls::ControlArray<controls::TextBox> txtField{
        *this, "txtField", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [this](int i) { return FrameOf(i); }};
    controls::CommandButton btnGet{*this, "btnGet"};

    // While False, leaving a field sends nothing (a server reply is being applied).
    bool bSendCDLData = false;

    // Sends all ten values when the current device captures events.
    void Form_Activate();
    void LoadCDL();
    bool SaveCDL();
    // Sends one group (0 all ten, 1 slopes, 2 offsets, 3 powers, 4 saturation) to the current
    // unit, only when each of its fields reads as a number in range.
    void SendGroup(int16_t group);
    // The ten texts, fields 1 to 10.
    std::array<QString, 10> Texts() const;
    // Applies a server reply's datagram (the window is open).
    void ApplyReply(const QByteArray& datagram);

private:
    controls::Control* FrameOf(int index);
    void Form_Load();
    void Form_Unload();
    void FieldChange(int index);
    void FieldKeyPress(int index, int16_t& keyAscii);
    void LeaveField(int index);
    void SetInitialTexts();

    bool clearing_ = false;
    dao::Recordset dbCDL;
};

// The colour-decision window, created on first use.
CurrentCDL& frmCDL();

// Installs the window into the shell (menu, button, desktop), the configuration download's
// activation and the handling of udpCDL's replies.
void InstallCDLWindow();

// The group of a field: 1 slopes, 2 offsets, 3 powers, 4 saturation, 0 for index 0.
int16_t CDLGroupOf(int index);
// The [Daily] and [Events] field of each index 1 to 10.
extern const std::array<const char*, 11> kCDLFieldNames;

} // namespace strovel

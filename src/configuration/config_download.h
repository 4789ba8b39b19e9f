#pragma once

// Sending the configuration editor's configuration to a unit: the progress display under the
// editor's buttons, the download of one slot as an ordered table of phases, and the rules every
// phase shares (each command its own guarded step, the current device as destination, the
// acknowledge wait raised for single steps and put back).

#include "foundation/skip_on_error.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace strovel {

namespace dao {
class Recordset;
}

class frmConfigDetail;
struct DeviceCommand;

// Windows of later subsystems that a download refreshes when they are open: the production
// window's and the colour-decision window's activation (they send their fields to the unit) and
// the daily-roll window's repaint. Skipped while unset.
inline std::function<void()> gfnActivateProdSingle;
inline std::function<void()> gfnRepaintDailyRoll;
inline std::function<void()> gfnActivateCDL;
// The options window's "Parameters" action for a slot (its unit's parameter window).
inline std::function<void(int slot)> gfnShowUnitParameters;

// The progress display: the bar and status label take the place of Apply, OK, Cancel and Load.
void InitProgress(frmConfigDetail& form, int maximum, int minimum, const QString& caption);
void StopProgress(frmConfigDetail& form);

// One download for the slot to the current device, then the windows that depend on the
// configuration are refreshed; the editor's result tag becomes "1".
void SendConfiguration(frmConfigDetail& form, int16_t device);

// The state of one download that its phases share.
struct DownloadRun {
    frmConfigDetail& form;
    int16_t device;
    // The acknowledge wait in force when the video standard was sent; raised waits return to it.
    int16_t savedAck;
    // Set by a phase that ends the download before its end step.
    bool endedEarly = false;
};

// A phase of the download: its caption ("" runs under the caption before it), whether it runs
// for the slot, and its steps.
struct DownloadPhase {
    const char* caption;
    std::function<bool(const DownloadRun&)> runsFor;
    std::function<void(DownloadRun&)> run;
};
// The phases in the order they are sent.
const std::vector<DownloadPhase>& DownloadPhases();

// Runs the download of the slot: the entry checks, the phases and the end step.
void DownloadConfiguration(frmConfigDetail& form, int16_t device);

// --- shared rules of the phases ---

// Sends one acknowledged command with its data bytes to the current device.
void SendBytes(uint8_t addr, uint8_t id, uint8_t cmd, const QString& name, const QByteArray& data);
// The same for a catalogued command, under its own name.
void SendBytes(const DeviceCommand& command, const QByteArray& data = QByteArray());

// "Select Generator Assignment - <output>": the output's generator number, then its source's.
void AssignGenerator(const QString& output, uint8_t outputGen, uint8_t sourceGen);
// A generator number from [Code Sources]: by its field value token, or by a list's description.
uint8_t GeneratorOfToken(const QString& token);
uint8_t GeneratorOfDescription(const QString& description);

// A number as a data byte: rounded half to even, 0 to 255, else an overflow error.
uint8_t DataByte(double value);
// The leading number of a box's text as a data byte (empty or non-numeric text gives 0).
uint8_t BoxByte(const QString& text);

// The acknowledge wait times a factor for one scope, the saved wait again afterwards. A product
// that does not fit 16 bits leaves the wait as it was.
class RaisedAckWait {
public:
    RaisedAckWait(int16_t saved, int factor);
    ~RaisedAckWait();
    RaisedAckWait(const RaisedAckWait&) = delete;
    RaisedAckWait& operator=(const RaisedAckWait&) = delete;

private:
    int16_t saved_;
};
// The wait times the factor, or the wait itself when the product passes 32767.
int16_t ScaledAckWait(int16_t wait, int factor);

// The four bytes of a 32-bit parameter value, least significant first (two's complement).
QByteArray ParameterValueBytes(int32_t value);
// "Preset System Parameter " with the class and parameter numbers as Str writes them.
QString ParameterMessageName(int classNumber, int parameter);

// One device parameter row of a [System Parameters] or [Telecine Parameters] query (a Null value
// reads 0), sent by `send` under the row's acknowledge wait (x10 for class 0 parameter 10, x2 for
// parameter 39, the saved wait again afterwards); on a 0x4100 unit class 1 parameter 31 then sets
// gbProdMetaData.
struct ParameterRow {
    int classNumber;
    int parameter;
    int32_t value;
};
ParameterRow ReadParameterRow(const dao::Recordset& rows);
void SendParameterRow(const ParameterRow& row, int16_t saved, int16_t hardwareId, const std::function<void()>& send);

// The phases' own steps (each a stretch of the download).
void VideoStandardPhase(DownloadRun& run);
void DropRemotePeersPhase(DownloadRun& run);
void SystemParametersPhase(DownloadRun& run);
void CodesPhase(DownloadRun& run);
bool RemotePeerConnected();

// The decoded "Sense Video Standard" reply and the phase's decision, by bytes alone.
struct SensedStandard {
    uint8_t first = 0;     // byte 1: code and the two mode bits
    bool fixed = false;    // bit 6 or 7 set: the configured standard is sent as it is
    bool outputHD = false; // byte 4 bit 0 (only a 4-byte reply tells it)
    bool tellsOutput = false;
    int sensed = 0; // the code compared in automatic mode (with the rate flag from byte 2)
};
SensedStandard DecodeSensedStandard(const QByteArray& reply);
// The configured code compared with the sensed one: with the rate flag when the reply was longer
// than one byte.
int ConfiguredStandard(int code, bool fractional, int replyLength);

} // namespace strovel

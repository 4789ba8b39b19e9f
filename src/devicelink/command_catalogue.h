/*
 * Lists the messages a unit understands as compile-time constants and declares two senders for
 * messages whose data is a few single bytes. A constant holds the header bytes, a readable name
 * and the intended way of sending, but neither the data nor its length, which come from the
 * caller. The senders take plain bytes instead of a DeviceCommand, so the caller passes the fields
 * on and picks the sender that fits the entry's way. Several constants share one header, so a
 * header names a command on the wire but not always a single entry here.
 */
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

// How a message of the catalogue is sent.
enum class SendWay {
    // As the first enumerator this has the value 0, so an entry written without a way still
    // compiles and counts as Ack. Keep it first, or such an entry would silently change its way.
    Ack,                    // with acknowledge; refused in the NoComm state
    // Marks five entries, all under the pair 15, 0: select, broadcasting, programming and the two
    // ownership messages. Changing one of them to Ack would make it subject to refusal in the
    // NoComm state.
    AckForced,              // with acknowledge, also in the NoComm state
    NoAck,                  // without acknowledge
    // The choice depends on the unit's state at the moment of sending, so the same entry may be
    // acknowledged in one call and not in the next. A caller can't count on hearing about a
    // failure for these messages.
    NoAckWhileBroadcasting, // without acknowledge while the unit broadcasts, else with it
    // The answer is a message with content, not just an acknowledge. SendMessageBytes returns only
    // a bool, so a caller that needs the content of the reply has to use another route than the
    // two senders below.
    Query,                  // waits for the unit's reply message
};

// One message of the catalogue: its header bytes, its name (a prefix where the sender adds a
// number or text) and the way it is sent. The name goes only to the trace, the log and boxes.
struct DeviceCommand {
    // Entries are filled by position: address, ID, command, name, way. A literal above 255 in one
    // of the byte fields doesn't compile, but two swapped bytes do, and would then address another
    // part of the unit or another command.
    uint8_t bAddr;
    uint8_t bID;
    // Has a meaning only together with bAddr and bID. For example 0x2F is a factory reset under
    // 15, 0, disables the VITC generator under 1, 5 and sets the matte control under 2, 8, so
    // comparing this byte alone mixes up unrelated messages.
    uint8_t bCmd;
    // A plain pointer to a string literal keeps the struct usable in constexpr objects and costs
    // no allocation at start-up. The literal lives as long as the program, so copies of an entry
    // may share the pointer freely.
    const char* sMsgName;
    // A description for the caller, not a switch: the generic senders below have no parameter for
    // it, so editing the way of an entry doesn't by itself alter a call that already names one of
    // them.
    SendWay way;

    // Builds a new QString on each call, so the sender can append to the result without touching
    // the catalogue. Bytes are read as Latin-1, one character per byte; a name with characters
    // stored as several UTF-8 bytes would come out garbled, so keep the names in ASCII.
    QString name() const { return QString::fromLatin1(sMsgName); }
};

// Pairs bAddr, bID: 15, 0 the unit as a whole; 1, 5 time codes, KeyKode, ink and film;
// 2, 8 the character generator; 0, 1 the help status only.
inline constexpr DeviceCommand kDefineBroadcastBlock{15, 0, 0x20, "Define broadcast Block", SendWay::Ack};
// This entry and the next two are forced, while the block definition above is plain Ack. In the
// NoComm state a unit can therefore be selected, but a broadcast block can't be defined until that
// state has ended.
inline constexpr DeviceCommand kSelect{15, 0, 0x21, "Select", SendWay::AckForced};
inline constexpr DeviceCommand kBroadcasting{15, 0, 0x22, "Broadcasting", SendWay::AckForced};
inline constexpr DeviceCommand kProgramming{15, 0, 0x23, "Programming", SendWay::AckForced};
inline constexpr DeviceCommand kSetVideoStandard{15, 0, 0x24, "Set Video Standard", SendWay::Ack};
// Two entries share 0x29. This name ends in a colon and a space so that a value can follow it,
// while the cancel entry ends in a space only, for other text. The trace can tell them apart; the
// header can't.
inline constexpr DeviceCommand kSetDisplayBrightness{15, 0, 0x29, "Set Display Brightness: ", SendWay::Ack};
inline constexpr DeviceCommand kSetDisplayBrightnessCancel{15, 0, 0x29, "Set Display Brightness ", SendWay::Ack};
// The three resets have the same header and differ here only in name. What sets them apart on the
// wire has to be in the data bytes, so passing the constant for a milder reset with the data of
// another would log one reset and perform the other.
inline constexpr DeviceCommand kFactoryReset{15, 0, 0x2F, "Factory Reset", SendWay::Ack};
inline constexpr DeviceCommand kFactoryResetMost{15, 0, 0x2F, "Factory Reset Most", SendWay::Ack};
inline constexpr DeviceCommand kFactoryResetMostWithReboot{15, 0, 0x2F, "Factory Reset Most with Reboot", SendWay::Ack};
inline constexpr DeviceCommand kSenseVideoStandard{15, 0, 0x34, "Sense Video Standard", SendWay::Query};
inline constexpr DeviceCommand kSenseHardwareIdAndOptions{15, 0, 0x35, "Sense Hardware ID and Options", SendWay::Query};
// Seven version queries, from here to the boot PROM, share 15, 0, 0x36. The part being asked about
// must be chosen in the data, and a search of the catalogue by header that stops at the first
// match would return this main firmware entry for each of them.
inline constexpr DeviceCommand kSenseMainFirmwareVersion{15, 0, 0x36, "Sense Main Firmware Version", SendWay::Query};
inline constexpr DeviceCommand kSense537FlashVersion{15, 0, 0x36, "Sense 537 Flash Version", SendWay::Query};
inline constexpr DeviceCommand kSense526Version{15, 0, 0x36, "Sense 526 Version", SendWay::Query};
inline constexpr DeviceCommand kSense516Version{15, 0, 0x36, "Sense 516 Version", SendWay::Query};
inline constexpr DeviceCommand kSense3380FlashVersion{15, 0, 0x36, "Sense 3380 Flash Version", SendWay::Query};
inline constexpr DeviceCommand kSenseNetIfVersion{15, 0, 0x36, "Sense Net_IF Version", SendWay::Query};
inline constexpr DeviceCommand kSense537BootPromVersion{15, 0, 0x36, "Sense 537 Boot Prom Version", SendWay::Query};
inline constexpr DeviceCommand kSenseHeadOffsetStats{15, 0, 0x38, "Sense Head Offset Stats", SendWay::Query};
inline constexpr DeviceCommand kSenseTCHeadOffsetStats{15, 0, 0x3A, "Sense TC Head Offset Stats", SendWay::Query};
// First of ten entries on 15, 0, 0xC0. This is the general one, its name ending in a space for the
// sender to complete; those after it give particular parameters a clearer name in the trace. The
// parameter and its value still have to go into the data.
inline constexpr DeviceCommand kPresetSystemParameter{15, 0, 0xC0, "Preset System Parameter ", SendWay::Ack};
// The name is a prefix ending in a dash: with 3 appended it reads "Preset KK Biphase Rate - Parm
// 5-3". The digits are text for the trace only, so changing them here doesn't change which
// parameter is sent.
inline constexpr DeviceCommand kPresetKKBiphaseRate{15, 0, 0xC0, "Preset KK Biphase Rate - Parm 5-", SendWay::Ack};
inline constexpr DeviceCommand kPresetKKFilmType{15, 0, 0xC0, "Preset KK Film Type - Parm 5-", SendWay::Ack};
inline constexpr DeviceCommand kPresetKKMode{15, 0, 0xC0, "Preset KK Mode - Parm 5-", SendWay::Ack};
inline constexpr DeviceCommand kPresetLEDSaverMode{15, 0, 0xC0, "Preset LED saver Mode - Parm 5-", SendWay::Ack};
inline constexpr DeviceCommand kPresetTCMode{15, 0, 0xC0, "Preset TC Mode - Parm 5-", SendWay::Ack};
inline constexpr DeviceCommand kPresetTCType{15, 0, 0xC0, "Preset TC Type - Parm 5-", SendWay::Ack};
// Unlike the six names before it, this one and the next carry no parameter number and end in "to
// ", so the text added should be the new value itself.
inline constexpr DeviceCommand kPresetKKIntensity{15, 0, 0xC0, "Preset KK Intensity to ", SendWay::Ack};
inline constexpr DeviceCommand kPresetTCIntensity{15, 0, 0xC0, "Preset TC Intensity to ", SendWay::Ack};
// The only one of the ten 0xC0 entries under 15, 0 that goes without acknowledge. Don't take the
// way from the header: the same three bytes stand for Ack in the other nine.
inline constexpr DeviceCommand kPresetDebugParameter{15, 0, 0xC0, "Preset Debug Parameter ", SendWay::NoAck};
inline constexpr DeviceCommand kSenseEnvironmentVariable{15, 0, 0xD1, "Sense Envirnment Variable", SendWay::Query};
// Setting and releasing ownership use the same header, so the data must say which is meant. Both
// names end in an open bracket, which leaves the sender to add the text and the closing bracket.
inline constexpr DeviceCommand kSetOwnership{15, 0, 0xE0, "Set Strovel Ownership (", SendWay::AckForced};
inline constexpr DeviceCommand kReleaseOwnership{15, 0, 0xE0, "Release Strovel Ownership (", SendWay::AckForced};
// One of three entries named "Sense Help Status", all with command 0x06 but with the pairs 1, 5,
// then 2, 8 and 0, 1. A trace line with the name alone doesn't show which part was asked.
inline constexpr DeviceCommand kSenseHelpStatusTimeCode{1, 5, 0x06, "Sense Help Status", SendWay::Query};
// On and off are separate commands here, 0x2E and 0x2F, so the header already carries the choice.
// The generator hold and run pair and the white flag pair work the same way, with neighbouring
// command bytes.
inline constexpr DeviceCommand kEnableVITCGenerator{1, 5, 0x2E, "Enable VITC generator", SendWay::Ack};
inline constexpr DeviceCommand kDisableVITCGenerator{1, 5, 0x2F, "Disable VITC generator", SendWay::Ack};
inline constexpr DeviceCommand kGeneratorTimeHold{1, 5, 0x30, "Generator Time Hold", SendWay::Ack};
inline constexpr DeviceCommand kGeneratorTimeRun{1, 5, 0x31, "Generator Time Run", SendWay::Ack};
inline constexpr DeviceCommand kEnableWhiteFlag{1, 5, 0x38, "Enable White Flag", SendWay::Ack};
inline constexpr DeviceCommand kDisableWhiteFlag{1, 5, 0x39, "Disable White Flag", SendWay::Ack};
// The play and shuttle windows for KeyKode are 0x44 and 0x4E, while those for time code are the
// neighbours 0x8C and 0x8D. One command can't be derived from the other by adding a fixed step, so
// use the constants.
inline constexpr DeviceCommand kPresetKKPlayWindow{1, 5, 0x44, "Preset KK Play Window", SendWay::Ack};
// Film, ARRI and Matrix time code modes are three names for one command, 0x47. They aren't
// independent settings by header, so the mode has to be carried in the data.
inline constexpr DeviceCommand kPresetFilmTCMode{1, 5, 0x47, "Preset Film TC Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetARRITCMode{1, 5, 0x47, "Preset ARRI TC Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetMatrixTCMode{1, 5, 0x47, "Preset Matrix TC Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetVideoDelay{1, 5, 0x49, "Preset Video Delay", SendWay::Ack};
// KeyKode and film time code each have a head offset command of their own, 0x4B here and 0x6F
// further down. Sending one leaves the header of the other untouched, so a caller that changes
// both needs two messages.
inline constexpr DeviceCommand kPresetKeyKodeHeadOffset{1, 5, 0x4B, "Preset KeyKode Head Offset", SendWay::Ack};
inline constexpr DeviceCommand kPresetKKShuttleWindow{1, 5, 0x4E, "Preset KK Shuttle Window", SendWay::Ack};
inline constexpr DeviceCommand kPresetKKDropOutDelay{1, 5, 0x54, "Preset KK Drop Out Delay", SendWay::Ack};
inline constexpr DeviceCommand kPresetAbsoluteFrames{1, 5, 0x61, "Preset absolute frames", SendWay::Ack};
// Events 1 and 2 are told apart by the command byte, 0x62 or 0x63, not by a number in the data.
// Both go without acknowledge, so a lost preset isn't reported to the caller.
inline constexpr DeviceCommand kPresetEvent1FootAndFrames{1, 5, 0x62, "Preset Event 1 Foot and Frames", SendWay::NoAck};
inline constexpr DeviceCommand kPresetEvent2FootAndFrames{1, 5, 0x63, "Preset Event 2 Foot and Frames", SendWay::NoAck};
inline constexpr DeviceCommand kPresetEventDelayAdvance{1, 5, 0x67, "Preset Event Delay/Advance", SendWay::Ack};
inline constexpr DeviceCommand kPresetFilmTCHeadOffset{1, 5, 0x6F, "Preset Film TC Head Offset", SendWay::Ack};
// Sent without acknowledge, so the caller can't tell from the send whether the unit took the
// request.
inline constexpr DeviceCommand kGrabFrameForDLO{1, 5, 0x74, "Grab Frame for DLO", SendWay::NoAck};
inline constexpr DeviceCommand kCenterBiphaseCount{1, 5, 0x75, "Center bi-phase count", SendWay::Ack};
inline constexpr DeviceCommand kPresetFilmDelay{1, 5, 0x80, "Preset Film Delay", SendWay::Ack};
inline constexpr DeviceCommand kSelectFilmGauge{1, 5, 0x85, "Select Film Gauge", SendWay::Ack};
inline constexpr DeviceCommand kSelectFilmRate{1, 5, 0x86, "Select Film Rate", SendWay::Ack};
inline constexpr DeviceCommand kSelectEdgeEncodingFormat{1, 5, 0x87, "Select Edge Encoding Format", SendWay::Ack};
inline constexpr DeviceCommand kSelectKeyKodeJamMode{1, 5, 0x88, "Select KeyKode Jam Mode", SendWay::Ack};
inline constexpr DeviceCommand kSelectBiphaseRate{1, 5, 0x89, "Select Bi-Phase Rate", SendWay::Ack};
inline constexpr DeviceCommand kSelectVITCMode{1, 5, 0x8A, "Select VITC Mode", SendWay::Ack};
inline constexpr DeviceCommand kFrameHandling{1, 5, 0x8B, "Frame Handling", SendWay::Ack};
inline constexpr DeviceCommand kPresetTCPlayWindow{1, 5, 0x8C, "Preset TC Play Window", SendWay::Ack};
inline constexpr DeviceCommand kPresetTCShuttleWindow{1, 5, 0x8D, "Preset TC Shuttle Window", SendWay::Ack};
inline constexpr DeviceCommand kSelectGeneratorAssignment{1, 5, 0xA0, "Select Generator Assignment", SendWay::Ack};
inline constexpr DeviceCommand kSetTimeCodeAttributes{1, 5, 0xA1, "Set Time Code Attributes ", SendWay::Ack};
inline constexpr DeviceCommand kPresetVITCLines{1, 5, 0xA3, "Preset VITC Lines", SendWay::Ack};
inline constexpr DeviceCommand kPresetTelecineType{1, 5, 0xA4, "Preset Telecine Type", SendWay::Ack};
inline constexpr DeviceCommand kPresetKeyKodeNumber{1, 5, 0xA5, "Preset KeyKode Number", SendWay::Ack};
inline constexpr DeviceCommand kPresetInkKodeNumber{1, 5, 0xA6, "Preset InkKode Number", SendWay::Ack};
// First of the entries whose way depends on broadcasting. While the unit broadcasts, a sent time
// code number is not confirmed; at other times the caller can learn whether it was acknowledged.
inline constexpr DeviceCommand kPresetTimeCodeNumber{1, 5, 0xA7, "Preset Time Code Number",
                                                     SendWay::NoAckWhileBroadcasting};
// Three entries share 0xA8: the plain user bits and the variants for the next and the current tag.
// They also share their way of sending, so the constant picked affects only the name, and the tag
// must be settled in the data.
inline constexpr DeviceCommand kPresetTimeCodeUserBits{1, 5, 0xA8, "Preset Time Code User Bits",
                                                       SendWay::NoAckWhileBroadcasting};
inline constexpr DeviceCommand kPresetTimeCodeUserBitsNextTag{1, 5, 0xA8, "Preset Time Code User Bits (Next Tag)",
                                                              SendWay::NoAckWhileBroadcasting};
inline constexpr DeviceCommand kPresetTimeCodeUserBitsCurrentTag{1, 5, 0xA8, "Preset Time Code User Bits (Current Tag)",
                                                                 SendWay::NoAckWhileBroadcasting};
inline constexpr DeviceCommand kPresetWhiteFlagLines{1, 5, 0xA9, "Preset White Flag Lines", SendWay::Ack};
inline constexpr DeviceCommand kPresetANCControls{1, 5, 0xAD, "Preset ANC Controls", SendWay::Ack};
// Three entries share 0xAE but not the way: the CDL data is acknowledged when the unit isn't
// broadcasting, whereas the sync mark and the general ANC data never are. Choose the entry by its
// content, since the header doesn't reveal how it should be sent.
inline constexpr DeviceCommand kPresetCDLANCData{1, 5, 0xAE, "Preset CDL ANC Data - ", SendWay::NoAckWhileBroadcasting};
inline constexpr DeviceCommand kPresetANCDataSyncMark{1, 5, 0xAE, "Preset ANC Data - Sync Mark", SendWay::NoAck};
inline constexpr DeviceCommand kPresetANCData{1, 5, 0xAE, "Preset ANC Data - ", SendWay::NoAck};
// The 24Hz and 720p reference sources both use 0xAF, so the data has to say which of the two is
// being set.
inline constexpr DeviceCommand kReference24HzSource{1, 5, 0xAF, "24Hz Reference Source", SendWay::Ack};
inline constexpr DeviceCommand kReference720pSource{1, 5, 0xAF, "720p Reference Source", SendWay::Ack};
// Uses 0xC0 like the system parameters, but under 1, 5 instead of 15, 0. A parameter number meant
// for one list must not be sent with the address of the other.
inline constexpr DeviceCommand kPresetTelecineParameter{1, 5, 0xC0, "Preset Telecine Parameter ", SendWay::Ack};
// From here to 0x32 the entries belong to 2, 8, and their command bytes overlap those of 15, 0.
// For example 0x24 sets the video standard there and the slate duration here, so a wrong address
// pair turns one valid command into another.
inline constexpr DeviceCommand kSenseHelpStatusCharGen{2, 8, 0x06, "Sense Help Status", SendWay::Query};
inline constexpr DeviceCommand kSelectCharGenSize{2, 8, 0x20, "Select Char Gen Size", SendWay::Ack};
inline constexpr DeviceCommand kSetWindowPosition{2, 8, 0x21, "Set Window Position: ", SendWay::Ack};
// On and off share 0x22, unlike the VITC generator with its two commands. Swapping the constants
// changes only the name in the trace; the windows follow the data bytes.
inline constexpr DeviceCommand kCharGenWindowsOn{2, 8, 0x22, "Char Gen Windows On", SendWay::Ack};
inline constexpr DeviceCommand kCharGenWindowsOff{2, 8, 0x22, "Char Gen Windows Off", SendWay::Ack};
inline constexpr DeviceCommand kSelectCharGenStyle{2, 8, 0x23, "Select Char Gen Style", SendWay::Ack};
inline constexpr DeviceCommand kPresetSlateDuration{2, 8, 0x24, "Preset Slate Duration", SendWay::Ack};
inline constexpr DeviceCommand kSelectSlateMode{2, 8, 0x25, "Select Slate Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetCaptureMode{2, 8, 0x26, "Preset Capture Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetCaptureMap{2, 8, 0x27, "Preset Capture Map", SendWay::Ack};
// The only entry under 2, 8 that drops the acknowledge while the unit broadcasts. The name is a
// prefix, so the sender can add which window is meant.
inline constexpr DeviceCommand kSetWindowText{2, 8, 0x28, "Set Window ", SendWay::NoAckWhileBroadcasting};
// Follows the pattern of the display brightness: a name ending in a colon for a value and a second
// entry for cancelling, both on 0x29. The pair 2, 8 keeps it apart from the brightness command,
// which has the same command byte under 15, 0.
inline constexpr DeviceCommand kSetHorizontalCharacterSize{2, 8, 0x29, "Set Horizontal Character Size: ", SendWay::Ack};
inline constexpr DeviceCommand kSetHorizontalCharacterSizeCancel{2, 8, 0x29, "Set Horizontal Character Size ",
                                                                 SendWay::Ack};
inline constexpr DeviceCommand kSetKeyInfoMode{2, 8, 0x2A, "Set KeyInfo Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetDownconverterMode{2, 8, 0x2B, "Preset Downconverter Mode", SendWay::Ack};
// Four entries share 0x2C: a line and an end mark, each for the parameter file and for HDC
// parameters. The end is not visible in the header, so the data must mark it. All are Ack, so a
// caller can check each line before sending the next and hold back the end mark after a failure.
inline constexpr DeviceCommand kSendParameterFileLine{2, 8, 0x2C, "Send Parameter File Line", SendWay::Ack};
inline constexpr DeviceCommand kSendHDCParameter{2, 8, 0x2C, "Send HDC Parameter", SendWay::Ack};
inline constexpr DeviceCommand kSendParameterFileEOF{2, 8, 0x2C, "Send Parameter File EOF", SendWay::Ack};
inline constexpr DeviceCommand kSendHDCParameterEOF{2, 8, 0x2C, "Send HDC Parameter EOF", SendWay::Ack};
inline constexpr DeviceCommand kPresetHDZProcessModeAndFilters{2, 8, 0x2D, "Preset HDZ Process Mode and Filters",
                                                               SendWay::Ack};
inline constexpr DeviceCommand kSelectSDIProgOutMode{2, 8, 0x2E, "Select SDI Prog Out Mode", SendWay::Ack};
inline constexpr DeviceCommand kPresetMatteControl{2, 8, 0x2F, "Preset Matte Control", SendWay::Ack};
inline constexpr DeviceCommand kSenseCharOnOff{2, 8, 0x32, "Sense Char On/Off", SendWay::Query};
// The only entry under 0, 1. A constant added to this list must also go into the array below and
// raise its size of 108: too many entries for the size don't compile, but a size that is too large
// does, and fills the rest with zero bytes, a null name and Ack.
inline constexpr DeviceCommand kSenseHelpStatusUnit{0, 1, 0x06, "Sense Help Status", SendWay::Query};

// Every message of the catalogue.
inline constexpr std::array<DeviceCommand, 108> kCommandCatalogue{kDefineBroadcastBlock,
                                                                  kSelect,
                                                                  kBroadcasting,
                                                                  kProgramming,
                                                                  kSetVideoStandard,
                                                                  kSetDisplayBrightness,
                                                                  kSetDisplayBrightnessCancel,
                                                                  kFactoryReset,
                                                                  kFactoryResetMost,
                                                                  kFactoryResetMostWithReboot,
                                                                  kSenseVideoStandard,
                                                                  kSenseHardwareIdAndOptions,
                                                                  kSenseMainFirmwareVersion,
                                                                  kSense537FlashVersion,
                                                                  kSense526Version,
                                                                  kSense516Version,
                                                                  kSense3380FlashVersion,
                                                                  kSenseNetIfVersion,
                                                                  kSense537BootPromVersion,
                                                                  kSenseHeadOffsetStats,
                                                                  kSenseTCHeadOffsetStats,
                                                                  kPresetSystemParameter,
                                                                  kPresetKKBiphaseRate,
                                                                  kPresetKKFilmType,
                                                                  kPresetKKMode,
                                                                  kPresetLEDSaverMode,
                                                                  kPresetTCMode,
                                                                  kPresetTCType,
                                                                  kPresetKKIntensity,
                                                                  kPresetTCIntensity,
                                                                  kPresetDebugParameter,
                                                                  kSenseEnvironmentVariable,
                                                                  kSetOwnership,
                                                                  kReleaseOwnership,
                                                                  kSenseHelpStatusTimeCode,
                                                                  kEnableVITCGenerator,
                                                                  kDisableVITCGenerator,
                                                                  kGeneratorTimeHold,
                                                                  kGeneratorTimeRun,
                                                                  kEnableWhiteFlag,
                                                                  kDisableWhiteFlag,
                                                                  kPresetKKPlayWindow,
                                                                  kPresetFilmTCMode,
                                                                  kPresetARRITCMode,
                                                                  kPresetMatrixTCMode,
                                                                  kPresetVideoDelay,
                                                                  kPresetKeyKodeHeadOffset,
                                                                  kPresetKKShuttleWindow,
                                                                  kPresetKKDropOutDelay,
                                                                  kPresetAbsoluteFrames,
                                                                  kPresetEvent1FootAndFrames,
                                                                  kPresetEvent2FootAndFrames,
                                                                  kPresetEventDelayAdvance,
                                                                  kPresetFilmTCHeadOffset,
                                                                  kGrabFrameForDLO,
                                                                  kCenterBiphaseCount,
                                                                  kPresetFilmDelay,
                                                                  kSelectFilmGauge,
                                                                  kSelectFilmRate,
                                                                  kSelectEdgeEncodingFormat,
                                                                  kSelectKeyKodeJamMode,
                                                                  kSelectBiphaseRate,
                                                                  kSelectVITCMode,
                                                                  kFrameHandling,
                                                                  kPresetTCPlayWindow,
                                                                  kPresetTCShuttleWindow,
                                                                  kSelectGeneratorAssignment,
                                                                  kSetTimeCodeAttributes,
                                                                  kPresetVITCLines,
                                                                  kPresetTelecineType,
                                                                  kPresetKeyKodeNumber,
                                                                  kPresetInkKodeNumber,
                                                                  kPresetTimeCodeNumber,
                                                                  kPresetTimeCodeUserBits,
                                                                  kPresetTimeCodeUserBitsNextTag,
                                                                  kPresetTimeCodeUserBitsCurrentTag,
                                                                  kPresetWhiteFlagLines,
                                                                  kPresetANCControls,
                                                                  kPresetCDLANCData,
                                                                  kPresetANCDataSyncMark,
                                                                  kPresetANCData,
                                                                  kReference24HzSource,
                                                                  kReference720pSource,
                                                                  kPresetTelecineParameter,
                                                                  kSenseHelpStatusCharGen,
                                                                  kSelectCharGenSize,
                                                                  kSetWindowPosition,
                                                                  kCharGenWindowsOn,
                                                                  kCharGenWindowsOff,
                                                                  kSelectCharGenStyle,
                                                                  kPresetSlateDuration,
                                                                  kSelectSlateMode,
                                                                  kPresetCaptureMode,
                                                                  kPresetCaptureMap,
                                                                  kSetWindowText,
                                                                  kSetHorizontalCharacterSize,
                                                                  kSetHorizontalCharacterSizeCancel,
                                                                  kSetKeyInfoMode,
                                                                  kPresetDownconverterMode,
                                                                  kSendParameterFileLine,
                                                                  kSendHDCParameter,
                                                                  kSendParameterFileEOF,
                                                                  kSendHDCParameterEOF,
                                                                  kPresetHDZProcessModeAndFilters,
                                                                  kSelectSDIProgOutMode,
                                                                  kPresetMatteControl,
                                                                  kSenseCharOnOff,
                                                                  kSenseHelpStatusUnit};

// The generic senders of messages with at most eight single data bytes: the first bLength of
// b1..b8 (all eight for a count above 8) go as data to the slot (default the current device).
// SendMessageBytes says whether the unit acknowledged the message.
bool SendMessageBytes(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QString& sMsgName, uint8_t bLength, uint8_t b1,
                      uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8,
                      int iDevice = -1);
// Returns nothing, so the caller learns nothing about delivery. Only iDevice has a default; all
// eight bytes must be passed, even those beyond bLength, which are dropped. Arguments are cut to 8
// bits: 300 arrives as 44, and a bLength of 256 becomes 0 and sends no data. Larger values must be
// split into bytes by the caller, in the order the unit expects.
void SendMessageBytesNoACK(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QString& sMsgName, uint8_t bLength,
                           uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7,
                           uint8_t b8, int iDevice = -1);

} // namespace strovel

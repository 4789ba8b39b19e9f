// The interface stretch of a download. The Glimmercast chooses broadcast block 0 and takes the custom
// filter file. The Encoder's time sources decide the film time-code flags, the editor's film time-code
// frame, the generator hold or the film time-code mode and head offset, the broadcast block, and what
// the main window's toolbar button 20 and its jam menu item become.

#include "configuration/download_windows.h"

#include "configuration/config_download.h"
#include "configuration/filter_upload.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_host.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

#include <optional>

namespace strovel {

uint8_t FilmTCModeByte(uint8_t jamCode, bool arri) {
    return uint8_t(jamCode | (arri ? 0xC0 : 0x60));
}

uint8_t FilmTCHeadOffsetByte(double offset) {
    if (!(offset >= -256)) throw StrovelError(6, "Overflow");
    const double shifted = vb::RoundHalfEven(offset + 256);
    if (!(shifted <= 2147483647.0)) throw StrovelError(6, "Overflow");
    return uint8_t(int64_t(shifted) % 256);
}

namespace {

// What toolbar button 20 and the jam menu item become for a time source; unset fields stay.
struct JamSwitch {
    const char* menuCaption;
    bool menuVisible;
    int style;
    const char* toolTip;
    int image; // in ImageList1, 0 unchanged
    std::optional<int> value;
    std::optional<bool> menuChecked;
    bool emptyTag;
    std::optional<double> width;
};
const JamSwitch kFreeRunning{"", false, controls::tbrCheck, "Run Hold", 12, controls::tbrUnpressed, {}, false, {}};
const JamSwitch kArri{"ARRI TC Jam", true, controls::tbrCheck, "ARRI Time Code Jam", 19, controls::tbrPressed, true,
                      false,         {}};
const JamSwitch kMatrix{
    "Matrix TC Jam", true, controls::tbrCheck, "Matrix Time Code Jam", 21, controls::tbrPressed, true, false, {}};
const JamSwitch kNoSource{"", false, controls::tbrPlaceholder, "", 0, {}, {}, true, 360};

controls::ToolbarButton& Button20() {
    return frmMDI().Toolbar1.Buttons(MainWindowControls::kRunHoldButton);
}

void Apply(const JamSwitch& s) {
    MainWindowControls& w = frmMDI();
    SkipOnError([&] { w.mnuToolsJamOn.SetCaption(s.menuCaption); });
    SkipOnError([&] { w.mnuToolsJamOn.SetVisible(s.menuVisible); });
    SkipOnError([&] { Button20().SetStyle(s.style); });
    SkipOnError([&] { Button20().SetToolTipText(s.toolTip); });
    SkipOnError([&] { Button20().SetEnabled(true); });
    if (s.image) SkipOnError([&] { Button20().SetImage(MainWindowControls::ImageList1(s.image)); });
    if (s.value) SkipOnError([&] { Button20().SetValue(*s.value); });
    if (s.menuChecked) SkipOnError([&] { w.mnuToolsJamOn.SetChecked(*s.menuChecked); });
    if (s.emptyTag) SkipOnError([&] { Button20().SetTag(QString()); });
    if (s.width) SkipOnError([&] { Button20().SetWidth(*s.width); });
}

bool Shows(int image, int value) {
    return Button20().Image() == MainWindowControls::ImageList1(image) && Button20().Value() == value;
}

// A reader's block: the mode byte in the button's Tag and to the unit, the head offset, block 128.
void ReaderBlock(frmConfigDetail& f, const JamSwitch& s, bool arri, int pressedImage) {
    Apply(s);
    SkipOnError([&] {
        const uint8_t jamCode = LookupByte(gdbSystem, "KeyKode Jam Modes", "Description", "Code", f.cmbFilmTC.Text());
        Button20().SetTag(QString::number(FilmTCModeByte(jamCode, arri)));
    });
    SkipOnError([&] { SendBytes(kPresetFilmTCMode, QByteArray(1, char(vb::CInt(vb::Val(Button20().Tag()))))); });
    SkipOnError([&] {
        if (!f.TelecineSetupChosen()) return;
        SendBytes(kPresetFilmTCHeadOffset,
                  QByteArray(1, char(FilmTCHeadOffsetByte(vb::Val(f.lblTCHeadOffset.Caption())))));
    });
    SkipOnError([&] {
        if (Shows(pressedImage, controls::tbrUnpressed)) Button20().SetValue(controls::tbrPressed);
    });
    SkipOnError([] { DefineBroadcastBlock(128); });
}

void GlimmercastInterface(frmConfigDetail& f) {
    SkipOnError([] { DefineBroadcastBlock(0); });
    bool custom = false;
    SkipOnError([&] { custom = f.cmbHorizFilter.Text() == QLatin1String("Custom") && f.cmbHorizFilter.Visible(); });
    if (!custom) return;
    SkipOnError([&] { upload_txt(f, f.txtFilterFile.Tag()); });
    SkipOnError([&] { f.IncProgress("Done"); });
}

void EncoderInterface(frmConfigDetail& f) {
    SkipOnError([&] {
        const QString video = f.cmbVideoTime(0).Text();
        const QString audio = f.cmbAudioTime(0).Text();
        gbFreeRunning = video.contains("Free Running") || audio.contains("Free Running");
        gbARRIReader = audio.contains("ARRI Code Reader Time");
        gbMatrixReader = audio.contains("Matrix Time Code Reader Time");
    });
    const bool reader = gbARRIReader || gbMatrixReader;
    SkipOnError([&] { f.fraFilmTCSettings.SetVisible(reader); });
    SkipOnError([&] { frmMDI().mnuToolsGrabTC.SetEnabled(reader); });
    if (!gbFreeRunning && !reader) {
        Apply(kNoSource);
        SkipOnError([] { DefineBroadcastBlock(0); });
    }
    // With more than one source each block runs; the last decides what button 20 shows.
    if (gbFreeRunning) {
        Apply(kFreeRunning);
        SkipOnError([] { SendBytes(kGeneratorTimeHold); });
        SkipOnError([] {
            if (Shows(12, controls::tbrPressed)) Button20().SetValue(controls::tbrUnpressed);
        });
        SkipOnError([] { DefineBroadcastBlock(0); });
    }
    if (gbARRIReader) ReaderBlock(f, kArri, true, 19);
    if (gbMatrixReader) ReaderBlock(f, kMatrix, false, 21);
    SkipOnError([] {
        if (gaFormOpen[kFormStatus] && gfnUpdateStatusWindow) gfnUpdateStatusWindow();
    });
}

} // namespace

void InterfacePhase(DownloadRun& run) {
    if (run.device == 1)
        GlimmercastInterface(run.form);
    else
        EncoderInterface(run.form);
}

} // namespace strovel

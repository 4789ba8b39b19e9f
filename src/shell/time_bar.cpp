/*
 * Builds the main window's row of readouts and fits it to the user's display options.
 * DesignTimeBar gives the frames and labels their fixed places and first texts. DisplayOptions
 * loads switches and colours from the user INI into globals, and RebuildTimeBar carries those
 * globals over to the controls. The globals are the only connection between the two, so a changed
 * option shows only after RebuildTimeBar has run again.
 */
#include "shell/time_bar.h"
#include "foundation/skip_on_error.h"

#include "foundation/settings.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace controls;

namespace {

// The frames share one top and height so that they form a row. The digit positions count from the
// frame that holds the labels, which is why one set of offsets serves both the video and the audio
// readout.
constexpr int kFrameTop = 30;
constexpr int kFrameHeight = 492;
constexpr int kDigitTop = 180;
constexpr int kDigitHeight = 285;
constexpr double kDigitPoints = 13.5;

// A readout frame with its title centred above the digits.
void Readout(Frame& frame, int left, int width, const char* title) {
    frame.SetCaption(QLatin1String(title));
    frame.SetAlignment(2);
    frame.Move(left, kFrameTop, width, kFrameHeight);
}

// Digits in the readouts' large font, centred on their place and sized to their text. They show the codes as they
// come, an "&" too.
void Digits(Label& label, int left, int width, const QString& text) {
    // With mnemonics on, an "&" would be taken as an access-key mark and would not appear.
    label.SetUseMnemonic(false);
    label.SetCaption(text);
    label.SetAlignment(2);
    label.SetFontSize(kDigitPoints);
    label.SetAutoSize(true);
    label.Move(left, kDigitTop, width, kDigitHeight);
}

// A time code readout: hours, minutes, seconds, frames (0 to 3) and the three colons (4 to 6).
void TimeCode(ControlArray<Label>& labels) {
    // The colons fill the gaps between the pairs: the first pair spans 90 to 390, its colon 390 to
    // 480, and the second pair starts at 480.
    const int digits[] = {90, 480, 870, 1270};
    for (int i = 0; i < 4; ++i)
        Digits(labels(i), digits[i], 300, QStringLiteral("00"));
    const int colons[] = {390, 780, 1170};
    for (int i = 0; i < 3; ++i)
        Digits(labels(4 + i), colons[i], 90, QStringLiteral(":"));
}

// The pairs use indexes 0 to 3 as in TimeCode, but there are no colons, so the gaps stay empty and
// indexes 4 to 6 are not touched here.
void UserBits(ControlArray<Label>& labels) {
    const int places[] = {90, 480, 870, 1260};
    for (int i = 0; i < 4; ++i)
        Digits(labels(i), places[i], 300, QStringLiteral("00"));
}

// Film footage: prefix, perf marks, feet, "+", frames. The marks are short thick bars at one height
// each, hidden until the decoder shows the current perf's.
void Footage(ControlArray<Label>& labels, ControlArray<Label>& perfs, int prefixWidth, const QString& prefix,
             int perfLeft, int feetLeft, int plusLeft, int framesLeft) {
    // The index order is not the order on screen: "+" is label 3 but stands between the feet (1)
    // and the frames (2).
    Digits(labels(0), 60, prefixWidth, prefix);
    Digits(labels(1), feetLeft, 600, QStringLiteral("0000"));
    Digits(labels(3), plusLeft, 195, QStringLiteral("+"));
    Digits(labels(2), framesLeft, 300, QStringLiteral("00"));
    for (int i = 1; i <= 3; ++i) {
        // The marks count from 1. Their tops come out at 210, 300 and 390, each 45 high with a gap
        // of 45 below it, which keeps them within the height of the digits.
        perfs(i).Move(perfLeft, kDigitTop + 30 + (i - 1) * 90, 90, 45);
        perfs(i).SetVisible(false);
    }
}

// A display option converted as the runtime converts it; a value that does not convert leaves
// the global as it was.
template <class T, class Convert> void ReadOption(const char* key, const char* def, T& global, Convert convert) {
    try {
        global = convert(
            QVariant(ReadIni(QStringLiteral("DisplayOptions"), QLatin1String(key), QLatin1String(def), gsUserIniFile)));
    } catch (const std::exception&) {
    }
}

void ReadBool(const char* key, const char* def, bool& global) {
    ReadOption(key, def, global, [](const QVariant& v) { return vb::CBool(v); });
}

// The INI holds the colour as a decimal number: "16711680" is 0xFF0000, which is pure blue because
// blue is the highest of the three bytes.
void ReadColour(const char* key, const char* def, int32_t& global) {
    ReadOption(key, def, global, [](const QVariant& v) { return vb::CLng(v); });
}

} // namespace

// Each frame starts where the one before it ends: 100 + 1650 = 1750, 1750 + 1650 = 3400, and so on
// up to 11325. A changed width therefore means moving every frame to its right. These places hold
// until RebuildTimeBar sets new ones.
void MainWindowControls::DesignTimeBar() {
    panTimeBar.SetAlign(vbAlignTop);
    panTimeBar.SetHeight(570);
    panTimeBar.SetWidth(14175);
    Readout(panVideo, 100, 1650, "Video");
    TimeCode(lblVideoTC);
    Readout(panU1, 1750, 1650, "Video User Bits");
    UserBits(lblU1);
    Readout(panKeyKode, 3400, 2600, "KeyKode");
    Footage(lblKeyKode, linKKPerf, 1260, QStringLiteral("??000000"), 1320, 1425, 2025, 2220);
    lblKeyKode(1).SetTag(QStringLiteral("4"));
    Readout(panAudio, 6000, 1650, "Audio");
    TimeCode(lblAudioTC);
    Readout(panU3, 7650, 1650, "Audio User Bits");
    UserBits(lblU3);
    Readout(panInk, 9300, 2025, "Ink");
    Footage(lblInk, linInkPerf, 600, QStringLiteral("0000"), 735, 840, 1440, 1635);
}

void DisplayOptions() {
    ReadBool("DisplayVideoTC", "True", gbDisplayVideoTC);
    ReadBool("DisplayAudioTC", "True", gbDisplayAudioTC);
    ReadBool("DisplayKeyKode", "True", gbDisplayKeyKode);
    ReadBool("DisplayInk", "True", gbDisplayInk);
    ReadBool("DisplayVideoUserBits", "True", gbDisplayVideoUserBits);
    ReadBool("DisplayAudioUserBits", "True", gbDisplayAudioUserBits);
    ReadBool("DisplayLeftJustify", "True", gbDisplayLeftJustify);
    ReadColour("ColorVideoTC", "0", glColorVideoTC);
    ReadColour("ColorAudioTC", "16711808", glColorAudioTC);
    ReadColour("ColorKeyKode", "16711680", glColorKeyKode);
    ReadColour("ColorInk", "32768", glColorInk);
}

void RebuildTimeBar() {
    MainWindowControls& w = frmMDI();
    const auto colour = [](int32_t value) { return static_cast<OleColor>(value); };
    SkipOnError([&] {
        // Indexes 4 to 6 are the colons, which take the colour of their digits.
        for (int i = 0; i <= 6; ++i) {
            w.lblVideoTC(i).SetForeColor(colour(glColorVideoTC));
            w.lblAudioTC(i).SetForeColor(colour(glColorAudioTC));
        }
        for (int i = 0; i <= 3; ++i) {
            w.lblKeyKode(i).SetForeColor(colour(glColorKeyKode));
            w.lblInk(i).SetForeColor(colour(glColorInk));
            // User bits have no colour option of their own; they follow the time code they belong
            // to.
            w.lblU1(i).SetForeColor(colour(glColorVideoTC));
            w.lblU3(i).SetForeColor(colour(glColorAudioTC));
        }
        // A perf mark is a filled bar: its colour is its background.
        for (int i = 1; i <= 3; ++i) {
            w.linKKPerf(i).SetBackColor(colour(glColorKeyKode));
            w.linInkPerf(i).SetBackColor(colour(glColorInk));
        }
    });
    struct Slot {
        Frame& frame;
        bool shown;
    };
    // The order here is the order on screen from left to right, since the placing loop below adds
    // up the widths in this sequence.
    const Slot readouts[] = {{w.panVideo, gbDisplayVideoTC},    {w.panU1, gbDisplayVideoUserBits},
                             {w.panKeyKode, gbDisplayKeyKode},  {w.panAudio, gbDisplayAudioTC},
                             {w.panU3, gbDisplayAudioUserBits}, {w.panInk, gbDisplayInk}};
    SkipOnError([&] {
        for (const Slot& slot : readouts)
            slot.frame.SetVisible(slot.shown);
    });
    SkipOnError([&] {
        int left = 4;
        for (const Slot& slot : readouts) {
            // A hidden frame keeps its room unless left justification is on. With only Video and
            // KeyKode shown, Video goes to 4 and KeyKode to 4 + 1650 = 1654 when justified;
            // otherwise KeyKode goes to 3304, leaving the space of the video user bits empty. A
            // frame that is passed over is not moved.
            if (slot.shown || !gbDisplayLeftJustify) {
                slot.frame.SetLeft(left);
                left += slot.frame.Width();
            }
        }
    });
}

} // namespace strovel

// The editor's Windows page, acting on the unit at once: the three text-window messages go to
// their windows when their box is left, and "Preview" shows the virtual slate.

#include "configuration/frmconfigdetail.h"
#include "configuration/frmwindowdetail.h"
#include "configuration/window_rules.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"

namespace strovel {

namespace {

const char* const kTextWindowNames[] = {"Text", "Text2", "Text3"};

} // namespace

void frmConfigDetail::WireTextWindows() {
    A<TB>* boxes[] = {&txtTextMessage, &txtTextMessage2, &txtTextMessage3};
    for (int box = 1; box <= 3; ++box) {
        A<TB>& array = *boxes[box - 1];
        array.On(&controls::TextBox::GotFocus, [&array](int slot) { SelectAllText(array(slot)); });
        array.On(&controls::TextBox::LostFocus, [this, box](int slot) { SendTextMessage(box, int16_t(slot)); });
    }
    chkPreview.On(&controls::CheckBox::Click, [this](int slot) { PreviewSlate(int16_t(slot)); });
    for (int slot = 0; slot < 2; ++slot) {
        chkPreview(slot).SetCaption("Preview");
        lblTextMsg1(slot).SetCaption("1");
        lblTextMsg2(slot).SetCaption("2");
        lblTextMsg3(slot).SetCaption("3");
    }
}

void frmConfigDetail::SendTextMessage(int box, int16_t device) {
    controls::TextBox& text = box == 1   ? txtTextMessage(device)
                              : box == 2 ? txtTextMessage2(device)
                                         : txtTextMessage3(device);
    SkipOnError([&text] { text.SetText(text.Text().toUpper()); });
    bool connected = false;
    SkipOnError([&] { connected = ConnectDevice(device); });
    if (!connected) return;
    const QString name = QString::fromLatin1(kTextWindowNames[box - 1]);
    // Centring is the window's [Symbol On]; a slot without the window sends the text as it is. A clone
    // finds the row, so the grid's selection stays where it is.
    bool centre = false;
    SkipOnError([&] {
        auto rows = dbWindows(device).Recordset().Clone();
        rows.FindFirst("[Name] = ?", {name});
        centre = !rows.NoMatch() && rows["Symbol On"].toBool();
    });
    SkipOnError([&] {
        QString message = text.Text();
        SetCharWindowText(TextWindowNumber(name), message, centre, false);
    });
}

void frmConfigDetail::PreviewSlate(int16_t device) {
    bool connected = false;
    SkipOnError([&] { connected = ConnectDevice(device); });
    if (!connected) return;
    if (chkPreview(device).Value() == controls::vbChecked) {
        SkipOnError([] { SendCharGenByte(kCharGenWindowsOn, 1); });
        SkipOnError([] { ShowCharacterWindowsOn(); });
        SkipOnError([] { SendCharGenByte(kSelectSlateMode, 1); });
    } else {
        // The character windows stay on and the toolbar button keeps its state.
        SkipOnError([] { SendCharGenByte(kSelectSlateMode, 0); });
    }
}

} // namespace strovel

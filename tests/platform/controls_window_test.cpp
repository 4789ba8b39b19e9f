// A small window written on the models, driven without a display: handlers cascade in the original's
// order, and the form goes through its life (load, modal show, query unload) through a scripted host.
#include "platform/controls/controls.h"
#include "platform/error.h"
#include "support/scripted_prompts.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

using namespace strovel::controls;

namespace {

// Records which forms were shown modeless.
class RecordingHost : public WindowHost {
public:
    // The host is the installed one for exactly its own lifetime. Tests declare it before the
    // form, so the form is destroyed first, while a host is still registered.
    RecordingHost() { SetWindowHost(this); }
    ~RecordingHost() override { SetWindowHost(nullptr); }
    std::vector<QString> modeless;
    void ShowModeless(Form& form) override { modeless.push_back(form.Name()); }
    // The tests here that install this host expect modeless shows only, so a modal run arriving
    // here fails the test.
    void RunModal(Form& form) override { ADD_FAILURE() << "on-screen modal show of " << form.Name().toStdString(); }
};

// A cut-down editor: a mode list whose choice enables VITC modes, which rebuild the source lists of both
// slots, whose selection runs a source rule.
class frmEditor : public Form {
public:
    ComboBox cmbModeName{*this, "cmbModeName"};
    Label lblModeDesc{*this, "lblModeDesc"};
    Frame fraVITCMode{*this, "fraVITCMode"};
    // Members are constructed in declaration order, so fraVITCMode must stay above this line: the
    // array receives its address as the container. Sharing that frame is what makes the three
    // buttons exclude each other.
    ControlArray<OptionButton> optLines{*this, "optLines", {1, 2, 3}, &fraVITCMode};
    ControlArray<ComboBox> cmbVideoTime{*this, "cmbVideoTime", {0, 1}};
    // This array holds the single index 1, the slot its rule belongs to, so it is addressed as
    // cmbTagSource(1) and has no element 0.
    ControlArray<ComboBox> cmbTagSource{*this, "cmbTagSource", {1}};
    CommandButton btnOK{*this, "btnOK"};
    CommandButton btnCancel{*this, "btnCancel"};

    // Handlers append here as they run, so nested handlers appear in the order they were entered.
    // Tests clear it first to compare one cascade alone.
    std::vector<QString> trace;
    // Stays 0 until a button handler runs: OK sets 1, Cancel sets 2. Both handlers only hide the
    // form, so the caller can still read this afterwards.
    int result = 0;

    frmEditor() : Form("frmEditor", FormKind::Dialog) {
        cmbModeName.SetStyle(vbComboDropdownList);
        cmbVideoTime.ForEach([](ComboBox& c) { c.SetStyle(vbComboDropdownList); });
        cmbTagSource(1).SetStyle(vbComboDropdownList);
        // The frame starts disabled because no mode is chosen yet; SelectOperatingMode enables it.
        fraVITCMode.SetEnabled(false);
        btnOK.SetDefault(true);
        btnCancel.SetCancel(true);
        // The lists are filled on load, not in the constructor, so a test must load or show the
        // form before it selects an entry.
        Load = [this] {
            trace.push_back("Load");
            for (const char* mode : {"Standard", "HD Video Downconvert"})
                cmbModeName.AddItem(mode);
            cmbTagSource(1).AddItem("Video Recorder User Bits");
            cmbTagSource(1).AddItem("Film Tag");
        };
        cmbModeName.Click = [this] { SelectOperatingMode(); };
        // One handler serves the whole array, and the index doubles as the line count passed on.
        // Slot 0 is rebuilt before slot 1, which fixes the order of the trace.
        optLines.On(&OptionButton::Click, [this](int index) {
            trace.push_back("optLines " + QString::number(index));
            ChangeLines(index, 0);
            ChangeLines(index, 1);
        });
        cmbVideoTime.On(&ComboBox::Click, [this](int slot) {
            trace.push_back("VideoTime(" + QString::number(slot) + ") " + cmbVideoTime(slot).Text());
            // Slot 1 may not keep a film tag once its time source is not a film one. SetText
            // raises the tag list's Click inside this handler, so the "Tag" entry follows
            // "VideoTime(1)" in the trace.
            if (slot == 1 && !cmbVideoTime(1).Text().contains("Film") && cmbTagSource(1).Text().contains("Film"))
                cmbTagSource(1).SetText("Video Recorder User Bits");
        });
        cmbTagSource.On(&ComboBox::Click, [this](int) { trace.push_back("Tag " + cmbTagSource(1).Text()); });
        btnOK.Click = [this] {
            result = 1;
            Hide();
        };
        btnCancel.Click = [this] {
            result = 2;
            Hide();
        };
    }

    void SelectOperatingMode() {
        trace.push_back("Mode " + cmbModeName.Text());
        lblModeDesc.SetCaption(cmbModeName.Text() + " mode");
        fraVITCMode.SetEnabled(true);
        // The HD mode allows one line only, any other mode three. With highest = 1, buttons 2 and
        // 3 are disabled below; with 3, all stay enabled.
        const int highest = cmbModeName.Text() == "HD Video Downconvert" ? 1 : 3;
        optLines.ForEach([&](OptionButton& o) { o.SetEnabled(o.Index() <= highest); });
        // Both branches must rebuild the two source lists. Turning the button on raises its Click,
        // whose handler does the rebuilding; if it is already on, the rebuilding is called
        // directly and no "optLines" entry is traced.
        if (optLines(highest).Value()) {
            ChangeLines(highest, 0);
            ChangeLines(highest, 1);
        } else {
            optLines(highest).SetValue(true);
        }
    }

    void ChangeLines(int lines, int slot) {
        ComboBox& list = cmbVideoTime(slot);
        // The text has to be read before Clear drops the selection.
        const QString remembered = list.Text();
        list.Clear();
        list.AddItem("VITC 1 Reader Time");
        list.AddItem("Film Ancillary Data Reader");
        if (lines == 3)
            list.AddItem("Video LTC Reader Time");
        const int found = list.FindItem(remembered);
        // A remembered text missing from the new list falls back to the first entry: "Video LTC
        // Reader Time" is lost when lines goes from 3 to 1. Because Clear removed the selection,
        // this raises Click even when the same text is chosen again.
        list.SetListIndex(found >= 0 ? found : 0);
    }
};

TEST(Window, CodeSetValuesCascadeInTheOriginalOrder) {
    frmEditor f;
    f.LoadForm();
    // Index 1 is "Film Tag". It is selected first so that the slot 1 rule has something to correct
    // in the cascade below.
    f.cmbTagSource(1).SetListIndex(1);
    f.trace.clear();

    // The whole cascade runs inside this call: mode, button 3, slot 0, slot 1, and last the tag
    // reset by slot 1.
    f.cmbModeName.SetListIndex(0);
    EXPECT_EQ(f.trace, (std::vector<QString>{"Mode Standard", "optLines 3", "VideoTime(0) VITC 1 Reader Time",
                                             "VideoTime(1) VITC 1 Reader Time", "Tag Video Recorder User Bits"}));
    EXPECT_TRUE(f.fraVITCMode.Enabled());
    EXPECT_EQ(f.lblModeDesc.Caption(), "Standard mode");

    // Choosing the other mode moves the VITC mode; a remembered source the new list holds is kept.
    f.cmbVideoTime(1).SetText("Film Ancillary Data Reader");
    // Slot 1 already reads a film source here, so the film tag survives the rebuild and the
    // expected trace ends without a "Tag" entry.
    f.cmbTagSource(1).SetListIndex(1);
    f.trace.clear();
    f.cmbModeName.SetText("HD Video Downconvert");
    EXPECT_EQ(f.trace, (std::vector<QString>{"Mode HD Video Downconvert", "optLines 1",
                                             "VideoTime(0) VITC 1 Reader Time",
                                             "VideoTime(1) Film Ancillary Data Reader"}));
    EXPECT_TRUE(f.optLines(1).Value());
    EXPECT_FALSE(f.optLines(3).Value()) << "option buttons of one frame exclude each other";
    EXPECT_FALSE(f.optLines(3).Enabled());

    // Same mode again: the selection does not change, no Click; the caller runs the handler itself.
    f.trace.clear();
    f.cmbModeName.SetListIndex(1);
    EXPECT_TRUE(f.trace.empty());
}

TEST(Window, ModalShowGoesToThePromptServiceAndReturnsClosed) {
    strovel::test::ScriptedPrompts prompts;
    frmEditor f;
    f.SetCaption("Editor");
    // The script runs in place of the modal loop, while Show has not yet returned. The cast holds
    // because the only form shown under this name is a frmEditor.
    prompts.answerWindow("frmEditor", [](strovel::ModalWindow& window) {
        auto* editor = static_cast<frmEditor*>(FormOfModalWindow(window));
        EXPECT_TRUE(editor->ShownModal());
        // Escape reaches the button marked with SetCancel, so btnCancel's handler sets result to 2
        // and hides the form.
        EXPECT_TRUE(editor->PressEscape());
        return 0;
    });
    f.Show(vbModal);
    EXPECT_EQ(f.result, 2);
    EXPECT_EQ(f.trace.front(), "Load");
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].title, "Editor");

    // A script that leaves the form open still ends the modal show hidden.
    prompts.answerWindow("frmEditor", 0);
    f.Show(vbModal);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(std::count(f.trace.begin(), f.trace.end(), "Load"), 1) << "a loaded form is not loaded again";
}

TEST(Window, ModalShowOnScreenWithoutHostRaisesInsteadOfBlocking) {
    frmEditor f;
    // Neither a host nor scripted prompts exist in this test. The two checks after it make sure
    // the failed show leaves no modal or visible state behind.
    EXPECT_THROW(f.Show(vbModal), strovel::StrovelError);
    EXPECT_FALSE(f.ShownModal());
    EXPECT_FALSE(f.Visible());
}

TEST(Window, QueryUnloadCanCancelAndUnloadEndsTheForm) {
    RecordingHost host;
    frmEditor f;
    std::vector<int> modes;
    bool keep = true;
    // keep is captured by reference, so the same handler refuses the first close and permits the
    // second.
    f.QueryUnload = [&](bool& cancel, int mode) {
        modes.push_back(mode);
        cancel = keep;
    };
    bool unloaded = false;
    f.Unload = [&](bool&) { unloaded = true; };
    f.Show();
    EXPECT_EQ(host.modeless, std::vector<QString>{"frmEditor"});
    EXPECT_FALSE(f.UserClose());
    EXPECT_TRUE(f.Visible());
    keep = false;
    EXPECT_TRUE(f.UnloadForm());
    // The refused attempt is recorded too: first the user's close, then the unload from code.
    EXPECT_EQ(modes, (std::vector<int>{vbFormControlMenu, vbFormCode}));
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(f.Visible());
}

TEST(Window, ClosingTheMdiParentAsksAndUnloadsItsChildrenFirst) {
    Form frmMDI("frmMDI", FormKind::MdiParent);
    Form frmEvents("frmEvents", FormKind::MdiChild);
    Form frmDaily("frmDaily", FormKind::MdiChild);
    std::vector<QString> log;
    bool dailyRefuses = true;
    for (Form* f : {&frmMDI, &frmEvents, &frmDaily}) {
        // The form pointer is captured by value because the loop variable changes on every pass;
        // the log and the refusal flag are shared by reference.
        f->QueryUnload = [&log, &dailyRefuses, f](bool& cancel, int mode) {
            log.push_back(f->Name() + " QueryUnload " + QString::number(mode));
            cancel = f->Name() == "frmDaily" && dailyRefuses;
        };
        f->Unload = [&log, f](bool&) { log.push_back(f->Name() + " Unload"); };
        f->Show();
    }
    // frmEvents agrees and frmDaily refuses. Since every form is asked before one is unloaded,
    // frmEvents is still loaded afterwards.
    EXPECT_FALSE(frmMDI.UserClose());
    EXPECT_TRUE(frmEvents.Loaded()) << "a refusing child keeps every window";
    dailyRefuses = false;
    log.clear();
    EXPECT_TRUE(frmMDI.UserClose());
    // The parent is asked first with mode 0, then its children with mode 4 in the order they were
    // shown. Unloading starts with the children and ends with the parent.
    EXPECT_EQ(log, (std::vector<QString>{"frmMDI QueryUnload 0", "frmEvents QueryUnload 4", "frmDaily QueryUnload 4",
                                         "frmEvents Unload", "frmDaily Unload", "frmMDI Unload"}));
    EXPECT_TRUE(LoadedForms().empty());
}

TEST(Window, ShowingAModelessFormModallyIsRefused) {
    RecordingHost host;
    frmEditor f;
    f.Show();
    // A try block is used because the error number matters, not just the exception type.
    try {
        f.Show(vbModal);
        ADD_FAILURE() << "no error";
    } catch (const strovel::StrovelError& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST(Window, MenusAndToolbarButtonsRefuseWhatTheUserCannotReach) {
    Form f("frmMenus");
    Menu mnuTools{f, "mnuTools", "&Tools"};
    Menu mnuToolsCapture{f, "mnuToolsCapture", "Capture...", &mnuTools};
    Toolbar Toolbar1{f, "Toolbar1"};
    int menuClicks = 0;
    std::vector<int> buttons;
    mnuToolsCapture.Click = [&] { ++menuClicks; };
    // Index and value are packed into one number: button 3 pressed in gives 31, released gives 30.
    Toolbar1.ButtonClick = [&](ToolbarButton& b) { buttons.push_back(b.Index() * 10 + b.Value()); };
    Toolbar1.AddButton("Add");
    // The separator takes index 2, so "Lock" is button 3, but a click on the separator is refused.
    Toolbar1.AddButton("", "", tbrSeparator);
    Toolbar1.AddButton("Lock", "", tbrCheck);

    EXPECT_TRUE(mnuToolsCapture.UserClick());
    // Only the parent menu is disabled; the item's own state is untouched, so the refusal below
    // comes from walking up to the parent.
    mnuTools.SetEnabled(false);
    EXPECT_FALSE(mnuToolsCapture.UserClick()) << "its menu is disabled";
    EXPECT_EQ(menuClicks, 1);

    EXPECT_TRUE(Toolbar1.UserClickButton(1));
    EXPECT_FALSE(Toolbar1.UserClickButton(2));
    EXPECT_TRUE(Toolbar1.UserClickButton(3));
    EXPECT_TRUE(Toolbar1.UserClickButton(3));
    Toolbar1.Buttons("Add").SetEnabled(false);
    EXPECT_FALSE(Toolbar1.UserClickButton(1));
    // The check button has already toggled when ButtonClick runs, and refused clicks add nothing.
    EXPECT_EQ(buttons, (std::vector<int>{10, 31, 30}));
}

} // namespace

TEST(Window, SetFocusOnAFormNeedsItShownAndEnabled) {
    RecordingHost host;
    Form f("frmMain", FormKind::MdiParent);
    EXPECT_THROW(f.SetFocus(), strovel::StrovelError) << "not loaded";
    f.Show();
    EXPECT_NO_THROW(f.SetFocus());
    f.SetEnabled(false);
    EXPECT_THROW(f.SetFocus(), strovel::StrovelError);
    f.SetEnabled(true);
    // Hiding keeps the form loaded and enabled, so being hidden is the sole reason for the next
    // error.
    f.Hide();
    EXPECT_THROW(f.SetFocus(), strovel::StrovelError);
    f.UnloadForm();
}

// Which code-set properties raise which events, and when they do not.
#include "platform/controls/controls.h"
#include "platform/error.h"
#include "platform/pump.h"
#include "support/pump_until.h"

#include <gtest/gtest.h>

using namespace strovel::controls;
using strovel::StrovelError;

namespace {

// A form with one control of each kind under test. Handlers append "control.event" to log, so a
// test compares one list that shows which events came, how often and in what order.
struct Probe : Form {
    TextBox txt{*this, "txt"};
    MaskEdBox med{*this, "med"};
    ComboBox cmb{*this, "cmb"};
    ListBox lst{*this, "lst"};
    CheckBox chk{*this, "chk"};
    // Declared ahead of the options that are given its address, so it is constructed before them.
    // optA and optB sit in this frame and form one group, while optOther sits on the form itself,
    // outside that group.
    Frame fra{*this, "fra"};
    OptionButton optA{*this, "optA", &fra};
    OptionButton optB{*this, "optB", &fra};
    OptionButton optOther{*this, "optOther"};
    Label lbl{*this, "lbl"};
    UpDown upd{*this, "upd"};
    TabStrip tab{*this, "tab"};
    std::vector<QString> log;

    Probe() : Form("frmProbe") {
        txt.Change = [this] { log.push_back("txt.Change"); };
        med.Change = [this] { log.push_back("med.Change"); };
        cmb.Click = [this] { log.push_back("cmb.Click"); };
        cmb.Change = [this] { log.push_back("cmb.Change"); };
        lst.Click = [this] { log.push_back("lst.Click"); };
        chk.Click = [this] { log.push_back("chk.Click"); };
        optA.Click = [this] { log.push_back("optA.Click"); };
        optB.Click = [this] { log.push_back("optB.Click"); };
        optOther.Click = [this] { log.push_back("optOther.Click"); };
        lbl.Change = [this] { log.push_back("lbl.Change"); };
        upd.Change = [this] { log.push_back("upd.Change"); };
        upd.UpClick = [this] { log.push_back("upd.UpClick"); };
        // The handler is passed the page that was left, not the new one: going from page 0 to page
        // 2 logs "tab.Click 0".
        tab.Click = [this](int previous) { log.push_back("tab.Click " + QString::number(previous)); };
        // Three items at indexes 0 to 2 in both lists. Tests count on this: index 3 is the first
        // one out of range, and items added later to the list box start at 3.
        for (const char* item : {"Alpha", "Beta", "Gamma"}) {
            cmb.AddItem(item);
            lst.AddItem(item);
        }
    }
};

// One row of the table: prepare brings the controls to a starting state and may be null, act does
// what is tested, and events is the whole log expected from act alone. An empty list means that
// act must raise nothing.
struct Case {
    const char* what;
    std::function<void(Probe&)> prepare;
    std::function<void(Probe&)> act;
    std::vector<QString> events;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// With it, a parameter is printed as its description instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class EventRules : public ::testing::TestWithParam<Case> {};

// Each row gets a fresh Probe, so no state passes from one case to the next.
TEST_P(EventRules, RaiseWhatTheOriginalRaised) {
    Probe p;
    // A null prepare makes an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (GetParam().prepare)
        GetParam().prepare(p);
    // Drops what the preparation itself raised. In "text set to what it holds", for example, the
    // first SetText("x") logs txt.Change, and only the second one is judged.
    p.log.clear();
    GetParam().act(p);
    EXPECT_EQ(p.log, GetParam().events) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Controls, EventRules, ::testing::Values(
    Case{"text set to a new value", nullptr, [](Probe& p) { p.txt.SetText("x"); }, {"txt.Change"}},
    Case{"text set to what it holds", [](Probe& p) { p.txt.SetText("x"); }, [](Probe& p) { p.txt.SetText("x"); }, {}},
    Case{"locked text box set by code", [](Probe& p) { p.txt.SetLocked(true); }, [](Probe& p) { p.txt.SetText("y"); },
         {"txt.Change"}},
    Case{"locked text box typed into", [](Probe& p) { p.txt.SetLocked(true); },
         [](Probe& p) { p.txt.UserType('a'); }, {}},
    Case{"typing beyond MaxLength", [](Probe& p) { p.txt.SetMaxLength(1); p.txt.SetText("a"); p.txt.SetSelStart(1); },
         [](Probe& p) { p.txt.UserType('b'); }, {}},
    Case{"list index to an item", nullptr, [](Probe& p) { p.cmb.SetListIndex(1); }, {"cmb.Click"}},
    Case{"list index to the same item", [](Probe& p) { p.cmb.SetListIndex(1); },
         [](Probe& p) { p.cmb.SetListIndex(1); }, {}},
    Case{"list index -1", [](Probe& p) { p.cmb.SetListIndex(1); }, [](Probe& p) { p.cmb.SetListIndex(-1); }, {}},
    Case{"locked combo selected by code", [](Probe& p) { p.cmb.SetLocked(true); },
         [](Probe& p) { p.cmb.SetListIndex(2); }, {"cmb.Click"}},
    Case{"locked combo picked by the user", [](Probe& p) { p.cmb.SetLocked(true); },
         [](Probe& p) { p.cmb.UserSelect(2); }, {}},
    Case{"user picks the item already selected", [](Probe& p) { p.cmb.SetListIndex(2); },
         [](Probe& p) { p.cmb.UserSelect(2); }, {"cmb.Click"}},
    Case{"add, remove selected, clear", [](Probe& p) { p.cmb.SetListIndex(0); },
         [](Probe& p) { p.cmb.AddItem("Delta", 0); p.cmb.RemoveItem(1); p.cmb.Clear(); }, {}},
    Case{"drop-down list selected by text", [](Probe& p) { p.cmb.SetStyle(vbComboDropdownList); },
         [](Probe& p) { p.cmb.SetText("gamma"); }, {"cmb.Click"}},
    Case{"combo edit text typed by code", nullptr, [](Probe& p) { p.cmb.SetText("Free"); }, {"cmb.Change"}},
    Case{"list box index", nullptr, [](Probe& p) { p.lst.SetListIndex(0); p.lst.SetListIndex(0); }, {"lst.Click"}},
    Case{"check box value changes", nullptr, [](Probe& p) { p.chk.SetValue(1); p.chk.SetValue(1); p.chk.SetValue(2); },
         {"chk.Click", "chk.Click"}},
    Case{"option set on clears its group only", [](Probe& p) { p.optA.SetValue(true); p.optOther.SetValue(true); },
         [](Probe& p) { p.optB.SetValue(true); }, {"optB.Click"}},
    Case{"option already on", [](Probe& p) { p.optA.SetValue(true); }, [](Probe& p) { p.optA.SetValue(true); }, {}},
    Case{"option set off", [](Probe& p) { p.optA.SetValue(true); }, [](Probe& p) { p.optA.SetValue(false); }, {}},
    Case{"disabled option clicked by the user", [](Probe& p) { p.optA.SetEnabled(false); },
         [](Probe& p) { p.optA.UserClick(); }, {}},
    Case{"option in a disabled frame clicked", [](Probe& p) { p.fra.SetEnabled(false); },
         [](Probe& p) { p.optA.UserClick(); }, {}},
    Case{"label caption", nullptr, [](Probe& p) { p.lbl.SetCaption("a"); p.lbl.SetCaption("a"); }, {"lbl.Change"}},
    Case{"up-down arrow at its top", [](Probe& p) { p.upd.SetValue(10); }, [](Probe& p) { p.upd.UserUp(); },
         {"upd.UpClick"}},
    Case{"up-down arrow", nullptr, [](Probe& p) { p.upd.UserUp(); }, {"upd.Change", "upd.UpClick"}},
    Case{"tab page", nullptr, [](Probe& p) { p.tab.SetTab(2); p.tab.SetTab(2); }, {"tab.Click 0"}},
    Case{"mask box set to a fitting text", [](Probe& p) { p.med.SetMask("##:##"); },
         [](Probe& p) { p.med.SetText("12:3_"); }, {"med.Change"}}
));
// clang-format on

TEST(ControlErrors, RaiseTheOriginalNumbers) {
    Probe p;
    // Runs a call and gives the number of the StrovelError it throws, or 0 when it throws nothing,
    // so a missing error shows up as an unequal number. The return type is spelled out because a
    // lambda cannot deduce one from returns of different types. Exceptions of other types pass
    // through and fail the test.
    auto number = [](const std::function<void()>& f) -> long {
        try {
            f();
        } catch (const StrovelError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { p.cmb.SetListIndex(3); }), 380);
    // Reading the data of an item that is not there has its own number, 381, while selecting such
    // an item gives 380.
    EXPECT_EQ(number([&] { p.cmb.ItemData(7); }), 381);
    EXPECT_EQ(number([&] { p.chk.SetValue(3); }), 380);
    // In the drop-down list style the text can only be that of an item: "gamma" finds Gamma in the
    // table above, but "Zeta" matches none of the three.
    EXPECT_EQ(number([&] {
                  p.cmb.SetStyle(vbComboDropdownList);
                  p.cmb.SetText("Zeta");
              }),
              383);
    // With this mask a text must fit place by place: the empty text does not, and "1a:00" has a
    // letter in a digit place. The box still shows its blank places as underscores afterwards,
    // since no prompt character was set.
    p.med.SetMask("##:##");
    EXPECT_EQ(number([&] { p.med.SetText(""); }), 380);
    EXPECT_EQ(number([&] { p.med.SetText("1a:00"); }), 380);
    EXPECT_EQ(p.med.Text(), "__:__") << "a refused text leaves the box as it was";
    p.txt.SetEnabled(false);
    EXPECT_EQ(number([&] { p.txt.SetFocus(); }), 5);
    // The constructor filled the list, so index 0 would be accepted without this.
    p.lst.Clear();
    EXPECT_EQ(number([&] { p.lst.SetListIndex(0); }), 380) << "an empty list has no item 0";
}

TEST(ListControl, KeepsSelectionAndItemDataInStep) {
    Probe p;
    // The number 42 belongs to Beta at index 1. Inserting "First" at 0 pushes Beta to index 2, and
    // both the selection and the number must move with it, while NewIndex tells where the
    // insertion went.
    p.cmb.SetItemData(1, 42);
    p.cmb.SetListIndex(1);
    p.cmb.AddItem("First", 0);
    EXPECT_EQ(p.cmb.ListIndex(), 2);
    EXPECT_EQ(p.cmb.ItemData(p.cmb.ListIndex()), 42);
    EXPECT_EQ(p.cmb.NewIndex(), 0);
    // Removes the selected item itself: the selection goes to -1 and the text empties, rather than
    // passing to a neighbour.
    p.cmb.RemoveItem(2);
    EXPECT_EQ(p.cmb.ListIndex(), -1);
    EXPECT_EQ(p.cmb.Text(), "");
    p.lst.SetSorted(true);
    p.lst.Clear();
    // Sorting ignores case: an order by character code would give "Cab". The item added last, "a",
    // lands in front, so NewIndex is 0 and not 2.
    for (const char* item : {"b", "C", "a"})
        p.lst.AddItem(item);
    EXPECT_EQ(p.lst.List(0) + p.lst.List(1) + p.lst.List(2), "abC");
    EXPECT_EQ(p.lst.NewIndex(), 0);
}

TEST(ListBox, MultiSelectKeepsAMarkPerItem) {
    Probe p;
    // These go in behind Alpha, Beta and Gamma, so the list holds six items and the indexes 0 to 2
    // used below are still the first three.
    for (const char* item : {"A001", "A002", "A003"})
        p.lst.AddItem(item);
    p.lst.SetMultiSelect(vbMultiSelectSimple);
    p.log.clear();
    p.lst.SetSelected(2, true);
    p.lst.SetSelected(2, true); // no change, no Click
    // A toggle by the user also makes the item the current one, which is why ListIndex is 0 below
    // although item 2 was marked first.
    EXPECT_TRUE(p.lst.UserToggle(0));
    EXPECT_EQ(p.lst.SelCount(), 2);
    EXPECT_TRUE(p.lst.Selected(0) && !p.lst.Selected(1) && p.lst.Selected(2));
    EXPECT_EQ(p.lst.ListIndex(), 0);
    EXPECT_TRUE(p.lst.UserToggle(0));
    EXPECT_FALSE(p.lst.Selected(0));
    // One Click for marking item 2, one for toggling item 0 on and one for toggling it off. Taking
    // a mark away counts as a change too.
    EXPECT_EQ(p.log, (std::vector<QString>{"lst.Click", "lst.Click", "lst.Click"}));
    p.lst.SetEnabled(false);
    EXPECT_FALSE(p.lst.UserToggle(1));
    EXPECT_EQ(p.lst.SelCount(), 1);
}

TEST(MaskEdBox, TypesIntoPlacesAndKeepsBlanks) {
    Probe p;
    p.med.SetPromptChar(' ');
    p.med.SetMask("##:##:##:##");
    EXPECT_EQ(p.med.Text(), "  :  :  :  ");
    // Selects all 11 places, eight digits and three colons, so the first digit typed replaces the
    // whole selection and lands in the first place.
    p.med.SetSelStart(0);
    p.med.SetSelLength(11);
    EXPECT_TRUE(p.med.UserType('1'));
    EXPECT_FALSE(p.med.UserType('x')) << "a letter does not fit a digit place";
    EXPECT_TRUE(p.med.UserType('2'));
    EXPECT_TRUE(p.med.UserType('3')) << "typing skips the literal";
    EXPECT_EQ(p.med.Text(), "12:3 :  :  ");
    EXPECT_EQ(p.med.ClipText(), "123");
    // The character 8 is backspace. From "12:3 " the first one blanks the 3, and the second passes
    // the colon and blanks the 2. The literals stay where they are.
    EXPECT_TRUE(p.med.UserType(8));
    EXPECT_TRUE(p.med.UserType(8));
    EXPECT_EQ(p.med.Text(), "1 :  :  :  ") << "backspace steps back over the literal";

    // The new mask starts with an empty box. The ">" takes no place in the text and turns the
    // letters after it into capitals, typed or set by code, so the text has five characters. The
    // blank prompt lets "ab c " fit with its last place unfilled.
    p.med.SetMask(">AA AA");
    p.med.UserType('a');
    EXPECT_EQ(p.med.Text(), "A    ");
    p.med.SetText("ab c ");
    EXPECT_EQ(p.med.Text(), "AB C ");
}

TEST(TextBox, KeyPressCanChangeOrCancelTheKey) {
    Probe p;
    p.SetKeyPreview(true);
    // The key is passed by reference, and a handler that sets it to 0 cancels it. The form drops
    // '+' and the box turns letters into capitals, so "a+b" arrives as "AB".
    p.KeyPress = [](int16_t& key) {
        if (key == '+')
            key = 0;
    };
    p.txt.KeyPress = [](int16_t& key) { key = int16_t(QChar(key).toUpper().unicode()); };
    p.txt.UserType('a');
    p.txt.UserType('+');
    p.txt.UserType('b');
    EXPECT_EQ(p.txt.Text(), "AB");
    // With the A selected, the next key replaces it instead of being inserted: "AB" becomes "CB".
    p.txt.SetSelStart(0);
    p.txt.SetSelLength(1);
    p.txt.UserType('c');
    EXPECT_EQ(p.txt.Text(), "CB");
}

TEST(TextBox, KeyDownGoesToTheFormFirstWhichCanConsumeIt) {
    Probe p;
    std::vector<int> form, box;
    p.KeyDown = [&](int16_t& key, int16_t) {
        form.push_back(key);
        if (key == 38)
            key = 0;
    };
    p.txt.KeyDown = [&](int16_t& key, int16_t) { box.push_back(key); };
    int16_t up = 38, down = 40;
    // The return value tells whether the key survived the handlers. The form's handler is already
    // set here, so it is only the key preview that keeps it from being called.
    EXPECT_TRUE(p.txt.UserKeyDown(down));
    EXPECT_TRUE(form.empty()) << "without key preview the form sees nothing";
    p.SetKeyPreview(true);
    EXPECT_FALSE(p.txt.UserKeyDown(up));
    EXPECT_TRUE(p.txt.UserKeyDown(down));
    // The form sees both keys sent after the preview was switched on. The box sees 40 twice, once
    // before and once after, and never 38, because the form had set that to 0.
    EXPECT_EQ(form, (std::vector<int>{38, 40}));
    EXPECT_EQ(box, (std::vector<int>{40, 40}));
}

TEST(Focus, ValidateCanKeepTheFocusAndGotFocusCanRedirect) {
    Probe p;
    std::vector<QString> log;
    bool refuse = true;
    p.txt.Validate = [&](bool& cancel) {
        log.push_back("txt.Validate");
        cancel = refuse;
    };
    p.txt.LostFocus = [&] { log.push_back("txt.LostFocus"); };
    p.cmb.GotFocus = [&] {
        log.push_back("cmb.GotFocus");
        p.chk.SetFocus();
    };
    p.chk.GotFocus = [&] { log.push_back("chk.GotFocus"); };
    p.txt.SetFocus();
    // Validate sets cancel, so the move stops before txt.LostFocus and the focus stays in the text
    // box.
    p.cmb.SetFocus();
    EXPECT_EQ(p.ActiveControl(), &p.txt);
    refuse = false;
    // Now Validate lets the move through. The combo gets the focus, and its handler sends it on to
    // the check box from within the move, so chk is the active control when this call returns.
    p.cmb.SetFocus();
    EXPECT_EQ(log, (std::vector<QString>{"txt.Validate", "txt.Validate", "txt.LostFocus", "cmb.GotFocus",
                                         "chk.GotFocus"}));
    EXPECT_EQ(p.ActiveControl(), &p.chk);
}

// A box whose LostFocus refuses what it holds takes the focus back; the move that left it ends there.
TEST(Focus, LostFocusCanTakeTheFocusBack) {
    Probe p;
    std::vector<QString> log;
    p.txt.LostFocus = [&] {
        log.push_back("txt.LostFocus");
        p.txt.SetFocus();
    };
    p.chk.GotFocus = [&] { log.push_back("chk.GotFocus"); };
    p.txt.SetFocus();
    p.chk.SetFocus();
    EXPECT_EQ(p.ActiveControl(), &p.txt);
    // A single entry shows two things: taking the focus back inside the handler does not raise
    // LostFocus again, and the interrupted move does not go on to raise chk.GotFocus.
    EXPECT_EQ(log, (std::vector<QString>{"txt.LostFocus"}));
}

// Mouse events of a command button reach its handlers with the button, shift and place; a disabled
// button takes none, and a press moves the focus to the button first.
TEST(CommandButtonMouse, PressMoveAndRelease) {
    struct Window : Form {
        TextBox txt{*this, "txt"};
        CommandButton btn{*this, "btn"};
        Window() : Form("frmMouse") {}
    } w;
    std::vector<QString> log;
    w.txt.LostFocus = [&] { log.push_back("txt.LostFocus"); };
    // Makes a handler that logs its arguments under a given word. The inner lambda outlives this
    // call, so it copies the pointer what, which points to a string literal, and refers only to
    // log, which belongs to the test.
    auto record = [&](const char* what) {
        return [&log, what](int button, int shift, double x, double y) {
            log.push_back(QStringLiteral("%1 %2 %3 %4 %5").arg(what).arg(button).arg(shift).arg(x).arg(y));
        };
    };
    w.btn.MouseDown = record("down");
    w.btn.MouseMove = record("move");
    w.btn.MouseUp = record("up");
    w.txt.SetFocus();
    EXPECT_TRUE(w.btn.UserMouseDown(1, 2, 30, 45));
    // The x of -15 lies left of the button: moves and the release are still passed on, with the
    // place unchanged and not cut off at the edge.
    EXPECT_TRUE(w.btn.UserMouseMove(1, 0, -15, 45));
    EXPECT_TRUE(w.btn.UserMouseUp(1, 0, -15, 45));
    EXPECT_EQ(log, (std::vector<QString>{"txt.LostFocus", "down 1 2 30 45", "move 1 0 -15 45", "up 1 0 -15 45"}));
    EXPECT_EQ(w.ActiveControl(), &w.btn);
    w.btn.SetEnabled(false);
    EXPECT_FALSE(w.btn.UserMouseDown(1, 0, 30, 45));
    EXPECT_EQ(log.size(), 4u);
}

TEST(ControlArray, IndexesElementsAndPassesTheIndexToHandlers) {
    Form form("frmArray");
    ControlArray<ComboBox> cmbSource{form, "cmbSource", {0, 1}};
    std::vector<int> clicked;
    // Set before element 3 is loaded, yet it serves that element too: elements loaded later get
    // the handlers already given to the array.
    cmbSource.On(&ComboBox::Click, [&](int index) { clicked.push_back(index); });
    cmbSource.Load(3).AddItem("x");
    cmbSource(1).AddItem("y");
    cmbSource(1).SetListIndex(0);
    cmbSource(3).SetListIndex(0);
    EXPECT_EQ(clicked, (std::vector<int>{1, 3}));
    EXPECT_EQ(cmbSource(3).objectName(), "cmbSource_3");
    EXPECT_EQ(form.FindByObjectName("cmbSource_1"), &cmbSource(1));
    // Indexes may have gaps. After Load(3) the array holds 0, 1 and 3, and asking for 2 throws
    // instead of creating it.
    EXPECT_THROW(cmbSource(2), StrovelError);
    cmbSource.Unload(3);
    EXPECT_EQ(form.Find("cmbSource", 3), nullptr);
}

TEST(Timer, RunsWhileEnabledWithAnInterval) {
    Form form("frmTimer");
    Timer tmr(form, "tmr");
    int ticks = 0;
    tmr.TimerEvent = [&] { ++ticks; };
    EXPECT_FALSE(tmr.Running()) << "interval 0";
    tmr.SetInterval(5);
    EXPECT_TRUE(tmr.Running());
    // Ticks come through the event loop, so the test has to pump it. More than two may arrive
    // before the condition is checked, hence the comparison with >=.
    EXPECT_TRUE(strovel::test::WaitUntil([&] { return ticks >= 2; }));
    tmr.SetEnabled(false);
    EXPECT_FALSE(tmr.Running());
    tmr.Tick();
    EXPECT_GE(ticks, 2);
    // Nothing pumps events between here and the last check, so only the direct call to Tick could
    // change the count.
    const int before = ticks;
    tmr.Tick();
    EXPECT_EQ(ticks, before) << "a disabled timer does not run";
}

} // namespace

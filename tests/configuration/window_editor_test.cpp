#include "configuration/window_fixture.h"
#include "platform/controls/view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace strovel::test {
namespace {

using WindowEditor = WindowEditTest;

const QString kCharOn = WindowEditTest::Message(0x22, "\x01");

// The Edit button opens the editor modally; activation shows an empty Text2 with its placeholder
// and the editing bit; OK stores the row and sends the box's empty text, not the placeholder.
TEST_F(WindowEditor, EditButtonOpensTheWindowAndOkStoresAndSendsTheEmptyText) {
    Select("Text2");
    editor->tabDevices.SetTab(0);
    QStringList shown;
    prompts.answerWindow("frmWindowDetail", [&](ModalWindow& modal) {
        auto* w = dynamic_cast<frmWindowDetail*>(controls::FormOfModalWindow(modal));
        EXPECT_NE(w, nullptr);
        if (!w) return 0;
        EXPECT_EQ(w->Caption(), "Text2 Window");
        shown = Received();
        EXPECT_TRUE(w->btnDown.UserClick());
        EXPECT_TRUE(w->btnOK.UserClick());
        return 0;
    });
    ASSERT_TRUE(editor->btnEdit(0).UserClick());
    ASSERT_GE(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("20:")) << shown[0].toStdString(); // Select Char Gen Size
    EXPECT_EQ(shown.mid(1), (QStringList{Position(34, 0x80, 44, 0, 32), Text(34, "TEXT2 WINDOW"), kCharOn}));
    EXPECT_EQ(Received(),
              (QStringList{Position(34, 0x80, 45, 0, 32), Text(34, ""), Position(34, 0x00, 45, 0, 32), Text(34, "")}));
    EXPECT_EQ(Staged("Text2", "Top").toInt(), 45);
    EXPECT_EQ(frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).Value(), controls::tbrPressed);
}

TEST_F(WindowEditor, OkOnACentredTextWindowBlanksItThenSendsPositionAndText) {
    editor->txtTextMessage(0).SetText("hello");
    SetStaged("Text", "Symbol On", true);
    auto w = OpenWindow("Text");
    // Opening blanks the centred window; activation fills with "_" and sets the editing bit.
    EXPECT_EQ(Received(), (QStringList{Text(14, ""), Position(14, 0x84, 32, 0, 32),
                                       Text(14, QByteArray(14, '_') + "HELLO"), kCharOn}));
    w->txtTop.SetText("40");
    Received();
    ASSERT_TRUE(w->btnOK.UserClick());
    EXPECT_FALSE(w->Loaded());
    EXPECT_EQ(Received(),
              (QStringList{Text(14, ""), Position(14, 0x04, 40, 0, 32), Text(14, QByteArray(14, '\x1F') + "HELLO")}));
    EXPECT_EQ(Staged("Text", "Top").toInt(), 40);
    EXPECT_TRUE(Staged("Text", "Symbol On").toBool());
}

// Cancel restores the unit from the untouched row, double height as the box shows it.
TEST_F(WindowEditor, CancelOnText3SendsTheRowAndTheThirdBoxCutToTheRowLength) {
    editor->txtTextMessage3(0).SetText("hello world");
    SetStaged("Text3", "Length", 5);
    auto w = OpenWindow("Text3");
    EXPECT_EQ(Received(), (QStringList{Position(35, 0x80, 56, 0, 5), Text(35, "HELLO"), kCharOn}));
    ASSERT_TRUE(w->chkDouble.UserClick());
    ASSERT_TRUE(w->btnDown.UserClick());
    EXPECT_EQ(Received(), (QStringList{Position(35, 0x90, 56, 0, 5), Position(35, 0x90, 57, 0, 5)}));
    ASSERT_TRUE(w->btnCancel.UserClick());
    EXPECT_EQ(Received(), (QStringList{Text(35, ""), Position(35, 0x10, 56, 0, 5), Text(35, "HELLO")}));
    EXPECT_EQ(Staged("Text3", "Top").toInt(), 56);
    EXPECT_FALSE(Staged("Text3", "Double Height").toBool());
}

TEST_F(WindowEditor, ResetSendsOnlyWhatDiffersFromTheDefaults) {
    auto w = OpenWindow("Video Time Code");
    EXPECT_EQ(Received(), (QStringList{Position(1, 0xC0, 200, 0, 11), kCharOn}));
    ASSERT_TRUE(w->btnReset.UserClick());
    EXPECT_EQ(Received(), QStringList());
    ASSERT_TRUE(w->btnUp.UserClick());
    ASSERT_TRUE(w->chkOn.UserClick());
    Received();
    ASSERT_TRUE(w->btnReset.UserClick());
    EXPECT_EQ(Received(), (QStringList{Position(1, 0x80, 200, 0, 11), Position(1, 0xC0, 200, 0, 11)}));
}

// While the unit broadcasts, the toolbar button is left as it is; the windows are still switched on.
TEST_F(WindowEditor, ActivationWhileBroadcastingLeavesTheToolbarButton) {
    giCommState = giCOMM_BROADCAST;
    auto w = OpenWindow("Video Time Code");
    EXPECT_EQ(Received(), (QStringList{Position(1, 0xC0, 200, 0, 11), kCharOn}));
    EXPECT_EQ(frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).Value(), controls::tbrUnpressed);
}

// Typed positions are normalised and clamped before they are sent; moves stop at the limits and
// a Right move at the right-hand limit is taken back and sends the same position again.
TEST_F(WindowEditor, PositionBoxesAndMovesKeepTheWindowOnTheRaster) {
    auto w = OpenWindow("Video Time Code");
    Received();
    const struct {
        controls::TextBox* box;
        const char* typed;
        const char* shown;
        QString sent;
    } typing[] = {
        {&w->txtTop, "05", "16", Position(1, 0xC0, 16, 0, 11)},
        {&w->txtTop, "251", "250", Position(1, 0xC0, 250, 0, 11)},
        {&w->txtTop, "-5", "16", Position(1, 0xC0, 16, 0, 11)},
        {&w->txtLeft, "+5", "0", Position(1, 0xC0, 16, 0, 11)},
        {&w->txtLeft, ".5", ".5", Position(1, 0xC0, 16, 0, 11)},
        {&w->txtLeft, ".6", ".6", Position(1, 0xC0, 16, 1, 11)},
        {&w->txtLeft, "21", "21", Position(1, 0xC0, 16, 21, 11)},
        {&w->txtLeft, "30", "21", Position(1, 0xC0, 16, 21, 11)},
    };
    for (const auto& t : typing) {
        t.box->SetText(t.typed);
        EXPECT_EQ(t.box->Text(), t.shown) << t.typed;
        EXPECT_EQ(Received(), QStringList{t.sent}) << t.typed;
    }
    ASSERT_TRUE(w->btnRight.UserClick());
    EXPECT_EQ(w->txtLeft.Text(), "21");
    EXPECT_EQ(Received(), QStringList{Position(1, 0xC0, 16, 21, 11)});
    ASSERT_TRUE(w->btnUp.UserClick());
    EXPECT_EQ(Received(), QStringList());
    // Double height at the bottom moves the window up one step first.
    w->txtTop.SetText("250");
    Received();
    ASSERT_TRUE(w->chkDouble.UserClick());
    EXPECT_EQ(w->txtTop.Text(), "249");
    EXPECT_EQ(Received(), (QStringList{Position(1, 0xD0, 249, 21, 11), Position(1, 0xD0, 249, 21, 11)}));
    ASSERT_TRUE(w->btnDown.UserClick());
    EXPECT_EQ(Received(), QStringList());
    // Toggling the slate sends nothing; the next move carries it.
    ASSERT_TRUE(w->chkSlate.UserClick());
    EXPECT_EQ(Received(), QStringList());
    ASSERT_TRUE(w->btnLeft.UserClick());
    EXPECT_EQ(Received(), QStringList{Position(1, 0xF0, 249, 20, 11)});
}

TEST_F(WindowEditor, MediumCharactersMoveInStepsOfTwoAndOvershootToTheLimit) {
    gaRasterLimits[0].sizeCode = 2;
    auto w = OpenWindow("Video Time Code");
    EXPECT_EQ(w->iPositionScale, 2);
    w->txtTop.SetText("17");
    Received();
    ASSERT_TRUE(w->btnUp.UserClick());
    EXPECT_EQ(w->txtTop.Text(), "16");
    EXPECT_EQ(Received(), QStringList{Position(1, 0xC0, 8, 0, 11)});
}

// KeyKode: the opening sends the mode its stored switches give; the prefix switch sends the mode
// and enables the dropout indicator only with the prefix, whose length still counts when disabled.
TEST_F(WindowEditor, KeyKodeSwitchesSendTheKeyInfoMode) {
    SetStaged("KeyKode", "Field On", true);
    auto w = OpenWindow("KeyKode");
    EXPECT_EQ(Received(), (QStringList{Message(0x2A, "\x02"), Position(2, 0xC6, 224, 0, 18), kCharOn}));
    EXPECT_EQ(w->chkSymbol.Caption(), "&KeyKode Prefix");
    ASSERT_TRUE(w->chkSymbol.UserClick());
    EXPECT_FALSE(w->chkField.Enabled());
    EXPECT_EQ(Received(), (QStringList{Message(0x2A, QByteArray(1, '\0')), Position(2, 0xC2, 224, 0, 9)}));
    ASSERT_TRUE(w->chkSymbol.UserClick());
    EXPECT_TRUE(w->chkField.Enabled());
    ASSERT_TRUE(w->chkField.UserClick());
    EXPECT_EQ(Received(),
              (QStringList{Message(0x2A, "\x02"), Position(2, 0xC6, 224, 0, 18), Position(2, 0xC4, 224, 0, 17)}));
    ASSERT_TRUE(w->chkSymbol.UserClick());
    ASSERT_TRUE(w->chkSymbol.UserClick());
    EXPECT_EQ(Received(), (QStringList{Message(0x2A, QByteArray(1, '\0')), Position(2, 0xC0, 224, 0, 8),
                                       Message(0x2A, "\x01"), Position(2, 0xC4, 224, 0, 17)}));
}

TEST_F(WindowEditor, MiscellaneousTextFieldSwitchChoosesCommentsOrSceneDescription) {
    auto w = OpenWindow("Miscellaneous Text");
    EXPECT_EQ(Received(), (QStringList{Position(23, 0x80, 128, 0, 32), Text(23, "MISC TEXT (SCENE DESCR)"), kCharOn}));
    ASSERT_TRUE(w->chkField.UserClick());
    EXPECT_TRUE(gaFieldOn[0]);
    EXPECT_EQ(Received(), (QStringList{Text(23, "MISC TEXT (COMMENTS)"), Position(23, 0x82, 128, 0, 32)}));
    ASSERT_TRUE(w->chkField.UserClick());
    EXPECT_FALSE(gaFieldOn[0]);
    EXPECT_EQ(Received(), (QStringList{Text(23, "MISC TEXT (SCENE DESCR)"), Position(23, 0x80, 128, 0, 32)}));
    // OK sends only the position: the text stays as last sent.
    ASSERT_TRUE(w->btnOK.UserClick());
    EXPECT_EQ(Received(), QStringList{Position(23, 0x00, 128, 0, 32)});
}

TEST_F(WindowEditor, KeyKodeAndInkLengthsComeFromTheTemplateOneLessAt1080p24) {
    editor->cmbOutputVideoStd(0).AddItem("1080p/24");
    editor->cmbOutputVideoStd(0).SetListIndex(editor->cmbOutputVideoStd(0).NewIndex());
    gaRasterLimits[0] = {1, 0, 32, 16, 250};
    SetStaged("Ink Numbers", "Length", 3);
    auto ink = OpenWindow("Ink Numbers");
    EXPECT_EQ(Staged("Ink Numbers", "Length").toInt(), 7);
    EXPECT_EQ(ink->iTotalLength, 12);
    EXPECT_EQ(Received().value(0), Position(4, 0x84, 236, 0, 12));
    ink->btnCancel.UserClick();
    auto keykode = OpenWindow("KeyKode");
    EXPECT_EQ(Staged("KeyKode", "Length").toInt(), 7);
    EXPECT_EQ(keykode->iTotalLength, 16);
}

TEST_F(WindowEditor, DebugWindowKeepsItsDisplayNumberInRange) {
    auto w = OpenWindow("Debug");
    EXPECT_EQ(w->vMaxDebugNumber.value_or(-1), 3);
    EXPECT_TRUE(w->frmDebug.Visible());
    EXPECT_EQ(w->btnLeft.Caption(), "Prev");
    EXPECT_EQ(w->lblDebugWin.Caption(), "Link Status");
    Received();
    w->txtLeft.SetText("7");
    EXPECT_EQ(w->txtLeft.Text(), "3");
    EXPECT_EQ(w->lblDebugWin.Caption(), "Reference Status");
    EXPECT_EQ(Received(), QStringList{Position(15, 0x80, 20, 3, 20)});
    w->txtLeft.SetText(".5");
    EXPECT_EQ(w->lblDebugWin.Caption(), "");
}

// A failed row write keeps the window open with its edits.
TEST_F(WindowEditor, OkThatCannotWriteTheRowReportsAndStaysOpen) {
    auto w = OpenWindow("Video Time Code");
    w->txtTop.SetText("100");
    gdbSystem.Execute("DELETE FROM [Character Windows Temp] WHERE [Device] = 0");
    prompts.answerMsgDialog("OK", "Unexpected error saving.");
    w->btnOK.UserClick();
    EXPECT_TRUE(w->Loaded());
    EXPECT_EQ(w->txtTop.Text(), "100");
}

// On screen, the arrow keys move the window whichever control has the focus and go no further;
// other keys reach the focused box.
TEST_F(WindowEditor, ArrowKeysMoveTheWindowFromAnyControl) {
    auto w = OpenWindow("Video Time Code");
    controls::FormView view(*w, true);
    Received();
    auto* up = view.find<QPushButton>("btnUp");
    ASSERT_NE(up, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(up, &down));
    EXPECT_EQ(w->txtTop.Text(), "201");
    EXPECT_EQ(Received(), QStringList{Position(1, 0xC0, 201, 0, 11)});
    auto* left = view.find<QLineEdit>("txtLeft");
    ASSERT_NE(left, nullptr);
    left->selectAll();
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(left, &seven);
    EXPECT_EQ(w->txtLeft.Text(), "7");
    EXPECT_EQ(Received(), QStringList{Position(1, 0xC0, 201, 7, 11)});
}

} // namespace
} // namespace strovel::test

/*
 * Types text into the editor's three message boxes, and clicks its preview switch, then compares
 * the exact messages the unit emulator logged. Received empties the log as it reads it, so each
 * expected list holds just what was sent since the previous check.
 */
#include "configuration/window_fixture.h"

namespace strovel::test {
namespace {

using TextWindows = WindowEditTest;

// Leaving a message box upper-cases it and sends it to its window; centring fills half the free
// room (of 32 columns) with 0x1F, a half going to the even count, when the text is 2 or more shorter.
TEST_F(TextWindows, LeavingABoxSendsItsTextCentredByTheWindowsSymbolSwitch) {
    // The fill is half of 32 minus the length: "abc" gives 14.5 and so 14, "a" gives 15.5 and so
    // 16, while 31 characters leave one column, which stays unfilled.
    const struct {
        int box;
        QByteArray typed;
        bool centre;
        int fill;
    } cases[] = {
        {1, "abc", true, 14}, {1, "a", true, 16},   {1, "ab", true, 15},    {1, QByteArray(31, 'x'), true, 0},
        {1, "abc", false, 0}, {2, "two", true, 14}, {3, "three", false, 0}, {1, "", true, 16},
    };
    // Both arrays are indexed by box number, which starts at 1, so entry 0 is a filler.
    const char* names[] = {"", "Text", "Text2", "Text3"};
    const int numbers[] = {0, 14, 34, 35};
    Select("Video Time Code");
    for (const auto& c : cases) {
        SetStaged(names[c.box], "Symbol On", c.centre);
        controls::TextBox& box = c.box == 1   ? editor->txtTextMessage(0)
                                 : c.box == 2 ? editor->txtTextMessage2(0)
                                              : editor->txtTextMessage3(0);
        box.SetText(QString::fromLatin1(c.typed));
        box.LostFocus();
        const QByteArray upper = c.typed.toUpper();
        EXPECT_EQ(box.Text(), QString::fromLatin1(upper));
        EXPECT_EQ(Received(), QStringList{Text(numbers[c.box], QByteArray(c.fill, '\x1F') + upper)})
            << c.box << " " << c.typed.constData();
    }
    // The grid keeps its selection.
    EXPECT_EQ(editor->dbWindows(0).Recordset()["Name"].toString(), "Video Time Code");
}

// With no row there is no symbol switch to read, so "ABC" goes out without fill bytes.
TEST_F(TextWindows, ABoxWithoutItsWindowSendsTheTextUncentred) {
    gdbSystem.Execute("DELETE FROM [Character Windows Temp] WHERE [Name] = 'Text' AND [Device] = 0");
    editor->RefreshWindowList(0);
    editor->txtTextMessage(0).SetText("abc");
    editor->txtTextMessage(0).LostFocus();
    EXPECT_EQ(Received(), QStringList{Text(14, "ABC")});
}

TEST_F(TextWindows, PreviewSwitchesTheSlateOnAndOff) {
    auto& button = frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton);
    ASSERT_TRUE(editor->chkPreview(0).UserClick());
    EXPECT_EQ(Received(), (QStringList{Message(0x22, "\x01"), Message(0x25, "\x01")}));
    EXPECT_EQ(button.Value(), controls::tbrPressed);
    EXPECT_EQ(button.Image(), MainWindowControls::ImageList1(14));
    ASSERT_TRUE(editor->chkPreview(0).UserClick());
    // Switching off sends 0x25 alone and the button stays pressed. The zero byte is built by
    // count, since a "\0" literal would give an empty array.
    EXPECT_EQ(Received(), QStringList{Message(0x25, QByteArray(1, '\0'))});
    EXPECT_EQ(button.Value(), controls::tbrPressed);
}

} // namespace
} // namespace strovel::test

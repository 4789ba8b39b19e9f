/*
 * Checks the INI helpers and the window placement built on them. The pure functions are tried
 * first on literal text and rectangles: a position is written, parsed, clamped, brought back onto
 * the screen, centred and moved clear of another window. The fixture tests then send the same
 * values through a file, from SaveFormPosition to the INI text and back with RestoreFormPosition.
 * Position text runs top, left, height, width, while Move and QRect take left, top, width, height,
 * so the numbers change places between the two.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/formposition.h"
#include "foundation/settings.h"
#include "platform/controls/form.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"

using namespace strovel;

using SettingsTest = test::FolderTest;

TEST_F(SettingsTest, ReadIniAndWriteIniGoToTheFileEachTime) {
    const QString ini = folders.programFile("Strovel.ini");
    EXPECT_EQ(ReadIni("General", "LogLevel", "10", ini), "10"); // no file
    WriteIni("General", "LogLevel", "15", ini);
    WriteIni("General", "Empty", "", ini);
    // Section and key are found whatever their case.
    EXPECT_EQ(ReadIni("general", "loglevel", "10", ini), "15");
    // A key stored with an empty value gives that empty value; the default is for a key or file
    // that is missing.
    EXPECT_EQ(ReadIni("General", "Empty", "x", ini), "");
    EXPECT_EQ(ReadIni("General", "Absent", "x", ini), "x");

    // A change made behind the program's back is seen by the next read.
    QFile file(ini);
    // Appended text falls into the last section of the file, and General is the only section
    // written so far, so the new key belongs to it.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Later=yes\n");
    file.close();
    EXPECT_EQ(ReadIni("General", "Later", "no", ini), "yes");

    // A read gives back at most 1023 characters, so the last 477 of these 1500 are lost on the
    // way.
    const QString long1500(1500, QChar('x'));
    WriteIni("Desktop", "Long", long1500, ini);
    EXPECT_EQ(ReadIni("Desktop", "Long", "", ini), long1500.left(1023));

    // A path that cannot be written is no error for the caller.
    EXPECT_NO_THROW(WriteIni("General", "A", "1", folders.programFile("none/x.ini")));
    EXPECT_EQ(ReadIni("General", "A", "d", folders.programFile("none/x.ini")), "d");
}

TEST(FormPositionText, IsTopLeftHeightWidth) {
    EXPECT_EQ(FormPositionText({1200, 2400, 3000, 6000}), "1200,2400,3000,6000");
}

TEST(FormPositionParse, ClampsAndReadsAsFarAsItCan) {
    // Top and left are raised to 0, height to 405 and width to 1500. Fractions round, so 1200.4
    // gives 1200, and words count as 0 before the clamping. Values that are absent stay unset
    // instead of taking the minimum, and a fifth number is ignored.
    struct Case {
        const char* text;
        std::optional<int> top, left, height, width;
    } cases[] = {
        {"-300,-20,100,200", 0, 0, 405, 1500},
        {"1200,2400,3000,6000", 1200, 2400, 3000, 6000},
        {" 1200.4 , 2400,3000,6000", 1200, 2400, 3000, 6000},
        {"100,200", 100, 200, std::nullopt, std::nullopt},
        {"abc,def,ghi,jkl", 0, 0, 405, 1500},
        {"1,2,3,4,5", 1, 2, 405, 1500},
    };
    for (const Case& c : cases) {
        const auto place = ParseFormPosition(c.text);
        // The pointer access below needs a value, so a failed parse ends the test here.
        ASSERT_TRUE(place) << c.text;
        EXPECT_EQ(place->top, c.top) << c.text;
        EXPECT_EQ(place->left, c.left) << c.text;
        EXPECT_EQ(place->height, c.height) << c.text;
        EXPECT_EQ(place->width, c.width) << c.text;
    }
    // Empty text gives no position at all, unlike "abc,def,ghi,jkl", which gives the minimum one.
    EXPECT_FALSE(ParseFormPosition(""));
}

TEST(FormPositionScreen, AWindowOffTheScreenComesBack) {
    const QRect screen(0, 0, 12000, 9000);
    // The order is top, left, height, width. The third window lies wholly outside, so it goes to
    // top 9000 - 3000 = 6000 and left 12000 - 4000 = 8000. The last one is larger than the screen
    // but overlaps it, so neither its place nor its size changes.
    struct Case {
        FormPosition in, out;
    } cases[] = {
        {{1000, 1000, 3000, 4000}, {1000, 1000, 3000, 4000}},   // on screen
        {{8000, 11000, 3000, 4000}, {8000, 11000, 3000, 4000}}, // partly visible: stays
        {{20000, 30000, 3000, 4000}, {6000, 8000, 3000, 4000}}, // beyond the right and bottom edges
        {{0, 0, 20000, 30000}, {0, 0, 20000, 30000}},
    };
    for (const Case& c : cases) {
        const FormPosition out = KeepOnScreen(c.in, screen);
        EXPECT_EQ(FormPositionText(out), FormPositionText(c.out)) << FormPositionText(c.in).toStdString();
    }
}

TEST(FormPositionCentre, OverTheMainWindowOrTheScreen) {
    const QRect screen(0, 0, 12000, 9000);
    // Left is 1000 + (6000 - 2000) / 2 = 3000 and top is 500 + (4000 - 1000) / 2 = 2000.
    EXPECT_EQ(CenteredTopLeft(2000, 1000, QRect(1000, 500, 6000, 4000), screen), QPoint(3000, 2000));
    EXPECT_EQ(CenteredTopLeft(2000, 1000, std::nullopt, screen), QPoint(5000, 4000));
}

// A window kept inside the screen and off another one where the screen leaves room: beside it, or
// above or below it when neither side has room, else covering as little of it as it can.
TEST(FormPositionClear, InsideTheScreenAndOffAnotherWindow) {
    const QRect screen(0, 0, 19200, 12000);
    // Moved left, the window ends where the other begins: 7000 - 4000 = 3000. Moved right, it
    // starts at the other's edge, 1000 + 9000 = 10000, as 1000 leaves no room for a width of 4000
    // on the left. In the last case x is only pulled in to 19200 - 4000 = 15200.
    const struct {
        const char* name;
        QRect window, other;
        QPoint at;
    } cases[] = {
        {"clear already", {0, 8000, 4000, 3000}, {6000, 1000, 6000, 5000}, {0, 8000}},
        {"off the screen's bottom", {0, 10000, 4000, 3000}, {10000, 0, 2000, 2000}, {0, 9000}},
        {"over it: moved left", {6000, 4000, 4000, 3000}, {7000, 3000, 6000, 5000}, {3000, 4000}},
        {"over it: moved right", {8000, 4000, 4000, 3000}, {1000, 3000, 9000, 5000}, {10000, 4000}},
        {"no room beside: moved below", {2000, 1000, 4000, 3000}, {1000, 1000, 17000, 5000}, {2000, 6000}},
        {"no room anywhere: least covered", {0, 0, 19200, 7000}, {0, 3000, 19200, 6000}, {0, 0}},
        {"no other window", {30000, 500, 4000, 3000}, {}, {15200, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceClearOf(c.window, c.other, screen), c.at) << c.name;
}

TEST(DesktopKeysTest, WindowsFindTheirKeys) {
    EXPECT_EQ(DesktopPositionKey("frmEvents"), "EventLogPosition");
    EXPECT_EQ(DesktopGridKeyBase("frmEvents"), "EventLogGrid");
    EXPECT_EQ(DesktopGridKeyBase("frmTCHeadOffset"), DesktopGridKeyBase("frmHeadOffset"));
    // An empty key means no stored position, and an unknown form name gets the same answer.
    EXPECT_EQ(DesktopPositionKey("frmHeadOffset"), "");
    EXPECT_EQ(DesktopPositionKey("frmNone"), "");
}

namespace {
// A plain window model to place.
struct PlainForm : controls::Form {
    // The default name is one that has a position key; the centring test passes its own names.
    PlainForm(const QString& name = "frmEvents") : Form(name) {}
};
} // namespace

TEST_F(SettingsTest, WindowsSaveAndRestoreTheirPlace) {
    const QString ini = folders.programFile("USER1.INI");
    PlainForm form;
    form.Move(2400, 1200, 6000, 3000);
    SaveFormPosition(form, ini, "Desktop", "EventLogPosition");
    EXPECT_EQ(ReadIni("Desktop", "EventLogPosition", "", ini), "1200,2400,3000,6000");

    // Maximised or minimised: the stored value stays as it was.
    form.Move(0, 0, 9000, 9000);
    form.SetWindowState(controls::vbMaximized);
    SaveFormPosition(form, ini, "Desktop", "EventLogPosition");
    EXPECT_EQ(ReadIni("Desktop", "EventLogPosition", "", ini), "1200,2400,3000,6000");

    // A second form has none of the first one's values, so a match can come from the file alone.
    PlainForm other;
    RestoreFormPosition(other, ini, "Desktop", "EventLogPosition");
    EXPECT_EQ(FormPositionText({other.Top(), other.Left(), other.Height(), other.Width()}), "1200,2400,3000,6000");

    // The limits of the parser hold for a restored window too, even when the file was edited by
    // hand.
    WriteIni("Desktop", "EventLogPosition", "-300,-20,100,200", ini);
    RestoreFormPosition(other, ini, "Desktop", "EventLogPosition");
    EXPECT_EQ(FormPositionText({other.Top(), other.Left(), other.Height(), other.Width()}), "0,0,405,1500");

    // Far off the screen (a display that has gone): back where it can be seen.
    WriteIni("Desktop", "EventLogPosition", "900000,900000,3000,6000", ini);
    RestoreFormPosition(other, ini, "Desktop", "EventLogPosition");
    const QRect screen = ScreenTwips();
    EXPECT_TRUE(screen.intersects(QRect(other.Left(), other.Top(), other.Width(), other.Height())));

    // An empty or missing value changes nothing.
    other.Move(10, 20, 3000, 4000);
    RestoreFormPosition(other, ini, "Desktop", "Missing");
    EXPECT_EQ(other.Left(), 10);
}

TEST(CenterFormTest, OverTheMainWindowWhenItIsOpen) {
    PlainForm dialog("frmClientDetail");
    dialog.Move(0, 0, 2000, 1000);
    const QRect screen = ScreenTwips();
    CenterForm(dialog);
    EXPECT_EQ(dialog.Left(), (screen.width() - 2000) / 2);
    EXPECT_EQ(dialog.Top(), (screen.height() - 1000) / 2);

    PlainForm main("frmMDI");
    main.Move(1000, 500, 6000, 4000);
    // The main window is registered by pointer and is a local here, so it must be unregistered
    // before the test returns.
    SetMainWindowForm(&main);
    CenterForm(dialog);
    SetMainWindowForm(nullptr);
    EXPECT_EQ(dialog.Left(), 3000);
    EXPECT_EQ(dialog.Top(), 2000);
}

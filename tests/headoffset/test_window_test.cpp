// The test window: what it shows of the Encoder's replies, and a KeyKode Test from the table through
// the Encoder emulator.

#include "table_fixture.h"

#include "configuration/config_globals.h"

namespace strovel::test {
namespace {

using namespace headoffset;

// A reply of nine bytes: jam reason, perf, error, scan track, -, flags, stopped, pulldown, byte 9.
QByteArray Reply(int jam, int perf, int error, int scan, int pulldown, int ninth) {
    // The casts are needed because braces refuse a narrowing int; each keeps the low eight bits,
    // so 0xF6 goes in as the byte that reads -10 when signed.
    const char bytes[] = {char(jam), char(perf), char(error), char(scan), 0, 5, 0, char(pulldown), char(ninth)};
    // The length is given because the bytes contain zeros: without it the reply would end at the
    // first one.
    return QByteArray(bytes, 9);
}

// One comparable value for all a reply can change, so a row checks every label at once; biphase
// holds what is shown of the error byte.
struct Shown {
    QString jam, biphase, perf, scan, pulldown;
    bool underlined;
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print both sides as readable text.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << QStringList{s.jam, s.biphase, s.perf, s.scan, s.pulldown}.join('|').toStdString()
              << (s.underlined ? " underlined" : "");
}
Shown Labels(const frmHOTest& t) {
    return {t.lblKKJam.Caption(), t.lblBiphase.Caption(), t.lblKKPerf.Caption(), t.lblScanTrack.Caption(),
            t.lblPulldown.Caption(), t.lblPulldown.FontUnderline()};
}

TEST(HeadOffsetTestWindow, EachPassingReplyShowsTheReadingsAndOthersChangeNothing) {
    const Shown blank{"", "", "", "", "", false};
    // Error bytes 0x7E, 0x7F and 0x81 show a marker and turn the perf into "?", while 0x80 is a
    // plain 128. Pulldown 4 and 9 both show D, told apart by the underline alone. In the ARRI and
    // Matrix rows the perf label comes from the ninth byte less 20, so 23 shows 3. Too short a
    // reply leaves the labels blank, but an empty one shows "No reply".
    const struct {
        OffsetTable table;
        const char* gauge;
        QByteArray reply;
        Shown shown;
    } cases[] = {
        {OffsetTable::KeyKode, "FG354P", Reply(0, 2, 0xF6, 0xFE, 9, 0), {"", "-10", "2", "-2", "D", true}},
        {OffsetTable::KeyKode, "FG354P", Reply(7, 9, 0x80, 0x80, 4, 0x3F), {"KeyKode Jam Reason 7", "128", "9", "128", "D", false}},
        {OffsetTable::KeyKode, "FG354P", Reply(1, 2, 0x7E, 0, 8, 0), {"Feet Different", "?", "?", "0", "?", true}},
        {OffsetTable::KeyKode, "FG354P", Reply(0, 2, 0x7F, 0, 0, 0), {"", " > Max", "?", "0", "?", false}},
        {OffsetTable::KeyKode, "FG354P", Reply(0, 2, 0x81, 0, 5, 0), {"", " > -Max", "?", "0", "A", true}},
        {OffsetTable::KeyKode, "FG353P", Reply(0, 3, 5, 0, 1, 0), {"", "5", "3", "0", "A", false}},
        {OffsetTable::KeyKode, "FG353P", Reply(0, 4, 5, 0, 1, 0), blank},
        {OffsetTable::KeyKode, "FG354P", Reply(0, 2, 5, 0, 1, 0x40), blank},
        {OffsetTable::KeyKode, "FG354P", Reply(0, 2, 5, 0, 1, 0x80).left(8), blank},
        {OffsetTable::KeyKode, "FG354P", QByteArray(), {"No reply", "", "", "", "", false}},
        {OffsetTable::ARRI, "FG354P", Reply(2, 7, 3, 0, 1, 20), {"Time Different", "3", "0", "0", "A", false}},
        {OffsetTable::Matrix, "FG353P", Reply(0, 4, 0xFB, 0, 1, 18), blank},
        {OffsetTable::Matrix, "FG354P", Reply(0, 4, 0xFB, 0, 1, 23), {"", "-5", "3", "0", "A", false}},
    };
    for (const auto& c : cases) {
        // A new window for each row, so that a row expecting blank labels can't see readings left
        // by the row before.
        frmHOTest t(c.table, c.gauge, "FR3060I");
        t.LoadForm();
        // The bytes are handed over directly, without the timer or the unit, so replies the
        // emulator would not give can be tried too.
        t.ShowReply(c.reply);
        EXPECT_EQ(Labels(t), c.shown) << c.reply.toHex(' ').toStdString() << " " << c.gauge;
        t.UnloadForm();
    }
}

TEST(HeadOffsetTestWindow, FilmTimeCodeTestsNameTheirKindAndHideTheKeyKodeReadings) {
    frmHOTest kk(OffsetTable::KeyKode, "FG354P", "FR3060I");
    kk.LoadForm();
    EXPECT_EQ(kk.lblMessage.Caption(),
              "Testing KeyKode head offset for FG354P at FR3060I\r\n\r\nRecord section of film with reference frame and "
              "check Encoder KeyKode window on tape \r\nfor accuracy.\r\nPress Okay when done.");
    // The counterpart of the hidden labels below: a window that hid the pulldown for every table
    // would fail here.
    EXPECT_TRUE(kk.lblPulldown.Visible());
    EXPECT_EQ(kk.Label1(2).Caption(), "KK Perf:");
    frmHOTest matrix(OffsetTable::Matrix, "FG353P", "FR2550I");
    matrix.LoadForm();
    EXPECT_TRUE(matrix.lblMessage.Caption().startsWith("Testing Matrix head offset for FG353P at FR2550I\r\n\r\nRecord "
                                                        "section of film with reference frame and check Encoder Audio "
                                                        "TC window on tape "));
    EXPECT_EQ(matrix.Label1(1).Caption(), "Bi-phase/TC Diff:");
    EXPECT_EQ(matrix.Label1(2).Caption(), "TC Phase:");
    EXPECT_EQ(matrix.Label1(3).Caption(), "TC Jam:");
    for (const controls::Label* hidden : {&matrix.Label1(0), &matrix.lblScanTrack, &matrix.Label1(6), &matrix.lblPulldown})
        EXPECT_FALSE(hidden->Visible()) << hidden->objectName().toStdString();
}

class TableTestTest : public HeadOffsetTableTest {};

TEST_F(TableTestTest, KeyKodeTestSetsTheUnitUpPollsItAndRestoresTheJamModeAfter) {
    StartUnit(1024);
    gbVideo525 = true;
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 1000 WHERE [Telecine] = 'SYSTEM DEFAULT'");
    InTable("SYSTEM DEFAULT", "KeyKode", [&](HeadOffsetTable& t) {
        SelectGauge(t, "FG354P");
        // Drops what opening the table and choosing the gauge sent, so the commands read below
        // come from the test alone.
        unit.clearCommands();
        // Set before the Test click, since the checks inside run while that click holds the window
        // open.
        prompts.answerWindow("frmHOTest", [&](ModalWindow& window) {
            auto& test = dynamic_cast<frmHOTest&>(*controls::FormOfModalWindow(window));
            EXPECT_EQ(test.Caption(), "Head Offset Test");
            EXPECT_TRUE(test.lblMessage.Caption().startsWith("Testing KeyKode head offset for FG354P at FR3060I"));
            EXPECT_EQ(test.Timer1.Interval(), 2000);
            EXPECT_TRUE(test.Timer1.Running());
            const QStringList setup = Received();
            // The stored 1000 is 0x03E8 and goes out low byte first, as E803.
            EXPECT_TRUE(setup.contains("4B:E803")) << setup.join(' ').toStdString();
            EXPECT_EQ(gsConfigCaption, "Head Offset Test");
            // The emulator answers the query with eight bytes, which show nothing.
            test.Timer1.Tick();
            // The first tick shortens the wait from 2000 to 200; ticking by hand spares the test
            // the real delay.
            EXPECT_EQ(test.Timer1.Interval(), 200);
            EXPECT_TRUE(Received().contains("38:"));
            EXPECT_EQ(test.lblBiphase.Caption(), "");
            EXPECT_TRUE(test.btnOkay.UserClick());
            // A timer still running could send another 38 query after the closing command expected
            // last below.
            EXPECT_FALSE(test.Timer1.Running());
            return 0;
        });
        EXPECT_TRUE(t.btnTest.UserClick());
        // Read before Cancel, so that nothing the table sends on closing can take the last place.
        EXPECT_EQ(Received().last(), "88:00");
        EXPECT_TRUE(t.btnCancel.UserClick());
    });
    // Shows that the window did open; otherwise the checks in its handler would be skipped
    // unnoticed.
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test

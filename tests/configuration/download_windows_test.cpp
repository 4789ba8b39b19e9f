/*
 * Tests the last two stretches of a configuration download, the character windows and the
 * interface setup, first through their byte helpers and then against the unit emulator. A fixture
 * opens the editor on a library configuration, starts a unit with a given hardware id and runs one
 * phase at a time. The tests then compare the logged messages, the captions and the global flags.
 * Staging rows, editor controls and the ini file are the inputs, so they must be set before the
 * phase runs. The log builds up over runs, which is why loops clear it between cases. The final
 * test runs whole downloads and compares their tail with golden files.
 */
#include "download_fixture.h"

#include "configuration/download_windows.h"
#include "devicelink/message_builders.h"
#include "events/frmevents.h"
#include "foundation/footage.h"
#include "platform/error.h"
#include "production/prod_metadata.h"

#include <QTemporaryDir>

namespace strovel::test {

namespace {

// Upper-case hex with a space between bytes, the form used in the emulator's message lines.
// QByteArray::toHex gives lower case, hence the toUpper.
QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

// The duration goes out as two bytes, high byte first: 300 is 0x012C, so "01 2C". 0 and 65535 are
// the ends of the accepted range. 65535.5 already throws, so a fraction above the limit is refused
// and not rounded or cut to fit.
TEST(DownloadWindowBytes, ComputedBytes) {
    EXPECT_EQ(Hex(SlateDurationData(300)), "01 2C");
    EXPECT_EQ(Hex(SlateDurationData(0)), "00 00");
    EXPECT_EQ(Hex(SlateDurationData(65535)), "FF FF");
    for (double frames : {-5.0, 70000.0, 65535.5})
        EXPECT_THROW(SlateDurationData(frames), StrovelError) << frames;

    // The low byte does not matter in the 0x20 family: 0x2000, 0x2005 and 0x20FF are all accepted.
    for (int id : {0x2000, 0x2005, 0x20FF, 0x0400, 0x0500, 0x4100, 0x6800, 0x4500})
        EXPECT_TRUE(TakesSDIProgramOutput(id)) << id;
    // Near misses of the ids above: 8197 + 0x4000 is 0x6005, which is refused although 0x2005 is
    // accepted, and 4096 is 0x1000. The high byte must therefore match as a whole, not by a single
    // bit.
    for (int id : {4096, 256, 512, 517, 2048, 2560, 8197 + 0x4000})
        EXPECT_FALSE(TakesSDIProgramOutput(id)) << id;

    // The length is an upper bound: "hello world" is cut to five characters, while "ab" stays two
    // long and is not padded. A negative length throws.
    EXPECT_EQ(WindowMessage("hello world", 5), "HELLO");
    EXPECT_EQ(WindowMessage("ab", 5), "AB");
    EXPECT_THROW(WindowMessage("ab", -1), StrovelError);

    // The flag picks the base, 0xC0 when true and 0x60 when false, and the mode number is added in
    // the low bits. Mode 2 thus gives 0xC2 or 0x62. The interface test below sees the first with
    // the ARRI reader and the second with the Matrix reader.
    EXPECT_EQ(FilmTCModeByte(2, true), 0xC2);
    EXPECT_EQ(FilmTCModeByte(2, false), 0x62);
    EXPECT_EQ(FilmTCModeByte(0, true), 0xC0);
    struct Offset {
        double caption;
        int byte;
    };
    // The byte is the low byte of the rounded offset, with negatives wrapped by 256: -3 becomes
    // 253 (0xFD) and 300 becomes 44 (0x2C). Halves round to the even neighbour, so 254.5 gives 254
    // (0xFE), while 255.5 gives 256, whose low byte is 0.
    for (const Offset& o : {Offset{-3, 0xFD}, Offset{0, 0}, Offset{300, 0x2C}, Offset{255.5, 0}, Offset{-1, 0xFF},
                            Offset{-256, 0}, Offset{254.5, 0xFE}})
        EXPECT_EQ(FilmTCHeadOffsetByte(o.caption), o.byte) << o.caption;
    EXPECT_THROW(FilmTCHeadOffsetByte(-300), StrovelError);
    // -256 is the lowest offset accepted. -256.5 would round to the even -256 and pass, so this
    // line pins that the limit applies to the unrounded value.
    EXPECT_THROW(FilmTCHeadOffsetByte(-256.5), StrovelError);
}

// The last two stretches of a download run alone against the unit emulator.
class DownloadTailTest : public DownloadTest {
protected:
    static inline const QString kSd60i = QStringLiteral("System Default SD60I KeyKode Test Config");
    // These globals and the production form's fields outlive a test, so they go back to neutral
    // here. Otherwise a legacy mode or a reader flag from one test would change what the next one
    // sends.
    ~DownloadTailTest() override {
        gbLegacyKeyKode = false;
        gaFieldOn = {};
        gbFreeRunning = gbARRIReader = gbMatrixReader = false;
        frmProdSingle().txtField(9).SetText(QString());
        frmProdSingle().txtField(10).SetText(QString());
    }

    // Leaves the editor ready for a phase. The unit has to be running before Activate, because the
    // window list is built for that unit. The timeout of 300 set here is the wait that opens the
    // expected message lines, such as "300 00 02 08 ...".
    frmConfigDetail& Editor(int slot, int16_t hardwareId, const QString& configuration = kNtsc) {
        frmConfigDetail& f = OpenLibraryEditor(configuration, false);
        StartNetworkUnit(slot, hardwareId);
        f.Activate(); // the window list for the unit
        giAckTimeout = 300;
        InitProgress(f, 500, 0, "Saving Configuration ...");
        return f;
    }
    // Builds a fresh run from the present giAckTimeout, so a test may call this repeatedly on one
    // editor. What carries over between calls is the editor, the staging rows, the globals and the
    // log.
    void RunWindows(frmConfigDetail& f, int slot) {
        DownloadRun run{f, int16_t(slot), giAckTimeout};
        WindowsPhase(run);
    }
    // Runs the interface stretch without the windows stretch before it, so the log holds interface
    // messages alone.
    void RunInterface(frmConfigDetail& f, int slot) {
        DownloadRun run{f, int16_t(slot), giAckTimeout};
        InterfacePhase(run);
    }
    // The lines of the messages of that name: wait, bytes after the header.
    QStringList Named(const QString& name) const {
        // The name is matched together with the separator before it and the address after it, so
        // "Set Window Position: 2" does not also pick up window 20. The part before the separator
        // is returned, for example "300 00 02 08 24 01 2C". An empty list means that the message
        // was not sent.
        QStringList lines;
        for (const QString& line : Sent())
            if (line.endsWith(" ... " + name + " to 127.0.0.2")) lines << line.section(" ... ", 0, 0);
        return lines;
    }
    // One window's staging row on the slot.
    void SetWindow(int slot, const QString& name, const QString& assignments) {
        // The assignments are spliced into the SQL as text, while slot and name are bound. A name
        // without a row for the slot changes nothing and raises no error, so it must be spelled as
        // in the table.
        gdbSystem.Execute("UPDATE [Character Windows Temp] SET " + assignments + " WHERE [Device] = ? AND [Name] = ?",
                          {slot, name});
        // Has to follow the update: the editor's window list must show the changed row before a
        // phase walks it.
        ConfigDetail().RefreshWindowList(int16_t(slot));
    }
};

// Style and size with the raised wait (not on 4096), the slate, the SDI output and the
// downconverter by unit.
TEST_F(DownloadTailTest, SettingsByUnit) {
    struct Case {
        int slot;
        int16_t hardwareId;
        // The wait expected on the style and size messages. The slate message is checked with 300
        // for all units, which shows that the raised wait has been put back by then.
        const char* styleWait;
        bool sdi, downconverter, filters;
    };
    // 0x4500 separates two features: it gets a downconverter mode but no filter message, while
    // 0x2000 and 0x6800 get both.
    const Case cases[] = {
        {0, 0x4100, "6000", true, false, false}, {0, 4096, "300", false, false, false},
        {1, 0x2000, "6000", true, true, true},   {1, 0x4500, "6000", true, true, false},
        {1, 0x6800, "6000", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardwareId);
        frmConfigDetail& f = Editor(c.slot, c.hardwareId);
        f.medSlateLength(c.slot).SetText("300");
        Choose(f.cmbHorizFilter, "Sharp");
        RunWindows(f, c.slot);
        // Comparing with a one-element list also proves that the message went out exactly once.
        EXPECT_EQ(Named("Select Char Gen Style"), QStringList{QString(c.styleWait) + " 00 02 08 23 00"});
        EXPECT_EQ(Named("Select Char Gen Size"), QStringList{QString(c.styleWait) + " 00 02 08 20 01"});
        EXPECT_EQ(Named("Preset Slate Duration"), QStringList{"300 00 02 08 24 01 2C"});
        EXPECT_EQ(Named("Select SDI Prog Out Mode").size(), c.sdi ? 1 : 0);
        EXPECT_EQ(Named("Preset Downconverter Mode").size(), c.downconverter ? 1 : 0);
        EXPECT_EQ(Named("Preset HDZ Process Mode and Filters"),
                  c.filters ? QStringList{"300 00 02 08 2D 00 01 00"} : QStringList());
        EXPECT_EQ(giAckTimeout, 300);
        // The emulator, the slot's socket, the log and the editor are all released, so that the
        // next case starts its own unit and does not reuse a connection or form made for another
        // hardware id.
        unit.stop();
        host->sockets[c.slot].close();
        ClearSent();
        ReleaseConfigDetail();
    }
}

// "0" is the control case: it is in range and goes out as "00 00". For "-5" and "70000" the
// duration message is left out, but no exception leaves the phase and the slate mode is still
// sent.
TEST_F(DownloadTailTest, SlateOutOfRangeIsNotSent) {
    frmConfigDetail& f = Editor(0, 0x4100);
    for (const char* slate : {"0", "-5", "70000"}) {
        f.medSlateLength(0).SetText(slate);
        RunWindows(f, 0);
        EXPECT_EQ(Named("Preset Slate Duration"),
                  QString(slate) == "0" ? QStringList{"300 00 02 08 24 00 00"} : QStringList())
            << slate;
        EXPECT_FALSE(Named("Select Slate Mode").isEmpty());
        ClearSent();
    }
}

// A grid window's position with its switches, its width and the vertical scale of the size.
TEST_F(DownloadTailTest, WindowPositionWithScaleAndClipping) {
    // The width is the sum of the three lengths, 8 + 4 + 2 = 14 (0x0E). With a horizontal limit of
    // 36, a window starting at 30 would end at 44, so its left edge moves to 36 - 14 = 22 (0x16).
    frmConfigDetail& f = Editor(0, 0x4100);
    SetWindow(0, "KeyKode",
              "[Top] = 10, [Left] = 30, [Length] = 8, [On] = 1, [Slate On] = 0, [Field On] = 1, [Field Length] = 4, "
              "[Symbol On] = 1, [Symbol Length] = 2, [Double Height] = 0");
    struct Case {
        const char* size;
        const char* vertical;
    };
    // The row's top of 10 is scaled down as the characters grow: it goes out as 10 for Small, 5
    // for Medium and 2 for Large. The vertical limit of 250 is far from being reached.
    for (const Case& c : {Case{"Small", "0A"}, Case{"Medium", "05"}, Case{"Large", "02"}}) {
        SCOPED_TRACE(c.size);
        f.cmbCharacterSize(0).SetText(c.size);
        // Works on a copy of the slot's limits. The scoped value puts the old ones back at the end
        // of each round, so later tests do not inherit the narrow raster.
        RasterLimits limits = gaRasterLimits[0];
        limits.maxHorizontal = 36;
        limits.maxVertical = 250;
        ScopedValue<RasterLimits> raster(gaRasterLimits[0], limits);
        RunWindows(f, 0);
        EXPECT_EQ(Named("Set Window Position: 2"),
                  QStringList{QString("300 00 02 08 21 02 46 ") + c.vertical + " 16 0E"});
        EXPECT_EQ(Named("Set KeyInfo Mode"), QStringList{"300 00 02 08 2A 02"});
        ClearSent();
    }
}

// The merge walk: every window of the slot is placed; those the grid does not offer are switched
// off without a caption, also at the end of the list; captions name the grid's windows.
TEST_F(DownloadTailTest, WindowsOutsideTheGridAreSwitchedOff) {
    // The CDL Slope row is switched on on purpose: with the boxes cleared, the window must still
    // be sent as off, whatever its row says.
    frmConfigDetail& f = Editor(0, 0x4100);
    f.chkCDL(0).SetValue(controls::vbUnchecked);
    f.chkProduction(0).SetValue(controls::vbUnchecked);
    SetWindow(0, "CDL Slope", "[On] = 1, [Slate On] = 1");
    RunWindows(f, 0);
    for (int window : {27, 28, 29, 30, 23, 17}) {
        // The assertion on the size stops the test before line[0] could be read from an empty
        // list. The window number is sent in hex, so window 27 must start with "300 00 02 08 21 1B
        // 00", where the 00 after the number is the off state.
        const QStringList line = Named("Set Window Position: " + QString::number(window));
        ASSERT_EQ(line.size(), 1) << window;
        EXPECT_TRUE(line[0].startsWith(QString("300 00 02 08 21 %1 00 ").arg(window, 2, 16, QChar('0')).toUpper()))
            << line[0].toStdString();
    }
    EXPECT_TRUE(host->captions.contains("Sending Window: Video Time Code"));
    EXPECT_TRUE(host->captions.contains("Sending Window: Debug3"));
    EXPECT_FALSE(host->captions.contains("Sending Window: CDL Slope"));
    EXPECT_FALSE(host->captions.contains("Sending Window: Miscellaneous Text"));
    // No text for a window that is switched off.
    EXPECT_TRUE(Named("Set Window 23 Text []").isEmpty());
    // The full list: the Encoder's windows, none of the Glimmercast's.
    EXPECT_EQ(Sent().filter("Set Window Position: ").size(), 30);
    EXPECT_TRUE(Named("Set Window Position: 20").isEmpty());
}

// The text windows: cut to their length and in capitals; "Miscellaneous Text" always window 23,
// its text from the first open production source, empty for a unit that does not capture.
TEST_F(DownloadTailTest, TextWindows) {
    frmConfigDetail& f = Editor(0, 0x4100);
    // Names this unit as the capture device. Without that, window 23 would get an empty text, as
    // the last part of the test shows.
    ini::WriteValue(gsIniFile, "General", "CaptureDevice", "Encoder");
    SetWindow(0, "Text", "[Length] = 5, [Symbol On] = 0");
    SetWindow(0, "Text2", "[Length] = 40, [Symbol On] = 0");
    // The row's own number, 40, must be ignored in favour of 23. [Field On] = 1 selects the
    // comment (field 10) over the scene description (field 9), and a length of 6 cuts "a comment"
    // to "A COMM".
    SetWindow(0, "Miscellaneous Text", "[Number] = 40, [Length] = 6, [Field On] = 1");
    f.txtTextMessage(0).SetText("longer text");
    f.txtTextMessage2(0).SetText("second");
    frmProdSingle().txtField(9).SetText("scene one");
    frmProdSingle().txtField(10).SetText("a comment");
    gaFormOpen[kFormProdSingle] = true;
    RunWindows(f, 0);
    EXPECT_EQ(Named("Set Window 14 Text [LONGE]").size(), 1);
    EXPECT_EQ(Named("Set Window 34 Text [SECOND]").size(), 1);
    EXPECT_EQ(Named("Set Window 23 Text [A COMM]").size(), 1);
    EXPECT_TRUE(gaFieldOn[0]);
    ClearSent();

    // No production window open: the scene description of the project's daily row, or nothing for
    // the comment.
    gaFormOpen[kFormProdSingle] = false;
    gdbProject = gwsMain.OpenDatabase(projectPath);
    gdbProject.Execute("UPDATE [Daily] SET [Scene Description] = 'night shoot'");
    // The scene description 'night shoot' is cut to six characters, which keeps the trailing
    // blank: "NIGHT ". The order matters too: the round with comments comes last and leaves
    // gaFieldOn[0] true for the check after the loop.
    for (bool comments : {false, true}) {
        SetWindow(0, "Miscellaneous Text", comments ? "[Field On] = 1" : "[Field On] = 0");
        RunWindows(f, 0);
        EXPECT_EQ(Named(comments ? "Set Window 23 Text []" : "Set Window 23 Text [NIGHT ]").size(), 1) << comments;
        EXPECT_EQ(gaFieldOn[0], comments);
        ClearSent();
    }

    // Not the capture unit: an empty text, and the comment switch is left as it was.
    ini::WriteValue(gsIniFile, "General", "CaptureDevice", "Glimmercast");
    // The row now says 0 while the flag is still true from the previous round, so a phase that
    // copied the row would be caught.
    SetWindow(0, "Miscellaneous Text", "[Field On] = 0");
    RunWindows(f, 0);
    EXPECT_EQ(Named("Set Window 23 Text []").size(), 1);
    EXPECT_TRUE(gaFieldOn[0]);
}

// KeyKode display modes; a legacy KeyKode mode sends none.
TEST_F(DownloadTailTest, KeyInfoModes) {
    frmConfigDetail& f = Editor(0, 0x4100);
    struct Case {
        const char* switches;
        bool legacy;
        QStringList sent;
    };
    // The symbol switch decides first: without it the mode is 0 even with the field on. With it,
    // the mode is 1 for the symbol alone and 2 when the field is on as well. The last case repeats
    // the switches of the first, so the legacy flag alone explains the missing message.
    const Case cases[] = {
        {"[Symbol On] = 1, [Field On] = 1", false, {"300 00 02 08 2A 02"}},
        {"[Symbol On] = 1, [Field On] = 0", false, {"300 00 02 08 2A 01"}},
        {"[Symbol On] = 0, [Field On] = 1", false, {"300 00 02 08 2A 00"}},
        {"[Symbol On] = 1, [Field On] = 1", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        SetWindow(0, "KeyKode", c.switches);
        gbLegacyKeyKode = c.legacy;
        RunWindows(f, 0);
        EXPECT_EQ(Named("Set KeyInfo Mode"), c.sent);
        ClearSent();
    }
}

// The end: windows on or off as a whole by the grid's switches, nothing when "SendCharOn" is False;
// the grid back on its row.
TEST_F(DownloadTailTest, CharacterWindowsOnOrOff) {
    frmConfigDetail& f = Editor(0, 0x4100);
    // Moves to the third row, so that a grid put back on its first row by mistake would not pass
    // the bookmark check.
    f.dbWindows(0).MoveFirst();
    f.dbWindows(0).MoveNext();
    f.dbWindows(0).MoveNext();
    const dao::Bookmark mark = f.tdgWindows(0).Bookmark();
    RunWindows(f, 0);
    EXPECT_EQ(Named("Char Gen Windows On"), QStringList{"300 00 02 08 22 01"});
    EXPECT_EQ(f.tdgWindows(0).Bookmark(), mark);
    ClearSent();

    // Without a WHERE clause this switches off the rows of all devices. The refresh then brings
    // the grid's switches in line, since those decide between On and Off.
    gdbSystem.Execute("UPDATE [Character Windows Temp] SET [On] = 0, [Slate On] = 0");
    f.RefreshWindowList(0);
    RunWindows(f, 0);
    EXPECT_EQ(Named("Char Gen Windows Off"), QStringList{"300 00 02 08 22 00"});
    ClearSent();

    // Suppresses the closing on/off message alone; the window positions are still sent.
    ini::WriteValue(gsIniFile, "General", "SendCharOn", "False");
    RunWindows(f, 0);
    EXPECT_TRUE(Sent().filter("Char Gen Windows").isEmpty());
    EXPECT_FALSE(Named("Set Window Position: 1").isEmpty());
}

// The Encoder's time sources: the messages in order, toolbar button 20, the jam menu item, the
// flags, the editor's film time-code frame and the status window's refresh.
TEST_F(DownloadTailTest, EncoderInterfaceBySource) {
    struct Case {
        const char* name;
        const char* video;
        const char* audio;
        const char* jamMode;
        const char* headOffset;
        QStringList sent;
        int style;
        const char* toolTip;
        int image, value;
        // The button's tag holds the film time-code mode byte in decimal: 0xC2 is "194", 0x62 is
        // "98" and 0xC0 is "192". "99" is the value set before the run, so it means the tag was
        // left alone.
        const char* tag;
        double width;
        const char* menu;
        bool menuVisible, freeRunning, arri, matrix;
    };
    const QString block0 = "300 00 0F 00 20 FF 00 00", block128 = "300 00 0F 00 20 FF 80 00";
    // Block 0 is sent for a free-running generator or when no source applies, and block 128 (0x80)
    // ends the setup of an ARRI or Matrix reader. With free running and ARRI together both appear,
    // and the reader's button settings win. An offset of "-300" drops its message but not the
    // rest, and an unknown jam mode counts as mode 0, giving 0xC0.
    const Case cases[] = {
        {"free running",
         "Generator Free Running",
         "Audio LTC Reader Time",
         "Film TC Jam Off",
         "0",
         {"300 00 01 05 30", block0},
         controls::tbrCheck,
         "Run Hold",
         12,
         0,
         "99",
         0,
         "",
         false,
         true,
         false,
         false},
        {"free running and ARRI",
         "Generator Free Running",
         "ARRI Code Reader Time",
         "Film TC Continuous Jam",
         "-3",
         {"300 00 01 05 30", block0, "300 00 01 05 47 C2", "300 00 01 05 6F FD", block128},
         controls::tbrCheck,
         "ARRI Time Code Jam",
         19,
         1,
         "194",
         0,
         "ARRI TC Jam",
         true,
         true,
         true,
         false},
        {"Matrix",
         "Video LTC Reader Time",
         "Matrix Time Code Reader Time",
         "Film TC Continuous Jam",
         "300",
         {"300 00 01 05 47 62", "300 00 01 05 6F 2C", block128},
         controls::tbrCheck,
         "Matrix Time Code Jam",
         21,
         1,
         "98",
         0,
         "Matrix TC Jam",
         true,
         false,
         false,
         true},
        {"ARRI, offset below -256, jam mode without a row",
         "Video LTC Reader Time",
         "ARRI Code Reader Time",
         "No Such Mode",
         "-300",
         {"300 00 01 05 47 C0", block128},
         controls::tbrCheck,
         "ARRI Time Code Jam",
         19,
         1,
         "192",
         0,
         "ARRI TC Jam",
         true,
         false,
         true,
         false},
        {"no source",
         "Video LTC Reader Time",
         "Audio LTC Reader Time",
         "Film TC Jam Off",
         "0",
         {block0},
         controls::tbrPlaceholder,
         "",
         18,
         1,
         "",
         360,
         "",
         false,
         false,
         false,
         false},
    };
    int statusRefreshes = 0;
    // The hook captures the counter by reference, so it is declared after the counter and is
    // therefore removed before the counter goes out of scope.
    ScopedValue<std::function<void()>> status(gfnUpdateStatusWindow, [&] { ++statusRefreshes; });
    frmConfigDetail& f = Editor(0, 0x4100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls::ToolbarButton& button = frmMDI().Toolbar1.Buttons(MainWindowControls::kRunHoldButton);
        // Puts the button into a known state before each case, so expected values equal to these,
        // such as image 18 with value 1 under "no source", show what the phase leaves untouched.
        button.SetImage(MainWindowControls::ImageList1(18));
        button.SetValue(controls::tbrPressed);
        button.SetTag("99");
        button.SetWidth(0);
        frmMDI().mnuToolsJamOn.SetChecked(true);
        Choose(f.cmbVideoTime(0), c.video);
        Choose(f.cmbAudioTime(0), c.audio);
        Choose(f.cmbFilmTC, c.jamMode);
        f.lblTCHeadOffset.SetCaption(c.headOffset);
        // The arri column doubles as the switch for an open status window, which is why the
        // refresh count below is compared with it: one refresh when open, none when closed.
        gaFormOpen[kFormStatus] = c.arri;
        statusRefreshes = 0;
        RunInterface(f, 0);
        QStringList sent;
        for (const QString& line : Sent())
            sent << line.section(" ... ", 0, 0);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(button.Style(), c.style);
        EXPECT_EQ(button.ToolTipText(), c.toolTip);
        EXPECT_TRUE(button.Enabled());
        EXPECT_EQ(button.Image(), MainWindowControls::ImageList1(c.image));
        EXPECT_EQ(button.Value(), c.value);
        EXPECT_EQ(button.Tag(), c.tag);
        EXPECT_EQ(button.Width(), c.width);
        EXPECT_EQ(frmMDI().mnuToolsJamOn.Caption(), c.menu);
        EXPECT_EQ(frmMDI().mnuToolsJamOn.Visible(), c.menuVisible);
        EXPECT_TRUE(frmMDI().mnuToolsJamOn.Checked());
        // One editor serves all cases, so flags left by the previous case must also be cleared:
        // Matrix follows an ARRI case, and "no source" must end with all three false.
        EXPECT_EQ(gbFreeRunning, c.freeRunning);
        EXPECT_EQ(gbARRIReader, c.arri);
        EXPECT_EQ(gbMatrixReader, c.matrix);
        EXPECT_EQ(f.fraFilmTCSettings.Visible(), c.arri || c.matrix);
        EXPECT_EQ(frmMDI().mnuToolsGrabTC.Enabled(), c.arri || c.matrix);
        EXPECT_EQ(statusRefreshes, c.arri ? 1 : 0);
        ClearSent();
    }
}

// The Glimmercast: block 0 and, with the custom filter chosen and shown, the file's upload and
// "Done"; the Encoder's flags, button 20 and the editor's film time-code frame stay as they were.
TEST_F(DownloadTailTest, GlimmercastInterface) {
    frmConfigDetail& f = Editor(1, 0x6800);
    QTemporaryDir dir;
    const QString filter = dir.filePath("custom.txt");
    QFile file(filter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AB\r\n");
    // Closing flushes the text to disk before the phase reads the file by its path.
    file.close();
    controls::ToolbarButton& button = frmMDI().Toolbar1.Buttons(MainWindowControls::kRunHoldButton);
    // The state an ARRI setup on the Encoder would leave behind; the checks in the loop show that
    // a run on slot 1 does not reset it.
    button.SetToolTipText("ARRI Time Code Jam");
    button.SetTag("194");
    gbARRIReader = true;
    f.fraFilmTCSettings.SetVisible(true);
    Choose(f.cmbHorizFilter, "Custom");
    f.txtFilterFile.SetTag(filter);
    // The custom filter is chosen in both rounds, and only the combo box's visibility differs.
    // Hidden, there is no upload and the caption stays as set. Shown, the four file bytes 41 42 0D
    // 0A go out with a closing 00, followed by a separate end message with 1A.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        f.cmbHorizFilter.SetVisible(shown);
        f.lblStatus.SetCaption("Configuring Interface ...");
        RunInterface(f, 1);
        QStringList expected{"300 00 0F 00 20 FF 00 00 ... Define broadcast Block to 127.0.0.2"};
        if (shown)
            expected << "300 00 02 08 2C 41 42 0D 0A 00 ... Send HDC Parameter to 127.0.0.2"
                     << "300 00 02 08 2C 1A 00 ... Send HDC Parameter EOF to 127.0.0.2";
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(f.lblStatus.Caption(), shown ? "Done" : "Configuring Interface ...");
        EXPECT_EQ(button.ToolTipText(), "ARRI Time Code Jam");
        EXPECT_EQ(button.Tag(), "194");
        EXPECT_TRUE(gbARRIReader);
        EXPECT_TRUE(f.fraFilmTCSettings.Visible());
        ClearSent();
    }
}

// Each unit's character windows and interface within a whole download, byte for byte, with the
// captions from "Sending Windows ..." on.
TEST_F(DownloadTailTest, WindowsAndInterfaceOfEachUnitByteForByte) {
    struct Case {
        int slot;
        int16_t hardwareId;
        const char* golden;
    };
    for (const Case& c : {Case{0, 0x4100, "download_encoder_4100_windows.txt"},
                          Case{1, 0x6800, "download_glimmercast_6800_windows.txt"}}) {
        SCOPED_TRACE(c.golden);
        frmConfigDetail& f = Editor(c.slot, c.hardwareId, kSd60i);
        // The reply must be in place before the download starts, since the whole configuration is
        // sent here and not just the two phases.
        unit.setVideoStandardReply(QByteArray(1, char(0x80)));
        SendConfiguration(f, int16_t(c.slot));
        const QStringList sent = Sent();
        QStringList lines;
        // Matching a string list against a regular expression needs the whole line to match, hence
        // the ".*" at both ends. If the style message is missing, the index is -1, no message
        // lines are collected and the golden comparison fails.
        for (qsizetype i = sent.indexOf(QRegularExpression(".*Select Char Gen Style.*")); i >= 0 && i < sent.size();
             ++i)
            lines << sent[i];
        for (const QString& caption : host->captions.mid(host->captions.indexOf("Sending Windows ...")))
            lines << "caption: " + caption;
        EXPECT_EQ(lines.join('\n').toStdString(), Golden(c.golden).join('\n').toStdString());
        // Ends this slot's unit before the loop starts the next one on the other slot.
        EndUnitCase(c.slot);
    }
}

} // namespace strovel::test

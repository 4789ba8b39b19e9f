#include "download_fixture.h"

#include "capture/capture_state.h"
#include "configuration/download_setup.h"
#include "configuration/filter_upload.h"
#include "devicelink/text_file_sender.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "platform/error.h"

#include <QTemporaryDir>

namespace strovel::test {

namespace {

// A message the unit received: the acknowledge wait in force, its data bytes and its name.
struct Message {
    int wait = 0;
    QString data;
    QString name;
};

// The trace lines "wait 00 Addr ID Cmd data ... name to address" of a network link.
std::vector<Message> Parse(const QStringList& lines) {
    std::vector<Message> sent;
    for (const QString& line : lines) {
        const qsizetype dots = line.indexOf(" ... ");
        QStringList bytes = line.left(dots).split(' ');
        Message s;
        s.wait = bytes.takeFirst().toInt();
        s.data = bytes.mid(4).join(' ').toLower();
        s.name = line.mid(dots + 5);
        s.name.truncate(s.name.lastIndexOf(" to "));
        sent.push_back(s);
    }
    return sent;
}

QStringList Names(const std::vector<Message>& sent) {
    QStringList names;
    for (const Message& s : sent)
        names << s.name;
    return names;
}

// The data of the first message of that name, "none" when there is none.
QString DataOf(const std::vector<Message>& sent, const QString& name) {
    for (const Message& s : sent)
        if (s.name == name) return s.data;
    return "none";
}

void Box(controls::CheckBox& box, int value, bool visible = true, bool enabled = true) {
    box.SetValue(value);
    box.SetVisible(visible);
    box.SetEnabled(enabled);
}

const QString kVltcTm = "Select Generator Assignment -  VLTC Out TM";
const QString kVltcUb = "Select Generator Assignment -  VLTC Out UB";
const QString kAltcTm = "Select Generator Assignment -  ALTC Out TM";
const QString kAltcUb = "Select Generator Assignment -  ALTC Out UB";
const QStringList kVitcOn{"Enable VITC generator",
                          "Select Generator Assignment - VITC 1 TM",
                          "Select Generator Assignment - VITC 1 UB",
                          "Select Generator Assignment - VITC 2",
                          "Select Generator Assignment - VITC 3 TM",
                          "Select Generator Assignment - VITC 3 UB",
                          "Preset VITC Lines"};

} // namespace

// One phase at a time against the unit on a network link (slot 0's link carries the messages of
// either slot's configuration).
class DownloadSetupTest : public DownloadTest {
protected:
    frmConfigDetail& Editor() {
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
        StartNetworkUnit(0, 0x4100);
        return f;
    }
    std::vector<Message> RunPhase(void (*phase)(DownloadRun&), frmConfigDetail& f, int dev, int16_t hardwareId) {
        ClearSent();
        gaHardwareID[dev] = hardwareId;
        giAckTimeout = kPatientAnswerMs;
        DownloadRun run{f, int16_t(dev), kPatientAnswerMs};
        phase(run);
        EXPECT_EQ(giAckTimeout, kPatientAnswerMs);
        return Parse(Sent());
    }
    void SetMiscOption(bool ignore) {
        gdbSystem.Execute("UPDATE [Misc Options] SET [Ignore] = ? WHERE [Description] = 'Bitmapped VANC group select'",
                          {ignore});
    }
};

TEST(DownloadSetupBytes, HeadOffsetsAndTelecineParameters) {
    EXPECT_EQ(HeadOffsetData("300").toHex(' '), "2c 01");
    EXPECT_EQ(HeadOffsetData("0").toHex(' '), "00 00");
    EXPECT_EQ(HeadOffsetData("255.5").toHex(' '), "00 01");
    EXPECT_EQ(HeadOffsetData("65535").toHex(' '), "ff ff");
    EXPECT_THROW(HeadOffsetData("-12"), StrovelError);
    EXPECT_THROW(HeadOffsetData("65536"), StrovelError);
    EXPECT_EQ(TelecineParameterData(0, 10, 1000).toHex(' '), "0a 00 e8 03 00 00");
    EXPECT_EQ(TelecineParameterData(2, 5, -1).toHex(' '), "05 02 ff ff ff ff");
    EXPECT_THROW(TelecineParameterData(256, 5, 0), StrovelError);
    EXPECT_EQ(TelecineParameterName(0, 10), "Preset Telecine Parameter 0-10");
}

TEST(FilterFile, LinesEndAtCarriageReturnLineFeedOrBoth) {
    struct Case {
        QByteArray contents;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"AB\r\n\r\nC", {"AB", "", "C"}}, {"", {}},         {"A\nB\n", {"A", "B"}}, {"A\rB\r", {"A", "B"}},
        {"A\n\nB", {"A", "", "B"}},       {"A\r\n", {"A"}}, {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFileLines(c.contents), c.lines) << c.contents.toStdString();
}

// Which outputs each unit gets: LTC for both, the second LTC and ANC for the Encoder, the VITC
// block for the Glimmercast always and for the Encoder only at standard definition.
TEST_F(DownloadSetupTest, OutputsPerUnit) {
    struct Case {
        const char* name;
        int dev;
        int16_t hardwareId;
        bool hd, vitc, whiteFlag;
        QStringList names;
    };
    const Case cases[] = {
        {"Glimmercast", 1, 0x6800, true, true, false,
         QStringList{kVltcTm, kVltcUb} + kVitcOn + QStringList{"Disable White Flag"}},
        {"Encoder SD, white flag", 0, 0x4100, false, true, true,
         QStringList{kVltcTm, kVltcUb, kAltcTm, kAltcUb, "Preset ANC Controls"} + kVitcOn +
             QStringList{"Enable White Flag", "Preset White Flag Lines"}},
        {"Encoder HD", 0, 0x4100, true, true, true,
         QStringList{kVltcTm, kVltcUb, kAltcTm, kAltcUb, "Preset ANC Controls"}},
        {"reader, VITC off with the white flag on", 0, 4096, false, false, true,
         QStringList{kVltcTm, kVltcUb, kAltcTm, kAltcUb, "Disable VITC generator"}},
    };
    frmConfigDetail& f = Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbHDResolution = c.hd;
        f.chkEnableVITC(c.dev).SetValue(c.vitc ? controls::vbChecked : controls::vbUnchecked);
        f.chkWhiteFlag(c.dev).SetValue(c.whiteFlag ? controls::vbChecked : controls::vbUnchecked);
        f.txtWhiteFlagLine1(c.dev).SetText("9");
        const auto sent = RunPhase(OutputsPhase, f, c.dev, c.hardwareId);
        EXPECT_EQ(Names(sent).join('\n').toStdString(), c.names.join('\n').toStdString());
        if (c.names.contains("Preset White Flag Lines")) {
            EXPECT_EQ(DataOf(sent, "Preset White Flag Lines"), "09 09");
        }
        for (const Message& s : sent)
            EXPECT_EQ(s.wait, kPatientAnswerMs) << s.name.toStdString();
    }
}

// Line boxes as data bytes (half to even, out of range skips only its step) and a source the
// lookup table does not hold.
TEST_F(DownloadSetupTest, OutputLineNumbersAndUnknownSources) {
    frmConfigDetail& f = Editor();
    f.chkEnableVITC(0).SetValue(controls::vbChecked);
    f.chkWhiteFlag(0).SetValue(controls::vbChecked);
    Choose(f.cmbLTCTime(0), "No Such Source");
    for (const auto& [text, data] : {std::pair{"12.5", "0c 0c"}, {"13.5", "0e 0e"}, {"300", "none"}, {"", "00 00"}}) {
        f.txtWhiteFlagLine1(0).SetText(text);
        const auto sent = RunPhase(OutputsPhase, f, 0, 0x4100);
        EXPECT_EQ(DataOf(sent, "Preset White Flag Lines"), data) << text;
        EXPECT_EQ(Names(sent).filter("White Flag").first(), "Enable White Flag");
        EXPECT_TRUE(DataOf(sent, kVltcTm).endsWith(" 00"));
        EXPECT_NE(DataOf(sent, kVltcTm), "00 00");
    }
}

TEST_F(DownloadSetupTest, AncControlForms) {
    struct Case {
        const char* name;
        int pgm, mon, cdl;
        bool pgmVisible, ignore;
        const char* line;
        const char* data;
    };
    const Case cases[] = {
        {"PGM, short form", 1, 0, 0, true, true, "21", "95 00 00"},
        {"off, CDL ignored", 0, 0, 1, true, false, "21", "15 00 00 ff ff"},
        {"MON without CDL", 0, 1, 0, true, false, "21", "95 00 00 ff bf"},
        {"MON with CDL grayed", 0, 1, 2, true, false, "21", "95 00 00 ff ff"},
        {"hidden PGM counts off", 1, 0, 0, false, false, "21", "15 00 00 ff ff"},
        {"line out of range", 1, 0, 0, true, false, "300", "none"},
    };
    frmConfigDetail& f = Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMiscOption(c.ignore);
        Box(f.chkAnc(0), c.pgm, c.pgmVisible);
        Box(f.chkMonAncEnc(0), c.mon);
        Box(f.chkCDLAnc(0), c.cdl);
        f.txtAncLine(0).SetText(c.line);
        const auto sent = RunPhase(OutputsPhase, f, 0, 0x4100);
        EXPECT_EQ(DataOf(sent, "Preset ANC Controls"), c.data);
        // The steps after it follow either way.
        EXPECT_TRUE(Names(sent).contains("Preset VITC Lines"));
    }
}

// The head offset goes low byte first or not at all; the steps after it follow either way.
TEST_F(DownloadSetupTest, FilmDataHeadOffsets) {
    frmConfigDetail& f = Editor();
    f.txtPlayWindow.SetText("");
    for (const auto& [caption, data] :
         {std::pair{"300", "2c 01"}, {"0", "00 00"}, {"-12", "none"}, {"255.5", "00 01"}, {"65536", "none"}}) {
        f.lblHeadOffset.SetCaption(caption);
        const auto sent = RunPhase(FilmDataPhase, f, 0, 0x4100);
        EXPECT_EQ(DataOf(sent, "Preset KeyKode Head Offset"), data) << caption;
        EXPECT_EQ(Names(sent).size(), QString(data) == "none" ? 8 : 9) << caption;
        EXPECT_EQ(Names(sent).last(), "Preset TC Shuttle Window");
        EXPECT_EQ(DataOf(sent, "Preset KK Play Window"), "00");
    }
}

// The perforation counts follow the gauge; a gauge the table does not hold keeps them.
TEST_F(DownloadSetupTest, FilmGeometryFollowsTheGauge) {
    ScopedValue<int16_t> frame(giPerfsPerFrame, 4), foot(giPerfsPerFoot, 64), key(giPerfsPerKey, 64);
    frmConfigDetail& f = Editor();
    struct Case {
        const char* gauge;
        int16_t frame, foot, key;
        const char* code;
    };
    for (const Case& c :
         {Case{"35 mm 3 perf", 3, 64, 64, "02"}, Case{"16 mm 20 frm/key", 1, 40, 20, "09"}, Case{"70mm IMAX", 1, 40, 20, "00"}}) {
        Choose(f.cmbFilmGauge, c.gauge);
        f.lblHeadOffset.SetCaption("0");
        const auto sent = RunPhase(FilmDataPhase, f, 0, 0x4100);
        EXPECT_EQ(DataOf(sent, "Select Film Gauge"), c.code) << c.gauge;
        EXPECT_EQ(giPerfsPerFrame, c.frame) << c.gauge;
        EXPECT_EQ(giPerfsPerFoot, c.foot) << c.gauge;
        EXPECT_EQ(giPerfsPerKey, c.key) << c.gauge;
    }
}

// Every unit gets the capture device's map, whichever unit is downloaded.
TEST_F(DownloadSetupTest, CaptureMapOfTheCaptureDevice) {
    ScopedValue<uint8_t> mode(gbyCaptureMode, 7);
    frmConfigDetail& f = Editor();
    // The first two rows of each matrix: Start Event ticked with all three enabled (0x74); End
    // Event and a greyed Start Next Event with Start Event off and disabled (0x33).
    for (int base : {0, 30}) {
        Box(f.chkStartEvent(base + 1), 1);
        Box(f.chkEndEvent(base + 1), 0);
        Box(f.chkStartNextEvent(base + 1), 0);
        Box(f.chkStartEvent(base + 5), 0, true, false);
        Box(f.chkEndEvent(base + 5), 1);
        Box(f.chkStartNextEvent(base + 5), 2);
    }
    for (int slot : {0, 1}) {
        f.txtInkDelay(slot).SetText(slot == 0 ? "3" : "4");
        f.txtInkAdvance(slot).SetText("0");
    }
    struct Case {
        const char* name;
        const char* setting;
        int dev;
        int16_t hardwareId;
        QString stimuli;
        const char* delay;
    };
    const Case cases[] = {
        {"Encoder captures, Glimmercast downloaded", "Encoder", 1, 0x6800, "01 05 06 08 0d 03 09 0a", "03 00"},
        {"Glimmercast captures, Encoder downloaded", "Glimmercast", 0, 0x4100, "01 05 08 0d 03 0b 0c 0e", "04 00"},
        {"Encoder captures on the reader", "Encoder", 0, 4096, "01 05 06 08 0d 03 09 0a", "none"},
        {"no capture device", "Neither", 0, 0x4100, "", "none"},
    };
    ga6210DLOOption[1] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini::WriteValue(gsIniFile, "General", "CaptureDevice", c.setting);
        gbyCaptureMode = 7;
        const auto sent = RunPhase(CaptureInfoPhase, f, c.dev, c.hardwareId);
        QStringList stimuli, maps;
        for (const Message& s : sent)
            if (s.name == "Preset Capture Map") {
                stimuli << s.data.left(2);
                maps << s.data.mid(3);
            }
        EXPECT_EQ(stimuli.join(' '), c.stimuli);
        EXPECT_EQ(DataOf(sent, "Preset Event Delay/Advance"), c.delay);
        if (c.stimuli.isEmpty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(gbyCaptureMode, 7);
            continue;
        }
        EXPECT_EQ(sent.front().name, "Preset Capture Mode");
        EXPECT_EQ(sent.front().data, "00 00 00");
        EXPECT_EQ(gbyCaptureMode, 0);
        EXPECT_EQ(maps.mid(0, 2), QStringList({"74", "33"}));
    }
}

// The setup's parameters in class and parameter order, the setup name bound (an apostrophe in
// it reads as text), the slow parameters' waits, and the production metadata switch.
TEST_F(DownloadSetupTest, TelecineSetupParameters) {
    frmConfigDetail& f = Editor();
    const QString setup = "Bay 2's Scanner";
    gdbUser.Execute("INSERT INTO [Telecine Parameters] ([Telecine Setup], [Class], [Parameter], [Value]) VALUES "
                    "(?, 2, 5, -1), (?, 0, 39, 7), (?, 1, 31, 0), (?, 0, 10, 1000), (?, 3, 1, NULL)",
                    {setup, setup, setup, setup, setup});
    Choose(f.cmbTelecineSetup, setup);
    f.txtVideoDelay.SetText("2");
    f.txtFilmDelay.SetText("300");
    struct Case {
        int16_t hardwareId;
        bool metadataAfter;
        QStringList rows;
    };
    // The waits: tenfold, twofold, then the usual one.
    const QStringList rows{"30000 0a 00 e8 03 00 00 Preset Telecine Parameter 0-10",
                           "6000 27 00 07 00 00 00 Preset Telecine Parameter 0-39",
                           "3000 1f 01 00 00 00 00 Preset Telecine Parameter 1-31",
                           "3000 05 02 ff ff ff ff Preset Telecine Parameter 2-5",
                           "3000 01 03 00 00 00 00 Preset Telecine Parameter 3-1"};
    for (const Case& c : {Case{0x4100, false, rows}, Case{0x4500, true, rows}, Case{4096, true, {}}}) {
        gbProdMetaData = true;
        const auto sent = RunPhase(TelecineInfoPhase, f, 0, c.hardwareId);
        QStringList names = Names(sent);
        EXPECT_EQ(names.mid(0, 4), QStringList({"Preset Telecine Type", "Select Bi-Phase Rate", "Frame Handling",
                                                "Preset Video Delay"}));
        EXPECT_FALSE(names.contains("Preset Film Delay")); // 300 does not fit its byte
        QStringList parameters;
        for (const Message& s : sent)
            if (s.name.startsWith("Preset Telecine Parameter"))
                parameters << QString::number(s.wait) + ' ' + s.data + ' ' + s.name;
        EXPECT_EQ(parameters.join('\n').toStdString(), c.rows.join('\n').toStdString());
        EXPECT_EQ(gbProdMetaData, c.metadataAfter);
    }
}

// The filter file line by line, each with CR LF NUL, then the end mark; sent also while the link
// is down, under a progress bar of 256 steps.
TEST_F(DownloadSetupTest, FilterUploadSendsEachLineThenTheEndMark) {
    frmConfigDetail& f = Editor();
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.flt");
    struct Case {
        const char* name;
        QByteArray contents;
        QStringList data;
    };
    const Case cases[] = {
        {"CR LF, an empty line, no end", "AB\r\n\r\nC", {"41 42 0d 0a 00", "0d 0a 00", "43 0d 0a 00", "1a 00"}},
        {"empty file", "", {"1a 00"}},
        {"LF only", "A\nB\n", {"41 0d 0a 00", "42 0d 0a 00", "1a 00"}},
    };
    giCommState = giCOMM_NOCOMM;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        ClearSent();
        upload_txt(f, path);
        QStringList data, names;
        for (const Message& s : Parse(Sent())) {
            data << s.data;
            names << s.name;
        }
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(names.last(), "Send HDC Parameter EOF");
        EXPECT_EQ(names.count("Send HDC Parameter"), c.data.size() - 1);
        EXPECT_EQ(f.prgProgress.Max(), 256);
        EXPECT_EQ(f.prgProgress.Value(), c.data.size() - 1);
        EXPECT_EQ(f.lblStatus.Caption(), "Sending Custom Filter File ...");
    }
}

// A missing file and a line too long for a serial frame end the upload with the one message, no
// end mark, and the serial port's settings as they were.
TEST_F(DownloadSetupTest, FilterUploadErrors) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    ASSERT_TRUE(unit.openSerial());
    host->port.setDeviceName(unit.serialDevice());
    ASSERT_TRUE(host->port.setSettings("57600,n,8,1"));
    host->port.setPortOpen(true);
    gaCommType[0] = kCommSerial;
    gaHardwareID[0] = 0x6800;
    giCurrentDevice = 0;
    giCommState = giCOMM_SELECT;
    unit.start();
    host->port.setSThreshold(5);
    host->port.setInputLen(9);

    QTemporaryDir dir;
    prompts.answerMsgDialog("OK", "Error uploading file.");
    upload_txt(f, dir.filePath("missing.flt"));
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_TRUE(prompts.asked().back().text.contains("File not found"));
    EXPECT_EQ(prompts.asked().back().title, "Error");
    EXPECT_TRUE(unit.commands().empty());
    EXPECT_EQ(host->port.sThreshold(), 5);
    EXPECT_EQ(host->port.inputLen(), 9);

    // 249 characters fill a serial frame (252 data bytes); 250 cannot be framed.
    const QString path = dir.filePath("long.flt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(249, 'A') + "\r\n" + QByteArray(250, 'B') + "\r\nC\r\n");
    file.close();
    prompts.answerMsgDialog("OK", "Error uploading file.");
    upload_txt(f, path);
    EXPECT_EQ(prompts.unanswered(), 0u);
    ASSERT_TRUE(unit.waitForCommands(1));
    const auto commands = unit.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].cmd, 0x2C);
    EXPECT_EQ(commands[0].data, QByteArray(249, 'A') + QByteArray("\r\n\0", 3));
    EXPECT_EQ(host->port.sThreshold(), 5);
    EXPECT_EQ(host->port.inputLen(), 9);
}

// The fractional flag of a standard decides the 0x40 of its type byte.
TEST_F(DownloadSetupTest, VideoStandardTypeBytesFollowTheFractionalFlag) {
    Editor();
    ClearSent();
    gaHardwareID[0] = 0x6800;
    SetVideoStandard(0, true, "1080i/59.94", "HDSDI 4:2:2", "1080i/50", "HDSDI 4:2:2");
    const auto sent = Parse(Sent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, "06 00 08 40");
}

} // namespace strovel::test

/*
 * Tests the log made from the headers of BWF audio files, from single header values up to the menu
 * command that writes the log. Small builders assemble RIFF files in memory, and ReadBwfHeader,
 * DevaLogLine and DevaLogText turn them into log text, which one test also feeds back through the
 * import. The DevaFileTest cases put such files in a folder, script the file and folder choices
 * and run File > New Deva File. They then check the log, the remembered folders, the messages and
 * the commands sent to the unit.
 */
#include "metadata_fixture.h"

#include "foundation/texteditor.h"
#include "production/deva_log.h"
#include "production/import_format.h"
#include "shell/frmmdi.h"
#include "support/temp_folders.h"
#include "support/stall.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

namespace strovel::test {
namespace {

QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Chunk(const char* id, const QByteArray& data) {
    // The size field counts the data alone. Odd data gets a pad byte that is not counted, because
    // RIFF chunks start at even offsets: 3 data bytes give a size of 3 but a chunk of 12 bytes.
    QByteArray c = QByteArray(id, 4) + Le32(uint32_t(data.size())) + data;
    if (data.size() % 2) c += '\0';
    return c;
}

QByteArray FmtChunk(uint32_t rate) {
    QByteArray fmt;
    // Mono 16-bit PCM: two bytes a sample, so the byte rate is twice the sample rate, 96000 for
    // 48000.
    fmt += QByteArray::fromHex("01000100") + Le32(rate) + Le32(rate * 2) + QByteArray::fromHex("02001000");
    return Chunk("fmt ", fmt);
}

// A BWF file as a Deva recorder writes it: "bext" straight after "WAVE", then "fmt ", then data.
QByteArray DevaBwf(const QByteArray& description, uint64_t timeReference, uint32_t rate) {
    // The description field is exactly 256 bytes: shorter text is filled with NULs and longer text
    // is cut, so the fields after it keep their offsets.
    QByteArray bext = description.leftJustified(256, '\0', true);
    bext += QByteArray(32 + 32 + 10 + 8, '\0');
    // The 64-bit sample count is stored low word first. 4492800000 does not fit in 32 bits: it
    // gives a low word of 197832704 and a high word of 1.
    bext += Le32(uint32_t(timeReference)) + Le32(uint32_t(timeReference >> 32));
    // Fills up to 602 bytes, the fixed part of a bext chunk, with no coding history after it.
    bext += QByteArray(602 - bext.size(), '\0');
    const QByteArray body = QByteArray("WAVE") + Chunk("bext", bext) + FmtChunk(rate) + Chunk("data", QByteArray(96, 0));
    // The RIFF size covers everything after the size field itself, including the WAVE mark.
    return QByteArray("RIFF") + Le32(uint32_t(body.size())) + body;
}

BwfHeader HeaderOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadBwfHeader(buffer);
}

// The time code is the sample count divided by the rate, with the rest counted in thirtieths of a
// second: 178728000 / 48000 is 3723.5 seconds, so 01:02:03 and 15 frames. A rate of 0 must not be
// divided by; it gives a zero time code and is logged as 00000.
TEST(DevaLog, TimeCodesAtThirtyFramesAndTheSampleRate) {
    struct Case {
        uint64_t samples;
        uint32_t rate;
        const char* timeCode;
    } cases[] = {{178728000, 48000, "01:02:03:15"},
                 {172320000, 48000, "00:59:50:00"},
                 {2870400, 48000, "00:00:59:24"},
                 {4492800000ull, 96000, "13:00:00:00"},
                 {4492800000ull, 0, "00:00:00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DevaTimeCode(c.samples, c.rate), c.timeCode) << c.samples;
        const QString line = DevaLogLine("T.bwf", HeaderOf(DevaBwf("UBITS=  11223344", c.samples, c.rate)));
        EXPECT_EQ(line, QString("T\t%1\t11:22:33:44\t00:00:00:00\t%2")
                            .arg(c.timeCode, c.rate ? QString::number(c.rate) : QString("00000")));
    }
}

TEST(DevaLog, HeadersThatCannotBeReadGiveTheNothingReadValues) {
    // The bext data starts at byte 20 and ends at 622, and the sample rate lies at 634 to 637. Cut
    // at 300, the file still holds the whole description, yet nothing of an incomplete bext chunk
    // is used. Cut at 635, bext is complete but the rate is not, so the user bits survive while
    // the time code falls to zero.
    const QByteArray whole = DevaBwf("UBITS=  A1", 48000, 48000);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* line;
        bool fault;
    } cases[] = {
        // User bits missing from a short Description read as "0", never NUL.
        {"short description", whole, "Scene12Take3\t00:00:01:00\tA1:00:00:00\t00:00:00:00\t48000", false},
        {"cut in the bext chunk", whole.left(300), "Scene12Take3\t00:00:00:00\t00:00:00:00\t00:00:00:00\t00000", true},
        {"cut before fmt", whole.left(635), "Scene12Take3\t00:00:00:00\tA1:00:00:00\t00:00:00:00\t00000", true},
        {"not RIFF", QByteArray(2000, 'x'), "Scene12Take3\t00:00:00:00\t00:00:00:00\t00:00:00:00\t00000", true},
    };
    for (const Case& c : cases) {
        const BwfHeader header = HeaderOf(c.bytes);
        EXPECT_EQ(DevaLogLine("Scene12Take3.BWF", header), c.line) << c.what;
        EXPECT_EQ(!header.fault.isEmpty(), c.fault) << c.what;
    }
}

// User bits are copied in the log's code page: every byte 0x80 to 0x9F is written back as it came.
TEST(DevaLog, UserBitsOfTheHighBytesAreWrittenBackAsTheyCame) {
    // Four rounds of eight bytes cover the 32 values, since one header carries eight user bit
    // characters.
    for (int first = 0x80; first < 0xA0; first += 8) {
        QByteArray bits;
        for (int b = first; b < first + 8; ++b)
            bits += char(b);
        const QByteArray text = DevaLogText({DevaLogLine("T.bwf", HeaderOf(DevaBwf("UBITS=  " + bits, 0, 48000)))});
        // The expected text is built from raw bytes, two to a pair, so the comparison does not
        // depend on decoding them.
        const QByteArray pairs = bits.mid(0, 2) + ':' + bits.mid(2, 2) + ':' + bits.mid(4, 2) + ':' + bits.mid(6, 2);
        EXPECT_TRUE(text.contains("T\t00:00:00:00\t" + pairs + "\t00:00:00:00\t48000\r\n")) << first;
    }
}

// A tab, CR, LF or other control character among the user bits is a blank, and a run of blanks is
// one (the import reads two blanks as the end of a column): the log read back by the import gives
// one row of five columns per file.
TEST(DevaLog, ControlCharactersInTheUserBitsKeepOneLinePerFile) {
    TempFolders folders;
    const QString folder = folders.programFile("DVD");
    QDir().mkpath(folder);
    // User bits are the eight bytes at offset 8 of the description, whatever the label before them
    // says. In a.bwf these are CR, LF and sSCENE, so the first pair becomes blank and is gone once
    // the row is read. In b.bwf the eighth byte is a NUL, which reads as 0 and gives the last pair
    // 40. The literals are split after a hex escape because a following digit or letter A to F
    // would be taken as part of it.
    const struct {
        const char* name;
        QByteArray description;
        const char* logged;
        const char* userBits;
    } files[] = {
        {"a.bwf", QByteArray("sTAKE=01\r\nsSCENE=12A"), "a", ":sS:CE:NE"},
        {"b.bwf", QByteArray("UBITS=  1\t2\n3\x7F" "4"), "b", "1 :2 :3 :40"},
        {"c.bwf", QByteArray("UBITS=  \x01" "A\x1B" "B\x1F" "C\x7F" "D"), "c", "A: B: C: D"},
        // Two control characters side by side, two blanks, a blank beside a control character.
        {"d.bwf", QByteArray("UBITS=  AB\r\nCDEF"), "d", "AB: :CD:EF"},
        {"e.bwf", QByteArray("UBITS=  A  B\t\tCD"), "e", "A : B: :CD"},
        {"f.bwf", QByteArray("UBITS=  ABCDEF\x01 "), "f", "AB:CD:EF:"},
        // The file name is a column too.
        {"Take 1  A\tB.bwf", QByteArray("UBITS=  11223344"), "Take 1 A B", "11:22:33:44"},
    };
    for (const auto& f : files) {
        QFile file(QDir(folder).filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DevaBwf(f.description, 0, 48000));
    }
    // Any file the folder reader reports as faulty fails the test.
    const QStringList lines = DevaFolderLines(folder, [](const std::exception& e) { ADD_FAILURE() << e.what(); });
    const std::vector<QStringList> rows = ReadImportRows(DevaLogText(lines), ImportKind::Deva, true);
    // One row per file also shows that the header and the end line were not taken as rows.
    ASSERT_EQ(rows.size(), std::size(files));
    for (const QStringList& row : rows) {
        // Rows are matched by logged name, so the test does not depend on the order in which the
        // folder is read.
        const auto f = std::find_if(std::begin(files), std::end(files),
                                    [&](const auto& file) { return row.value(0) == file.logged; });
        ASSERT_NE(f, std::end(files)) << row.join('|').toStdString();
        EXPECT_EQ(row.size(), 5) << f->name;
        EXPECT_EQ(row.value(1).toStdString(), "00:00:00:00") << f->name;
        EXPECT_EQ(row.value(2).toStdString(), f->userBits) << f->name;
        EXPECT_EQ(row.value(4).toStdString(), "48000") << f->name;
    }
}

// The converter Debian packages writes "fmt " before "bext": the same values as a Deva file.
TEST(DevaLog, ConverterFileWithBextAfterFmt) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    TempFolders folders;
    const QString path = folders.programFile("conv.bwf");
    QProcess p;
    // Makes a hundredth of a second of silence, with the time reference and description passed as
    // metadata.
    p.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t",
                     "0.01", "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata", "time_reference=178728000",
                     "-metadata", "description=UBITS=  11223344", "-f", "wav", "-y", path});
    ASSERT_TRUE(p.waitForFinished(kStallMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(64);
    // Makes sure of the premise: if this converter wrote bext first, the test would only repeat
    // the Deva layout.
    ASSERT_LT(head.indexOf("fmt "), head.indexOf("bext"));
    // Reading the first 64 bytes moved the position, and the header has to be read from the start.
    file.seek(0);
    const BwfHeader header = ReadBwfHeader(file);
    EXPECT_TRUE(header.fault.isEmpty()) << header.fault.toStdString();
    EXPECT_EQ(DevaLogLine("conv.bwf", header), DevaLogLine("conv.bwf", HeaderOf(DevaBwf("UBITS=  11223344", 178728000, 48000))));
}

// Runs the menu command with a recorder in place of the text editor, so no program is started and
// the opened paths can be checked.
class DevaFileTest : public MetadataTest {
protected:
    void SetUp() override {
        MetadataTest::SetUp();
        InstallMainWindowHandlers();
        frmMDI().mnuFileNewDeva.SetEnabled(true);
        // The setter returns the opener it replaces. TearDown puts that one back, since the
        // recorder refers to this test object.
        editor = SetTextEditorOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        audio = folders.programFile("DVD");
        QDir().mkpath(audio);
        logs = folders.programFile("Logs");
        QDir().mkpath(logs);
    }
    void TearDown() override {
        SetTextEditorOpener(editor);
        MetadataTest::TearDown();
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(QDir(audio).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // File > New Deva File..., as the user picks it.
    void RunFromMenu() {
        // Drops earlier unit commands, so UnitLog() shows those of this run alone.
        unit.clearCommands();
        EXPECT_TRUE(frmMDI().mnuFileNewDeva.UserClick());
    }
    // The default tells a key that was never written from one with an empty value.
    QString Ini(const QString& key) { return ReadIni("Directories", key, "<none>", gsIniFile); }

    std::function<bool(const QString&)> editor;
    QStringList opened;
    QString audio, logs;
};

// The extensions differ in case and all three count as BWF, while notes.txt must not appear. The
// file to write is asked for before the audio folder, and both folders are remembered with a
// trailing slash.
TEST_F(DevaFileTest, WritesTheGoldenLogBetweenSelectAndBroadcasting) {
    Write("012KAB04.bwf", DevaBwf("UBITS=  11223344", 178728000, 48000));
    Write("Scene12Take3.BWF", DevaBwf("UBITS=  0A0B0C0D", 172320000, 48000));
    Write("T13.Bwf", DevaBwf("UBITS=  99", 4492800000ull, 96000));
    Write("notes.txt", "not audio");
    const QString log = QDir(logs).filePath("deva.txt");
    prompts.answerFile(log).answerFolder(audio);
    RunFromMenu();
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(TestDataPath("production/deva_log.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
    EXPECT_EQ(opened, QStringList{log});
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
    EXPECT_EQ(Ini("ImportDir"), logs + "/");
    EXPECT_EQ(Ini("DevaDir"), audio + "/");
}

TEST_F(DevaFileTest, EmptyFolderAndTruncatedFile) {
    const QString log = QDir(logs).filePath("empty.txt");
    // A hundred bytes end inside the description, so the bext chunk is incomplete.
    Write("cut.bwf", DevaBwf("UBITS=  11223344", 0, 48000).left(100));
    QDir(audio).mkdir("none");
    // A folder without BWF files, chosen as a folder: the empty line, the header and the end line.
    prompts.answerFile(log).answerFolder(QDir(audio).filePath("none"));
    RunFromMenu();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\r\n*FILENAME       TIMECODE        USER-BITS       RECORD LENGTH   RATE\r\n*EOF\r\n");
    // A QFile that is still open cannot be opened again, and the same object reads the second log.
    f.close();
    // A cut file is reported and logged with the nothing-read values.
    prompts.answerFile(log).answerFolder(audio + "/");
    prompts.answerMsgDialog("OK", "Error creating new deva file.");
    RunFromMenu();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("cut\t00:00:00:00\t00:00:00:00\t00:00:00:00\t00000\r\n*EOF"));
    // A faulty file does not keep the stream from being restarted.
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
}

// Plain WAV files are told in one box that lists them; the log keeps their lines of zeros.
TEST_F(DevaFileTest, FilesWithoutBextAreListedInOneBox) {
    const QByteArray body = QByteArray("WAVE") + FmtChunk(48000) + Chunk("data", QByteArray(96, 0));
    const QByteArray plain = QByteArray("RIFF") + Le32(uint32_t(body.size())) + body;
    for (const char* name : {"p1.bwf", "p2.bwf", "p3.bwf"})
        Write(name, plain);
    // A file with bext among them shows that the count of 3 takes in only those without one.
    Write("take.bwf", DevaBwf("UBITS=  11223344", 0, 48000));
    const QString log = QDir(logs).filePath("plain.txt");
    prompts.answerFile(log).answerFolder(audio);
    prompts.answerMsgDialog("OK", "No complete \"bext\" chunk in 3 of the files:\np1.bwf\np2.bwf\np3.bwf");
    RunFromMenu();
    EXPECT_EQ(prompts.unanswered(), 0u);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The rate comes from the fmt chunk and is logged even where bext is absent.
    for (const char* name : {"p1", "p2", "p3"})
        EXPECT_TRUE(text.contains(QByteArray(name) + "\t00:00:00:00\t00:00:00:00\t00:00:00:00\t48000\r\n")) << name;
    EXPECT_TRUE(text.contains("take\t00:00:00:00\t11:22:33:44\t"));
}

// A folder of many plain WAV files: the box lists the first names and counts the rest, so that it fits
// the screen; the log has a line for every file.
TEST_F(DevaFileTest, ManyFilesWithoutBextAreCountedPastTheFirstNames) {
    const QByteArray body = QByteArray("WAVE") + FmtChunk(48000) + Chunk("data", QByteArray(96, 0));
    const QByteArray plain = QByteArray("RIFF") + Le32(uint32_t(body.size())) + body;
    QStringList listed;
    for (int i = 1; i <= 150; ++i) {
        // Three digits with leading zeros make name order and number order agree, so the first 20
        // names are NB001 to NB020, and 150 - 20 leaves 130 to count.
        const QString name = QStringLiteral("NB%1.bwf").arg(i, 3, 10, QLatin1Char('0'));
        Write(name, plain);
        if (i <= 20) listed << name;
    }
    const QString log = QDir(logs).filePath("many.txt");
    prompts.answerFile(log).answerFolder(audio);
    prompts.answerMsgDialog("OK", "No complete \"bext\" chunk in 150 of the files:\n" + listed.join('\n') +
                                      "\nand 130 more");
    RunFromMenu();
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_FALSE(prompts.asked().back().text.contains("NB021"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("NB001\t00:00:00:00\t"));
    EXPECT_TRUE(text.contains("NB150\t00:00:00:00\t"));
}

TEST_F(DevaFileTest, CancelsWriteNothingAndRestartTheStream) {
    // Written without a trailing slash, so that a cancelled file choice that still stored the
    // folder would show.
    WriteIni("Directories", "ImportDir", logs, gsIniFile);
    prompts.answerFile(QString());
    RunFromMenu();
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
    EXPECT_EQ(Ini("ImportDir"), logs);
    EXPECT_EQ(Ini("DevaDir"), "<none>");
    const QString log = QDir(logs).filePath("second.txt");
    // Cancelling at the second question keeps the folder of the chosen log file, but stores no
    // audio folder and creates no log.
    prompts.answerFile(log).answerFolder(QString());
    RunFromMenu();
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
    EXPECT_EQ(Ini("ImportDir"), logs + "/");
    EXPECT_EQ(Ini("DevaDir"), "<none>");
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
} // namespace strovel::test

/*
 * Checks the file side of an upgrade: which image is picked for a stem, which names and filters
 * belong to a model, what version a file reports and whether an image is whole. FilesTest writes
 * small files into the program's firmware folder and scripts the error boxes. The image contents
 * come from BinImage and HexRecord, so a case spoils a valid image by cutting it or replacing a
 * record.
 */
#include "firmware_fixture.h"

#include "firmware/firmware_files.h"

namespace strovel::test {
namespace {

class FilesTest : public FolderTest {
protected:
    QString Folder() const { return folders.programFile("FIRMWARE/"); }
    void Touch(const QString& name, const QByteArray& bytes = "x") {
        // The folder is made on each call because the file choice test deletes it between cases.
        QDir().mkpath(Folder());
        QFile file(Folder() + name);
        // A failed assertion leaves this helper but not the calling test, which would go on
        // without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ScriptedPrompts prompts;
};

// The image the window offers for a stem: the exact name first, then the listing's last BIN or the
// one HEX that matches; letter case does not matter.
TEST_F(FilesTest, FirmwareFileChoice) {
    struct Case {
        const char* name;
        QStringList files;
        const char* stem;
        bool hex;
        const char* found;
    };
    // Several matches are settled differently by type: of two BIN files the last wins, while two
    // HEX files give no result. An empty stem finds nothing, even with a BIN file present.
    const Case cases[] = {
        {"last of two", {"EN6120_A.BIN", "EN6120_B.BIN"}, "EN6120", false, "EN6120_B.BIN"},
        {"exact name", {"EN6120_A.BIN", "EN6120.BIN", "EN6120_B.BIN"}, "EN6120", false, "EN6120.BIN"},
        {"any case", {"en6120_a.bin"}, "EN6120", false, "en6120_a.bin"},
        {"none", {"HS6250.BIN"}, "EN6120", false, ""},
        {"two HEX", {"QB71C4_A.HEX", "QB71C4_B.HEX"}, "QB71C4", true, ""},
        {"one HEX", {"qb71c4_a.hex", "QB71C4_A.BIN"}, "QB71C4", true, "qb71c4_a.hex"},
        {"no stem", {"X.BIN"}, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Images left from the case before could match the next stem.
        QDir(Folder()).removeRecursively();
        for (const QString& f : c.files)
            Touch(f);
        const QString found = FindFirmwareFile(Folder(), c.stem, c.hex);
        // The empty name needs its own branch, since filePath("") would give the folder and not an
        // empty string.
        EXPECT_EQ(found, *c.found ? QDir(Folder()).filePath(c.found) : QString());
    }
}

TEST_F(FilesTest, ModelTables) {
    EXPECT_EQ(FirmwareFilesOf(2048, false).caption, "");
    EXPECT_EQ(FirmwareFilesOf(2048, false).filter(), "ZO6210 Firmware Files|DE6210*.BIN|All files (*.*)|*.*");
    // The second argument changes the stem for the same hardware ID.
    EXPECT_EQ(FirmwareFilesOf(0x4100, true).stem, "GX6140");
    EXPECT_EQ(FirmwareFilesOf(0x4100, false).stem, "LP6140");
    EXPECT_TRUE(FirmwareFilesOf(4096, false).hex);
    EXPECT_EQ(FirmwareFilesOf(99, false).mask, "*.BIN");
    EXPECT_EQ(TextFilesOf(8197).startFolder, folders.programFile("HDC/"));
    EXPECT_EQ(TextFilesOf(0x4500).filter(), "Look Up Table Files|*.LT*|All files (*.*)|*.*");
    EXPECT_EQ(TextFilesOf(256).defaultExt, "TXT");
}

// The version text of BIN and HEX images, the text for other files, and "" with the error for a
// file that cannot give one.
TEST_F(FilesTest, FileVersions) {
    QByteArray tail(1100, '0');
    const QByteArray record = HexRecord(0xFFE0, 0, "QB71C4  2       123456091231A   ");
    // The record takes 75 characters (a colon and 37 bytes as hexadecimal) and replaces as many,
    // so the file stays 1100 long. Cut to 1024 it still holds the whole record at 200, so the
    // small.HEX case fails on its size alone.
    tail.replace(200, record.size(), record);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* version;
        const char* error;
    };
    // The short BIN file ends inside the 128-byte header; the plain one is long enough but has no
    // version fields. In the HEX version text the "0" and "91231A" stand apart, although the
    // record has them together as 091231A.
    const Case cases[] = {
        {"LP6140.BIN", BinImage(10), "LP6140 build 4412 090313, V1.2", nullptr},
        {"short.BIN", BinImage(0).left(100), "", "Error checking firmware version."},
        {"plain.bin", QByteArray(200, 'x'), "", "Error checking firmware version."},
        {"QB71C4.HEX", tail, "QB71C4.2 Version: 123456 0 91231A", nullptr},
        {"small.HEX", tail.left(1024), "", "Error checking firmware version."},
        {"notes.TXT", "text", "File version not available", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touch(c.name, c.bytes);
        // Queued only where an error is expected; the count of unanswered prompts below then shows
        // that the box came up.
        if (c.error) prompts.answerMsgDialog("OK", c.error);
        EXPECT_EQ(GetFileVersion(Folder() + c.name), c.version);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}

TEST_F(FilesTest, CompleteImages) {
    const QByteArray good = HexRecord(0, 0, "\x01\x02") + "\r\n" + HexRecord(0, 1, {}) + "\r\n";
    struct Case {
        const char* name;
        QByteArray contents;
        bool complete;
    };
    // The bad checksum case ends in FE where the bytes 01 00 00 00 00 sum to 1 and need FF. The
    // truncated record announces two data bytes but stops at 12 of its 15 characters, halfway
    // through the second one.
    const Case cases[] = {
        {"records and end", good, true},
        {"no end record", HexRecord(0, 0, "\x01") + "\r\n", false},
        {"bad checksum", ":0100000000FE\r\n" + HexRecord(0, 1, {}), false},
        {"truncated record", HexRecord(0, 0, "\x01\x02").left(12) + "\r\n" + HexRecord(0, 1, {}), false},
        {"not hexadecimal", ":01000000GGFF\r\n" + HexRecord(0, 1, {}), false},
        {"other lines pass", "; built 2009\r\n" + good, true},
        {"defined types 02 to 05 pass", HexRecord(0, 2, "\x10\x00") + "\r\n" + HexRecord(0, 3, "\0\0\0\0") + "\r\n" +
                                            HexRecord(0, 4, "\x00\x01") + "\r\n" + HexRecord(0, 5, "\0\0\0\0") + "\r\n" + good,
         true},
        {"undefined record type 07", HexRecord(0, 7, "\x01") + "\r\n" + good, false},
        {"a record after the end record", good + HexRecord(0x10, 0, "\x03") + "\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexImageComplete(c.contents), c.complete) << c.name;
    // The header alone is enough; one byte less than its 128 is not, and neither are 500 bytes
    // without the header's text.
    EXPECT_TRUE(BinImageComplete(BinImage(0)));
    EXPECT_FALSE(BinImageComplete(BinImage(0).left(127)));
    EXPECT_FALSE(BinImageComplete(QByteArray(500, '\0')));
}

} // namespace
} // namespace strovel::test

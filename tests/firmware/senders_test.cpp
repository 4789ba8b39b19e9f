#include "firmware_fixture.h"

#include <QTimer>

#include "devicelink/command_catalogue.h"
#include "devicelink/link_states.h"
#include "firmware/firmware_files.h"
#include "support/pump_until.h"

namespace strovel::test {
namespace {

using Fault = UnitEmulator::TransferFault;

QByteArray Pattern(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 13 + 5) & 0xFF));
    return bytes;
}

// The image as the unit keeps it: the file filled up to whole blocks with 1A, and a block of 1A
// after a file of whole blocks.
QByteArray Padded(const QByteArray& file) {
    return file + QByteArray(128 - file.size() % 128, '\x1A');
}

class SendersTest : public FirmwareTest {
protected:
    // The unit in its Program state, asking for an image.
    void Programming() {
        SendProgramming();
        ASSERT_EQ(giCommState, giCOMM_PROGRAM);
    }
};

TEST(HexRecordTest, ChecksumAndAllFFRecords) {
    struct Case {
        const char* line;
        int result;
    };
    const Case cases[] = {
        {":0100000000FF", 0},     {":0100000000FE", 1},  {":02000000FFFF00", -1}, {":0000000000", -1},
        {":00000001FF", 0},       {":02000000FF0FF0", 0}, {":0100000000FFjunk", 0},
        // A group without hexadecimal digits reads as 0.
        {":01000000GG", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHexRecord(c.line), c.result) << c.line;
}

TEST(XmodemBlockTest, NumberComplementPaddingAndChecksum) {
    const QByteArray block = XmodemBlock(256, "AB");
    ASSERT_EQ(block.size(), 132);
    EXPECT_EQ(uint8_t(block[0]), 0x01);
    EXPECT_EQ(uint8_t(block[1]), 0x00);
    EXPECT_EQ(uint8_t(block[2]), 0xFF);
    EXPECT_EQ(block.mid(3, 128), "AB" + QByteArray(126, '\x1A'));
    EXPECT_EQ(uint8_t(block[131]), uint8_t(0x41 + 0x42 + 126 * 0x1A));
}

// Whole transfers to the unit's Program state: the blocks on the line, the image the unit keeps,
// the ending and the window's fields.
TEST_F(SendersTest, XmodemTransfers) {
    struct Case {
        const char* name;
        int size;
        Fault fault;
        int from, count;
        bool complete;
        std::vector<int> numbers;
        const char* end;
        const char* lastError;
        const char* totalRetries;
    };
    const std::vector<int> three{1, 2, 3};
    std::vector<int> nak12(12, 1);
    std::vector<int> nak11{1};
    nak11.insert(nak11.end(), 12, 2);
    nak11.push_back(3);
    const Case cases[] = {
        {"300 bytes", 300, Fault::None, 0, 0, true, three, "EOT", "", "0"},
        {"256 bytes", 256, Fault::None, 0, 0, true, three, "EOT", "", "0"},
        {"empty file", 0, Fault::None, 0, 0, true, {1}, "EOT", "", "0"},
        {"12 NAKs", 300, Fault::Nak, 1, 12, false, nak12, "CAN", "NAK", "0"},
        {"11 NAKs then ACK", 300, Fault::Nak, 2, 11, true, nak11, "EOT", "NAK", "11"},
        {"unknown reply", 200, Fault::Unknown, 1, 1, true, {1, 1, 2}, "EOT", "Unknown Reply", "1"},
        {"CAN", 300, Fault::Can, 2, 1, false, {1, 2}, "CAN", "Cancel", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearTransfer();
        unit.setTransferFault(c.fault, c.from, c.count);
        Programming();
        const QByteArray file = Pattern(c.size);
        auto f = TransferWindow(file.size());
        EXPECT_EQ(upload_Xmodem(*f, file), c.complete);
        ASSERT_TRUE(WaitUntil([&] { return !unit.transferEnds().isEmpty(); }));
        EXPECT_EQ(unit.blockNumbers(), c.numbers);
        EXPECT_EQ(unit.transferEnds(), QStringList{c.end});
        if (c.complete) {
            EXPECT_EQ(unit.receivedImage(), Padded(file));
            EXPECT_EQ(f->txtPacket.Text().toInt(), int(c.numbers.back()) + 1);
            EXPECT_EQ(f->txtTransferred.Text(), f->sFileLen + " of " + f->sFileLen);
        }
        EXPECT_EQ(f->txtError.Text(), c.lastError);
        EXPECT_EQ(f->txtTotRetries.Text(), c.totalRetries);
        // The unit booted or gave up; it answers commands again.
        ASSERT_TRUE(WaitUntil([&] { return !unit.programming(); }));
    }
}

// Block numbers wrap: the 256th block is numbered 0 (complement FF), and the unit keeps every block.
TEST_F(SendersTest, XmodemBlockNumbersWrapAfter255) {
    Programming();
    const QByteArray file = Pattern(256 * 128 + 10);
    auto f = TransferWindow(file.size());
    ASSERT_TRUE(upload_Xmodem(*f, file));
    const std::vector<int> numbers = unit.blockNumbers();
    ASSERT_EQ(numbers.size(), 257u);
    EXPECT_EQ(numbers[254], 255);
    EXPECT_EQ(numbers[255], 0);
    EXPECT_EQ(numbers[256], 1);
    EXPECT_EQ(f->txtPacket.Text(), "258");
    ASSERT_TRUE(WaitUntil([&] { return !unit.transferEnds().isEmpty(); }));
    EXPECT_EQ(unit.receivedImage(), Padded(file));
}

// A unit that falls silent part way: twelve time-outs of one block abort the transfer; a unit
// that never asks aborts it at the end of the bounded first wait; both end with CAN and say why.
TEST_F(SendersTest, XmodemSilenceAborts) {
    waits.replyMs = 100;
    unit.setTransferFault(Fault::Silence, 2, 1);
    Programming();
    auto f = TransferWindow(300);
    EXPECT_FALSE(upload_Xmodem(*f, Pattern(300)));
    EXPECT_EQ(f->txtError.Text(), "Timeout");
    EXPECT_EQ(f->txtRetries.Text(), "12");
    ASSERT_TRUE(WaitUntil([&] { return !unit.transferEnds().isEmpty(); }));
    EXPECT_EQ(unit.transferEnds(), QStringList{"CAN"});
    EXPECT_EQ(unit.blockNumbers().size(), 13u);

    // No request at all: the unit is not in its Program state.
    ASSERT_TRUE(WaitUntil([&] { return !unit.programming(); }));
    waits.firstRequestMs = 300;
    auto g = TransferWindow(300);
    unit.clearTransfer();
    EXPECT_FALSE(upload_Xmodem(*g, Pattern(300)));
    EXPECT_EQ(g->txtError.Text(), "Timeout");
    EXPECT_EQ(gsXmodemStatus, "Timeout");
    EXPECT_TRUE(unit.blockNumbers().empty());
}

// The user's Cancel takes effect after the reply to the block in flight; Cancel during the first
// wait ends it too.
TEST_F(SendersTest, XmodemUserCancel) {
    Programming();
    auto f = TransferWindow(1000);
    f->txtPacket.Change = [&] {
        if (f->txtPacket.Text() == "3") f->btnCancel.SetTag("True");
    };
    EXPECT_FALSE(upload_Xmodem(*f, Pattern(1000)));
    EXPECT_EQ(f->txtError.Text(), "User Cancelled");
    EXPECT_EQ(gsXmodemStatus, "User Cancel");
    ASSERT_TRUE(WaitUntil([&] { return !unit.transferEnds().isEmpty(); }));
    EXPECT_EQ(unit.blockNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(unit.transferEnds(), QStringList{"CAN"});

    ASSERT_TRUE(WaitUntil([&] { return !unit.programming(); }));
    waits.firstRequestMs = 60000;
    auto g = TransferWindow(300);
    QTimer::singleShot(0, [&] { g->btnCancel.SetTag("True"); });
    EXPECT_FALSE(upload_Xmodem(*g, Pattern(300)));
    EXPECT_EQ(g->txtError.Text(), "User Cancelled");
}

// Records to the reader's loader: leading all-FF data records are skipped until the first record
// went out, later ones are sent; lines without ":" are counted, never sent.
TEST_F(SendersTest, HexRecordsToTheLoader) {
    unit.setReaderLoader(true);
    const QByteArray ff = HexRecord(0x0000, 0, QByteArray(4, '\xFF'));
    const QByteArray data = HexRecord(0x0004, 0, "\x12\x34");
    const QByteArray later = HexRecord(0x0010, 0, QByteArray(2, '\xFF'));
    const QByteArray end = HexRecord(0, 1, {});
    const QByteArray file = ff + "\r\n" + ff + "\r\n; a comment\r\n" + data + "\r\n" + later + "\r\n" + end + "\r\n";
    auto f = TransferWindow(file.size());
    upload_hex(*f, file);
    ASSERT_TRUE(WaitUntil([&] { return unit.loaderRecords().size() == 3; }));
    EXPECT_EQ(unit.loaderRecords(), (std::vector<QByteArray>{data, later, end}));
    EXPECT_FALSE(f->Cancelled());
    EXPECT_EQ(f->txtPacket.Text(), "3");
    EXPECT_GT(f->prgLoading.Value(), 0);

    // Nothing after the end record goes to the loader.
    unit.clearTransfer();
    auto g = TransferWindow(100);
    upload_hex(*g, end + "\r\n" + data + "\r\n");
    EXPECT_EQ(g->txtPacket.Text(), "1");
    ASSERT_TRUE(WaitUntil([&] { return unit.loaderRecords().size() == 1; }));
    EXPECT_EQ(unit.loaderRecords(), (std::vector<QByteArray>{end}));
}

// The loader takes a record from its ':' on: bytes before it on the line (the program's "Select"
// frames at its start) are no part of it.
TEST_F(SendersTest, LoaderRecordStartsAtItsColon) {
    unit.setReaderLoader(true);
    const QByteArray select = BuildMessage(kSelect);
    const QByteArray record = HexRecord(0, 0, "\x01");
    host->port.setInputLen(0);
    host->port.clearInput();
    host->port.output(select + ":01000000FF01\r\n");
    ASSERT_TRUE(host->port.waitForBytes(1, kStallMs));
    EXPECT_EQ(host->port.input(), QByteArray(1, '\x11'));
    host->port.output(select + record + "\r\n");
    ASSERT_TRUE(WaitUntil([&] { return unit.loaderRecords().size() == 1; }));
    EXPECT_EQ(unit.loaderRecords().front(), record);
}

// A record with a bad checksum and a record without its XON stop the sender with a message and
// the cancel flag set; nothing after them is sent.
TEST_F(SendersTest, HexSenderStops) {
    unit.setReaderLoader(true);
    const QByteArray one = HexRecord(0, 0, "\x01");
    const QByteArray two = HexRecord(1, 0, "\x02");
    const QByteArray three = HexRecord(2, 0, "\x03");
    {
        auto f = TransferWindow(100);
        prompts.answerMsgDialog("OK", "Invalid data error in hex record\rDownload cancelled");
        upload_hex(*f, one + "\r\n:0100000000FE\r\n" + two + "\r\n");
        EXPECT_TRUE(f->Cancelled());
        ASSERT_TRUE(WaitUntil([&] { return unit.loaderRecords().size() == 1; }));
    }
    unit.clearTransfer();
    unit.setTransferFault(Fault::Silence, 2, 1);
    waits.xonMs = 500;
    auto f = TransferWindow(100);
    prompts.answerMsgDialog("OK", "did not answer record 2");
    upload_hex(*f, one + "\r\n" + two + "\r\n" + three + "\r\n");
    EXPECT_TRUE(f->Cancelled());
    EXPECT_EQ(f->txtError.Text(), "Timeout");
    EXPECT_EQ(unit.loaderRecords(), (std::vector<QByteArray>{one, two}));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// Lines and the end mark as "Send Parameter File" messages; an unacknowledged second line is
// reported once, and neither the third line nor the end mark follows.
TEST_F(SendersTest, TextFileLines) {
    auto f = TransferWindow(14);
    upload_txt(*f, "P1=5\r\nP2=6\r\n\r\nP3");
    ASSERT_TRUE(unit.waitForCommands(5));
    QList<QByteArray> data;
    for (const auto& c : unit.commands()) {
        EXPECT_EQ(c.cmd, 0x2C);
        data << c.data;
    }
    EXPECT_EQ(data, (QList<QByteArray>{QByteArray("P1=5\r\n\0", 7), QByteArray("P2=6\r\n\0", 7),
                                       QByteArray("\r\n\0", 3), QByteArray("P3\r\n\0", 5),
                                       QByteArray("\x1A\0", 2)}));
    EXPECT_EQ(f->txtPacket.Text(), "4");
    EXPECT_FALSE(f->Cancelled());

    unit.clearCommands();
    giAckTimeout = 200;
    unit.refuseAcknowledged(2);
    auto g = TransferWindow(14);
    prompts.answerMsgDialog("OK", "Error uploading file.");
    upload_txt(*g, "L1\r\nL2\r\nL3\r\n");
    EXPECT_TRUE(g->Cancelled());
    EXPECT_EQ(prompts.unanswered(), 0u);
    QList<QByteArray> sent;
    for (const auto& c : unit.commands())
        if (!sent.contains(c.data)) sent << c.data;
    EXPECT_EQ(sent, (QList<QByteArray>{QByteArray("L1\r\n\0", 5), QByteArray("L2\r\n\0", 5)}));
}

// The clock shows minutes and seconds, each cut to two digits; a file under 512 bytes is "0K"
// with a progress range of 8.
TEST_F(FirmwareTest, ElapsedClockAndSizes) {
    auto f = TransferWindow(511);
    EXPECT_EQ(f->sFileLen, "0K");
    EXPECT_EQ(f->prgLoading.Max(), 8);
    // Half a kilobyte rounds to the even number.
    f->PrepareTransfer(3 * 1024 + 512);
    EXPECT_EQ(f->sFileLen, "4K");
    f->PrepareTransfer(2 * 1024 + 512);
    EXPECT_EQ(f->sFileLen, "2K");
    qint64 clock = 0;
    f->now = [&] { return clock; };
    f->StartClock();
    for (int second = 1; second <= 6000; ++second) {
        clock = second * 1000LL;
        f->Timer1.Tick();
        if (second == 65) {
            EXPECT_EQ(f->txtElapsed.Text(), "01:05");
        }
    }
    EXPECT_EQ(f->txtElapsed.Text(), "00:00");
    // The time counts from the start, not from the ticks: a wait that held the clock up loses nothing.
    clock = 0;
    f->StartClock();
    clock = 40'500;
    f->Timer1.Tick();
    EXPECT_EQ(f->txtElapsed.Text(), "00:40");
}

} // namespace
} // namespace strovel::test

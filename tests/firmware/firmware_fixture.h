#pragma once

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

#include "devicelink/link_fixture.h"
#include "firmware/frmfiletrsf.h"
#include "firmware/xmodem.h"
#include "platform/pump.h"
#include "foundation/textutil.h"
#include "shell/main_window_controls.h"
#include "support/scoped_value.h"

namespace strovel::test {

// A unit on a pseudo-terminal, the program's port open on it at 57600 baud, the program folder
// with its firmware folder, and the senders' own waits for the unit: a busy machine makes a test slow,
// never failed (a test of a silent unit makes the wait it runs out short). The sequences' fixed waits
// for the unit's answer (a blank line to its boot monitor) end once the emulator has answered.
class FirmwareTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        answered.emplace(gAfterDelay, [this] { unit.waitAnswered(); });
        // Refused and unanswered commands are part of these tests; their boxes are the link's.
        gbReportCommErrors = false;
        StartSerialUnit();
        unit.setProgramNakInterval(30);
        QDir().mkpath(folders.programFile("FIRMWARE"));
        giCurrentDevice = 0;
        gaHardwareID[0] = 0x4100;
    }
    void TearDown() override {
        frmMDI().mnuToolsUpgrade.SetTag(QString());
        frmMDI().mnuToolsUpload.SetTag(QString());
        gsXmodemStatus.clear();
        answered.reset();
        LinkTest::TearDown();
    }

    // A file of the program folder with these bytes; its full path.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folders.programFile(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // The upload window loaded in its text mode (which sends nothing), its fields set for a transfer
    // of `length` bytes.
    std::unique_ptr<frmFileTrsf> TransferWindow(qint64 length) {
        frmMDI().mnuToolsUpgrade.SetTag(QStringLiteral("Upload"));
        auto f = std::make_unique<frmFileTrsf>();
        f->LoadForm();
        f->waits = waits;
        f->PrepareTransfer(length);
        return f;
    }

    // The window behind a modal window of the prompt service.
    static frmFileTrsf& Window(ModalWindow& window) {
        return static_cast<frmFileTrsf&>(*controls::FormOfModalWindow(window));
    }

    TransferWaits waits;
    std::optional<ScopedValue<std::function<void()>>> answered;
};

// A BIN image: the 128-byte header with the version fields, then `body` bytes of a pattern.
inline QByteArray BinImage(int body) {
    QByteArray header(128, '\0');
    const QByteArray text = "LP6140 Intel 80C186";
    header.replace(0, text.size(), text);
    const QByteArray build = "build 4412     090313          V1.2";
    header.replace(40, build.size(), build);
    QByteArray image = header;
    for (int i = 0; i < body; ++i)
        image.append(char((i * 7 + 3) & 0xFF));
    return image;
}

// An Intel HEX record of the address, type and data bytes, with its checksum.
inline QByteArray HexRecord(int address, int type, const QByteArray& data) {
    QByteArray bytes;
    bytes.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
    bytes.append(data);
    unsigned sum = 0;
    for (char c : bytes)
        sum += uint8_t(c);
    bytes.append(char((256 - sum % 256) % 256));
    return ':' + bytes.toHex().toUpper();
}

// A HEX image of the reader as the window takes it: the given records, data records enough for
// a file of more than 1024 characters, the version record at FFE0 and the end record; lines end
// with CR LF.
inline QByteArray HexImage(const QList<QByteArray>& first) {
    QList<QByteArray> records = first;
    for (int i = 0; i < 40; ++i)
        records << HexRecord(0x1000 + 16 * i, 0, QByteArray(16, char(i)));
    records << HexRecord(0xFFE0, 0, "QB71C4  2       123456091231A   ") << HexRecord(0, 1, {});
    return records.join("\r\n") + "\r\n";
}

// The records of a HEX image that go to the loader: every record line once the first record that
// is not all FF has gone.
inline std::vector<QByteArray> SentRecords(const QByteArray& image) {
    std::vector<QByteArray> sent;
    for (const QByteArray& line : image.split('\n')) {
        const QByteArray record = line.trimmed();
        if (!record.startsWith(':')) continue;
        if (sent.empty() && CheckHexRecord(record) == -1) continue;
        sent.push_back(record);
    }
    return sent;
}

} // namespace strovel::test

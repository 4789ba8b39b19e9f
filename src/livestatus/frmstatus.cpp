/*
 * Shows the current unit's inner state in a small window and, on request, asks its boards for
 * firmware versions or help codes. Broadcast packets enter through ShowPacket, which fills either
 * the film time-code pair or the KeyKode lines, while updTCStatus decides which time-code lines
 * are visible and how they are named. The kLines table drives both the creation of the labels and
 * their later placement. The button handlers send Select before their queries and Broadcasting
 * afterwards. Version replies become one fixed-column text in FormatPromVersion, from which the
 * build and date helpers cut their fields by position.
 */
#include "livestatus/frmstatus.h"
#include "foundation/skip_on_error.h"

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/query_sender.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "livestatus/broadcast_fields.h"
#include "livestatus/frmstswinctrl.h"
#include "livestatus/live_state.h"
#include "livestatus/status_rules.h"
#include "platform/dao/dao.h"
#include "platform/paths.h"
#include "shell/main_window_controls.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>

namespace strovel {

using namespace controls;

namespace {

void ShowJam(Label& label, const JamReasonStyle& style) {
    label.SetCaption(style.text);
    label.SetForeColor(style.foreColor);
    label.SetBackColor(style.backColor);
    label.SetFontBold(style.bold);
}

// The tag keeps the magnitude as a plain number, because the caption is formatted for reading.
// ShowPacket passes the tag to the jam-reason functions, so this has to run before them for the
// same packet.
void ShowDifference(Label& label, int value) {
    label.SetTag(QString::number(std::abs(value)));
    label.SetCaption(DifferenceText(value));
}

} // namespace

namespace {

// The window's lines: caption label, its design caption and line, the value label and its place.
struct StatusLine {
    // Index into the Label1 array, which is not the row's position in the window.
    int index;
    const char* caption;
    int top;
    // A pointer to member, so that one table serves the constructor and PlaceValues without naming
    // each label in code.
    Label frmStatus::*value;
    // The leftmost place of the value; PlaceValues may move it further right but not left of this.
    int valueLeft;
};
// Rows are listed from top to bottom. A new line needs its index in Label1's list in the class as
// well, since the constructor and PlaceValues look up the caption label by it.
const StatusLine kLines[] = {
    {4, "Config:", 120, &frmStatus::lblConfig, 675},
    {0, "Scan Track:", 435, &frmStatus::lblScanTrack, 1155},
    {1, "Bi-phase/KK Diff:", 750, &frmStatus::lblBiphase, 1500},
    {2, "KK Perf:", 1050, &frmStatus::lblKKPerf, 840},
    {3, "KK Jam:", 1365, &frmStatus::lblKKJam, 840},
    {6, "KK Frame Zero Pulldown:", 1680, &frmStatus::lblPulldown, 2070},
    {7, "Bi-phase/Matrix TC Diff:", 1995, &frmStatus::lblTCDiff, 2070},
    {5, "Matrix TC Jam:", 2310, &frmStatus::lblTCJam, 1260},
};
constexpr int kCaptionLeft = 60;

} // namespace

frmStatus::frmStatus() : Form(QStringLiteral("frmStatus"), FormKind::MdiChild) {
    SetCaption(QStringLiteral("Encoder Status"));
    for (const StatusLine& line : kLines) {
        Label& caption = Label1(line.index);
        caption.SetCaption(QLatin1String(line.caption));
        caption.SetAutoSize(true);
        caption.Move(kCaptionLeft, line.top);
        Label& value = this->*line.value;
        value.SetUseMnemonic(false); // what the unit reports and the configuration's name, shown as they stand
        value.SetAutoSize(true);
        value.SetCaption(QStringLiteral("00"));
        value.Move(line.valueLeft, line.top);
    }
    // Runs after the loop because it measures the captions set there, and may override the left
    // positions just given.
    PlaceValues();
    lblConfig.SetCaption(QStringLiteral("? ? ?"));
    btnVersions.SetCaption(QStringLiteral("Versions"));
    btnVersions.Move(105, 2670, 1125, 375);
    btnHelp.SetCaption(QStringLiteral("Help Msg"));
    btnHelp.Move(1410, 2670, 1125, 375);

    Load = [this] { FormLoad(); };
    Unload = [this](bool&) { FormUnload(); };
    btnHelp.Click = [this] { HelpClick(); };
    btnVersions.Click = [this] { VersionsClick(); };
}

// Each field is written in its own SkipOnError block, so a field that fails keeps its old text and
// the following ones are still updated.
void frmStatus::ShowPacket(const BroadcastPacket& packet, int16_t hardwareId) {
    using P = BroadcastPacket;
    const int difference = DifferenceValue(packet.at(P::kBiphaseDifference));
    const int16_t reason = packet.at(P::kJamReason);
    // In film time-code mode the difference and jam reason belong to the time-code lines. The
    // KeyKode, scan-track and pulldown labels are left as they were.
    if (FilmTimeCodeMode(packet)) {
        SkipOnError([&] { ShowDifference(lblTCDiff, difference); });
        SkipOnError(
            [&] { ShowJam(lblTCJam, FilmTCJamReasonText(reason, lblTCDiff.Tag(), frmMDI().panLock.Enabled())); });
        return;
    }
    SkipOnError([&] { ShowDifference(lblBiphase, difference); });
    SkipOnError([&] {
        // A difference of 126 or more in either direction counts as unknown, so the performance
        // value is replaced by a question mark: 125 still shows the number, -126 does not.
        const bool unknown = std::abs(difference) >= 126;
        lblKKPerf.SetCaption(unknown ? QStringLiteral("?") : QString::number(packet.at(P::kKeyKodePerfValue)));
    });
    SkipOnError([&] {
        ShowJam(lblKKJam, KeyKodeJamReasonText(reason, gbKKJamManual, lblBiphase.Tag(), frmMDI().panLock.Enabled()));
    });
    SkipOnError([&] { lblScanTrack.SetCaption(QString::number(ScanTrackValue(packet.at(P::kScanTrack)))); });
    SkipOnError([&] {
        const PulldownField field = DecodePulldown(hardwareId, packet.at(P::kPulldownField));
        // Matches the layout updTCStatus makes for 1080p24 without a film time-code reader: the
        // difference line is relabelled as the audio pulldown and the jam line is hidden. With the
        // jam line visible, lblTCDiff belongs to the reader and must not be overwritten here.
        if (field.secondValue && !lblTCJam.Visible() && gbVideo1080p24)
            lblTCDiff.SetCaption(QString::number(*field.secondValue));
        // Without a decoded letter, the previous letter and its underline stay on display.
        if (field.letter) {
            lblPulldown.SetCaption(*field.letter);
            lblPulldown.SetFontUnderline(field.underline);
        }
    });
}

void frmStatus::updTCStatus() {
    const OleColor comm = frmMDI().panComm1.ForeColor();
    // The communication panel's text colour serves as the link state. With any other colour the
    // lines keep their present names and visibility.
    if (comm != vbGreen && comm != vbYellow) return;
    SkipOnError([&] {
        Label1(6).SetVisible(true);
        Label1(6).SetCaption(gbVideo1080p24 ? QStringLiteral("Video Timecode Pulldown:")
                                            : QStringLiteral("KK Frame Zero Pulldown:"));
    });
    SkipOnError([&] {
        auto showLines = [this](bool visible) {
            Label1(7).SetVisible(visible);
            lblTCDiff.SetVisible(visible);
        };
        auto showJam = [this](bool visible) {
            Label1(5).SetVisible(visible);
            lblTCJam.SetVisible(visible);
        };
        // The reader flags are tested before 1080p24, so a reader takes the lines when both apply,
        // and ARRI gives the name if both reader flags are set.
        if (gbARRIReader || gbMatrixReader) {
            const QString reader = gbARRIReader ? QStringLiteral("ARRI") : QStringLiteral("Matrix");
            showLines(true);
            Label1(7).SetCaption(QStringLiteral("Biphase/%1 TC Diff:").arg(reader));
            // Clears the old value, which may have been an audio pulldown figure under the other
            // caption.
            lblTCDiff.SetCaption(QString());
            showJam(true);
            Label1(5).SetCaption(QStringLiteral("%1 TC Jam:").arg(reader));
            lblTCJam.SetCaption(QString());
        } else if (gbVideo1080p24) {
            showLines(true);
            Label1(7).SetCaption(QStringLiteral("Audio Timecode Pulldown:"));
            showJam(false);
        } else {
            showLines(false);
            showJam(false);
        }
    });
    // The captions may have changed width, so the values are placed again.
    PlaceValues();
}

void frmStatus::PlaceValues() {
    // A caption wider in the screen's font than its design width pushes its value to the right.
    const QFontMetrics metrics(QApplication::font());
    for (const StatusLine& line : kLines) {
        // Font metrics are in pixels and positions in twips, hence the factor. A caption 1500
        // twips wide on the line with design position 1500 gives max(1500, 60 + 1500 + 60) = 1620.
        // Starting from the design position each time lets a value move back when its caption gets
        // shorter.
        const int captionWidth = int(metrics.horizontalAdvance(Label1(line.index).Caption()) * TwipsPerPixelX());
        (this->*line.value).SetLeft(std::max(line.valueLeft, kCaptionLeft + captionWidth + 60));
    }
}

QString frmStatus::HelpCaption(int16_t hardwareId) {
    // HelpClick compares the button's caption with "Help Msg" to choose its action, so changing
    // these texts changes what the button does.
    return hardwareId == 0x6800 || hardwareId == 0x4500 ? QStringLiteral("Status VCG") : QStringLiteral("Help Msg");
}

void frmStatus::ShowCurrentDevice() {
    SkipOnError([&] { SetCaption(frmMDI().btnDevices(giCurrentDevice).ToolTipText() + QStringLiteral(" Status")); });
    SkipOnError([&] { btnHelp.SetCaption(HelpCaption(gaHardwareID[giCurrentDevice])); });
}

void frmStatus::FormLoad() {
    ShowHourglass();
    gaFormOpen[kFormStatus] = true;
    SkipOnError([&] {
        // Help queries are available only while the main window's capture button is not pressed.
        btnHelp.SetEnabled(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == tbrUnpressed);
    });
    ShowCurrentDevice();
    SkipOnError([&] {
        for (Label* label : {&lblKKJam, &lblKKPerf, &lblBiphase, &lblScanTrack, &lblPulldown})
            label->SetCaption(QString());
        // No configuration applied yet: the design text.
        lblConfig.SetCaption(gsConfigCaption.isEmpty() ? QStringLiteral("? ? ?") : gsConfigCaption);
    });
    SkipOnError([&] { updTCStatus(); });
    SkipOnError([&] {
        // The default place, against the right edge of the main window, is set before the saved
        // position is looked up.
        Move(frmMDI().Width() - 2880, 0, 2880, 3570);
        RestoreFormPosition(*this, gsUserIniFile, QStringLiteral("Desktop"), QStringLiteral("EncoderStatusPosition"));
    });
    RestoreNormalPointer();
}

void frmStatus::FormUnload() {
    SkipOnError([&] { frmMDI().mnuViewEncoderStatus.SetChecked(false); });
    gaFormOpen[kFormStatus] = false;
}

namespace {

// The help status line of one board: its code in hexadecimal and the [Help Messages] text.
QString HelpLine(dao::Recordset& messages, uint8_t board, const QByteArray& reply) {
    // No reply gives an empty text, so the message box shows the board's label alone.
    if (reply.isEmpty()) return QString();
    const uint8_t code = uint8_t(reply.at(0));
    // The key has two parts, the board and its code, so the same code can have a different text
    // for each board.
    messages.Seek(QStringLiteral("="), {board, code});
    const QString text = messages.NoMatch() ? QStringLiteral("Message Code not found")
                                            : messages[QStringLiteral("Message Text")].toString();
    // The code is padded with a blank, not a zero: 0x0A gives " A - " and 0x1F gives "1F - "
    // before the text.
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char(' ')).toUpper() + QStringLiteral(" - ") + text;
}

// The labels mix decimal and hexadecimal forms of the same kind of ID; 4096, for example, is
// 0x1000. An unlisted model gets an empty title.
QString VersionTitle(int16_t hardwareId) {
    switch (hardwareId) {
    case 256:
        return QStringLiteral("RO6120TR Software Version");
    case 512:
        return QStringLiteral("ZU6210 Software Version");
    case 517:
        return QStringLiteral("RO6250 Software Version");
    case 1024:
        return QStringLiteral("RA6120 Software Version");
    case 1280:
        return QStringLiteral("DODU6120 Software Version");
    case 2048:
        return QStringLiteral("ZO6210 Software Version");
    case 2560:
        return QStringLiteral("ZORA6210 Software Version");
    case 4096:
        return QStringLiteral("7730TR Software Versions");
    case 8192:
        return QStringLiteral("DI6210Z Software Version");
    case 8197:
        return QStringLiteral("VU6250Z Software Version");
    case 0x4100:
        return QStringLiteral("ZI6140 Software Version");
    case 0x4500:
        return QStringLiteral("HDSD6140 Software Versions");
    case 0x6800:
        return QStringLiteral("DERO6250Z Software Versions");
    default:
        return QString();
    }
}

QString Block(const QString& version) {
    return version + QStringLiteral("\r\nBuild: ") + PromBuild(version) + QStringLiteral("   Date: ") +
           PromDate(version);
}

} // namespace

// The version source is passed in as a function, so the layout does not depend on how a version is
// obtained; VersionsClick passes GetPromVersion, which queries the unit on each call. Model 4096
// lists four boards without build or date, 0x4500 and 0x6800 show the main and network boards, and
// other models show board 8 alone.
QString VersionText(int16_t hardwareId, const std::function<QString(uint8_t)>& version) {
    QString text;
    if (hardwareId == 4096) {
        text = QStringLiteral("Boot: ") + version(0) + QStringLiteral("\n537:  ") + version(8) +
               QStringLiteral("\n526:  ") + version(5) + QStringLiteral("\n516:  ") + version(1);
    } else if (hardwareId == 0x4500 || hardwareId == 0x6800) {
        text = QStringLiteral("Main  :  ") + Block(version(8));
        // Fetched once and kept, since the text is used several times below and each fetch may be
        // a query. A text not starting with "NETIF " is shown as unknown, and a date field of six
        // zeros as an unknown date.
        const QString net = version(2);
        text += QStringLiteral("\r\n\r\nNet_IF:  ");
        if (!net.startsWith(QLatin1String("NETIF ")))
            text += QStringLiteral("Unknown\r\nBuild: ????   Date: unknown");
        else
            text += net + QStringLiteral("\r\nBuild: ") + PromBuild(net) + QStringLiteral("   Date: ") +
                    (net.mid(18, 6) == QLatin1String("000000") ? QStringLiteral("unknown") : PromDate(net));
    } else {
        text = Block(version(8));
    }
    return text;
}

QString ReaderVersionBlock(const QString& reader) {
    if (!reader.startsWith(QLatin1String("RM38K7")))
        return QStringLiteral("\r\n\r\n3380  :  Unknown\r\nBuild: ??????   Date: ????????");
    // This build takes all six hex digits from column 9, where PromBuild takes only the last four,
    // from column 11.
    return QStringLiteral("\r\n\r\n3380  :  ") + reader + QStringLiteral("\r\nBuild: ") + reader.mid(9, 6) +
           QStringLiteral("   Date: ") + PromDate(reader);
}

void frmStatus::HelpClick() {
    if (btnHelp.Caption() != QLatin1String("Help Msg")) {
        StatusVcgControlWindow().Show();
        return;
    }
    ShowHourglass();
    SkipOnError([] { SendSelect(); });
    struct Board {
        uint8_t addr, id;
        const char* label;
        QByteArray reply;
    };
    // The id addresses the query and is also the first part of the key in the help table.
    Board boards[] = {{2, 8, "537:  ", {}}, {1, 5, "526:  ", {}}, {0, 1, "516:  ", {}}};
    for (Board& board : boards) {
        // A board that fails keeps an empty reply, and the remaining boards are still asked.
        SkipOnError([&] {
            board.reply =
                SendMessageWaitForReply(BuildMessage(board.addr, board.id, 0x06, QByteArray("\x00\x00\x07", 3)),
                                        QStringLiteral("Sense Help Status"));
        });
    }
    QStringList lines;
    SkipOnError([&] {
        dao::Recordset messages =
            gdbSystem.OpenRecordset(QStringLiteral("Help Messages"), dao::dbOpenTable, dao::dbReadOnly);
        // A DAO Seek works on the current index, so this must come before HelpLine is called.
        messages.SetIndex(QStringLiteral("PrimaryKey"));
        for (Board& board : boards)
            lines << QLatin1String(board.label) + HelpLine(messages, board.id, board.reply);
        messages.Close();
    });
    // A table that fails to open or read leaves fewer than three lines; the partial result is then
    // dropped for the bare labels.
    if (lines.size() != 3) {
        lines.clear();
        for (Board& board : boards)
            lines << QLatin1String(board.label);
    }
    RestoreNormalPointer();
    SkipOnError([&] { MsgDialog(lines.join('\n'), 0, QStringLiteral("Encoder Help Messages")); });
    SkipOnError([] { SendBroadcasting(); });
}

void frmStatus::VersionsClick() {
    ShowHourglass();
    SkipOnError([] { SendSelect(); });
    // Read once, so that the text and the title describe the same model.
    const int16_t hardwareId = gaHardwareID[giCurrentDevice];
    QString text;
    SkipOnError([&] { text = VersionText(hardwareId, GetPromVersion); });
    SkipOnError([] { GetHWOptions(); });
    SkipOnError([&] {
        // Only device 0 with the reader option is asked for board 9, after GetHWOptions has run.
        if (giCurrentDevice == 0 && gaKKRdrOption[0]) text += ReaderVersionBlock(GetPromVersion(9));
    });
    RestoreNormalPointer();
    SkipOnError([] { SendBroadcasting(); });
    SkipOnError([&] { MsgDialog(text, 0, VersionTitle(hardwareId)); });
}

frmStatus& EncoderStatusView() {
    static frmStatus window;
    return window;
}

QString FormatPromVersion(const QByteArray& reply) {
    if (reply.isEmpty()) return QString();
    // Replies shorter than the layout read as blanks where bytes are missing.
    QByteArray r = reply.leftJustified(15, ' ');
    auto hex = [&](int from, int count) {
        QString text;
        for (int i = from; i < from + count; ++i)
            text += HexPair(uint8_t(r.at(i)));
        return text;
    };
    // Columns are 0-7 name, 9-14 three hex bytes, 16 one character, 18-23 three hex bytes.
    // "ABCDEFGH", 01 23 45, 'A', 05 03 12 gives "ABCDEFGH 012345 A 050312": PromBuild returns
    // "2345" and PromDate "Mar 12, 2005". Changing a column breaks both helpers.
    return QString::fromLatin1(r.left(8)) + ' ' + hex(8, 3) + ' ' + QChar(uchar(r.at(11))) + ' ' + hex(12, 3);
}

QString PromBuild(const QString& version) {
    return version.mid(11, 4);
}

QString PromDate(const QString& version) {
    // Month, day and two-digit year; 00 to 29 are 2000 to 2029.
    const int month = version.mid(20, 2).toInt(), day = version.mid(22, 2).toInt();
    bool ok = false;
    const int yy = version.mid(18, 2).toInt(&ok);
    const QDate date(yy < 30 ? 2000 + yy : 1900 + yy, month, day);
    // An empty or short text fails the year conversion, and a month or day that is no number
    // becomes 0, which is no valid date.
    if (!ok || !date.isValid()) return QStringLiteral("unknown");
    // The C locale keeps the month names in English whatever the system's language.
    return QLocale::c().toString(date, QStringLiteral("MMM dd, yyyy"));
}

QString GetPromVersion(uint8_t board) {
    struct Query {
        uint8_t data;
        const DeviceCommand* command;
    };
    // The default stands for board 0, the boot PROM, and for any board number not listed below.
    Query query{0, &kSense537BootPromVersion};
    switch (board) {
    case 8:
        query = {1, gaHardwareID[giCurrentDevice] == 4096 ? &kSense537FlashVersion : &kSenseMainFirmwareVersion};
        break;
    case 5:
        query = {2, &kSense526Version};
        break;
    case 1:
        query = {3, &kSense516Version};
        break;
    case 9:
        query = {4, &kSense3380FlashVersion};
        break;
    case 2:
        query = {5, &kSenseNetIfVersion};
        break;
    default:
        break;
    }
    const QByteArray message = BuildMessage(*query.command, QByteArray(1, char(query.data)));
    QByteArray reply;
    if (board == 9) {
        // The reader board answers slowly: ten times the wait, kept within the 16-bit setting.
        const int16_t saved = giAckTimeout;
        // A wait of 1000 becomes 10000; 5000 would become 50000, beyond int16_t, and is cut to
        // 32767.
        giAckTimeout = int16_t(std::min(32767, saved * 10));
        reply = SendMessageWaitForReply(message, query.command->name());
        giAckTimeout = saved;
    } else {
        reply = SendMessageWaitForReply(message, query.command->name());
    }
    // Without a reply the result is empty, which the version blocks show as unknown or blank
    // fields.
    return FormatPromVersion(reply);
}

} // namespace strovel

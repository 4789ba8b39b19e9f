/*
 * Compares the build dates in a unit's firmware version strings with fixed minimums and offers an
 * upgrade where one is too old. ReviewFirmware reads the versions through the function passed to
 * it and returns a log line, warnings and messages without showing anything; hardware 4096 is
 * handed to ReviewReader, which asks three boards. CheckFirmwareVersions supplies the function for
 * the connected unit, logs the result, then shows the messages and starts the upgrade on Yes. A
 * version that comes back empty leads to a warning and is not compared.
 */
#include "firmware/firmware_check.h"

#include "devicelink/device_models.h"
#include "devicelink/direct_commands.h"
#include "devicelink/link_state.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "livestatus/frmstatus.h"
#include "platform/prompts.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");
const QString kProcedure = QStringLiteral("CheckFirmwareVersion");
const QString kWorkLine = QStringLiteral("updating to work correctly with this version of Strovel");

// The word names the unit in the question and the date is compared as text. showBuild adds the
// build to the current version line without affecting the decision.
struct UnitMinimum {
    int hardwareId;
    const char* word;
    const char* date;
    bool showBuild;
};

// The earliest build dates of the units; the two with a network interface are handled apart.
constexpr UnitMinimum kUnitMinimums[] = {
    {256, "RO6120", "20031218", false},   {512, "ZU6210", "20080624", false},   {517, "RO6250", "20080624", false},
    {1024, "RA6120", "20031218", false},  {1280, "DODU6120", "20031218", true}, {2048, "ZO6210", "20000711", false},
    {2560, "ZORA6210", "20080624", false}, {8192, "DI6210Z", "20080623", false}, {8197, "VU6250Z", "20080623", false},
    {0x4100, "ZI6140", "20030515", false},
};

// Only the date decides whether the main firmware is too old; the build is shown in the question
// for information.
struct NetworkMinimum {
    int hardwareId;
    const char* word;
    const char* date;
    const char* build;
};
constexpr NetworkMinimum kNetworkMinimums[] = {{0x4500, "VIRI6140DU", "20090227", "2927"},
                                               {0x6800, "DERO6250Z", "20090313", "4412"}};
// One limit serves the network interface of both units. As with the main firmware, the date is
// compared and the build only shown.
const QString kNetIfDate = QStringLiteral("20000000");
const QString kNetIfBuild = QStringLiteral("0456");

struct ReaderBoard {
    uint8_t boardByte;
    const char* board;
    const char* date;
};
// The order matters: it sets the order of the log line, and the first entry is the board whose
// message offers the upgrade.
constexpr ReaderBoard kReaderBoards[] = {{8, "537", "19998105"}, {5, "557", "19990505"}, {1, "516", "19981105"}};

QString Lines(const QStringList& lines) {
    return lines.join(QLatin1Char('\r'));
}

QString Identity(const QString& version) {
    return version.left(6);
}

// Takes the four characters from index 11; a shorter version string gives a shorter or empty
// build.
QString Build(const QString& version) {
    return version.mid(11, 4);
}

QString NoReply(const QString& what) {
    return what + QStringLiteral(" did not give its firmware version");
}

// Asks each board once and finishes the log line before comparing, so the log lists all three
// boards whatever their dates. Each outdated board that answered gets its own message.
FirmwareReview ReviewReader(const std::function<QString(uint8_t)>& version) {
    FirmwareReview review;
    QString log = QStringLiteral("7730TR Firmware: ");
    QString dates[3];
    bool answered[3];
    for (int i = 0; i < 3; ++i) {
        const QString text = version(kReaderBoards[i].boardByte);
        answered[i] = !text.isEmpty();
        dates[i] = FirmwareDate(text);
        log += QLatin1String(kReaderBoards[i].board) + QStringLiteral(": ") + dates[i];
        if (!answered[i]) review.warnings << NoReply(QStringLiteral("Board ") + QLatin1String(kReaderBoards[i].board));
    }
    review.logLine = log;
    for (int i = 0; i < 3; ++i) {
        const QString minimum = QLatin1String(kReaderBoards[i].date);
        // A silent board was already given a warning, so its meaningless date is not held against
        // the minimum.
        if (!answered[i] || !(dates[i] < minimum)) continue;
        QStringList lines{QStringLiteral("The firmware version of the ") + QLatin1String(kReaderBoards[i].board) +
                              QStringLiteral(" board in your 7730TR needs"),
                          kWorkLine, QString(), QStringLiteral("The Current version is : ") + dates[i],
                          QStringLiteral("The earliest version that is compatible is ") + minimum};
        // Only the first board's message is a question that can start the upgrade; the others
        // inform and offer just OK.
        if (i == 0) {
            lines << QString() << QStringLiteral("Do you want to proceed with upgrading the 7730TR firmware?");
            review.messages.push_back({Lines(lines), vbYesNo | vbExclamation, true});
        } else {
            review.messages.push_back({Lines(lines), vbOKOnly | vbExclamation, false});
        }
    }
    return review;
}

QStringList QuestionHead(const QString& word) {
    return {QStringLiteral("The firmware version of the ") + word + QStringLiteral(" needs"), kWorkLine, QString()};
}

QString QuestionEnd(const QString& word) {
    return QStringLiteral("Do you want to proceed with upgrading the ") + word + QStringLiteral(" firmware?");
}

} // namespace

// Takes the last six characters and lets AddCentury widen them, so that the result can be compared
// as text with the eight-digit minimums, where text order is date order.
QString FirmwareDate(const QString& version) {
    return AddCentury(version.right(6));
}

// Tries the network units first, then the plain ones; a matching entry returns from inside its
// loop. A unit that is recent enough returns with no message.
FirmwareReview ReviewFirmware(int hardwareId, const std::function<QString(uint8_t)>& version) {
    if (hardwareId == 4096) return ReviewReader(version);
    FirmwareReview review;
    const QString main = version(8);
    const QString date = FirmwareDate(main);
    const QString build = Build(main);
    QString log = ModelNameOfHardwareId(hardwareId) + QStringLiteral(" Firmware: ") + Identity(main) +
                  QStringLiteral(" build ") + build;
    if (main.isEmpty()) review.warnings << NoReply(ModelNameOfHardwareId(hardwareId));

    for (const NetworkMinimum& m : kNetworkMinimums) {
        if (m.hardwareId != hardwareId) continue;
        const QString net = version(2);
        QString netBuild = QStringLiteral("????"), netDate = QStringLiteral("????????");
        // When the interface reports the same identity as the main firmware, it has no version of
        // its own here: the question marks stay in the log and keep it out of the date check
        // below.
        if (Identity(net) != Identity(main)) {
            netBuild = Build(net);
            netDate = FirmwareDate(net);
        }
        log += QStringLiteral(", ") + Identity(net) + QStringLiteral("build ") + netBuild;
        review.logLine = log;
        if (net.isEmpty()) review.warnings << NoReply(QStringLiteral("The network interface"));
        const bool mainOld = !main.isEmpty() && date < QLatin1String(m.date);
        // The interface is judged only when both versions were read and its build is a real one,
        // not the question marks.
        const bool netOld = !main.isEmpty() && !net.isEmpty() && netBuild != QLatin1String("????") && netDate < kNetIfDate;
        // One outdated part is enough. The question then lists both parts, so a recent date may
        // stand next to an old one.
        if (!mainOld && !netOld) return review;
        const QString word = QLatin1String(m.word);
        QStringList lines = QuestionHead(word);
        lines << QStringLiteral("The Current version is : ") + date + QStringLiteral(" Build ") + build
              << QString(18, QLatin1Char(' ')) + QStringLiteral("Network IF : ") + netDate + QStringLiteral(" Build ") +
                     netBuild
              << QString()
              << QStringLiteral("The earliest version that is compatible is ") + QLatin1String(m.date) +
                     QStringLiteral(" Build ") + QLatin1String(m.build)
              << QStringLiteral("The earliest Net_If version that is compatible is ") + kNetIfDate +
                     QStringLiteral(" Build ") + kNetIfBuild
              << QString() << QuestionEnd(word);
        review.messages.push_back({Lines(lines), vbYesNo | vbExclamation, true});
        return review;
    }

    review.logLine = log;
    for (const UnitMinimum& m : kUnitMinimums) {
        if (m.hardwareId != hardwareId) continue;
        // An equal date passes: for a minimum of 20080624, 20080623 leads to the question and
        // 20080624 does not.
        if (main.isEmpty() || !(date < QLatin1String(m.date))) return review;
        const QString word = QLatin1String(m.word);
        QStringList lines = QuestionHead(word);
        lines << QStringLiteral("The Current version is : ") + date + (m.showBuild ? QStringLiteral(" Build ") + build : QString())
              << QStringLiteral("The earliest version that is compatible is ") + QLatin1String(m.date) << QString()
              << QuestionEnd(word);
        review.messages.push_back({Lines(lines), vbYesNo | vbExclamation, true});
        return review;
    }
    // Reached only when the hardware ID is in neither table. The cast to 16 bits keeps a negative
    // ID to four hex digits: -1 shows as FFFF, and 0x4100 as 4100.
    review.messages.push_back({Lines({QStringLiteral("This device is unknown"),
                                      QStringLiteral("The Hardware ID is : ") +
                                          QString::number(uint16_t(hardwareId), 16).toUpper(),
                                      QStringLiteral("The firmware version is : ") + (main.isEmpty() ? QString() : date)}),
                               vbOKOnly | vbExclamation, false});
    return review;
}

// Does nothing unless the link is in the giCOMM_SELECT state. Exceptions from reading the versions
// or from the upgrade are reported here and do not reach the caller.
void CheckFirmwareVersions() {
    if (giCommState != giCOMM_SELECT) return;
    try {
        const FirmwareReview review =
            ReviewFirmware(gaHardwareID[size_t(giCurrentDevice)], [](uint8_t board) { return GetPromVersion(board); });
        // The log line and warnings are written before the first dialog, so they are on record
        // even while a message waits for an answer.
        LogInfo(kModule, kProcedure, review.logLine);
        for (const QString& warning : review.warnings)
            LogWarning(kModule, kProcedure, warning);
        // Yes starts the upgrade only for messages marked upgradeOnYes, and the loop then goes on
        // with the messages that remain.
        for (const FirmwareMessage& message : review.messages)
            if (MsgDialog(message.text, message.flags) == vbYes && message.upgradeOnYes) mnuToolsUpgrade_Click();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error checking firmware versions."), QString(), kModule,
                    QStringLiteral("CheckFirmwareVersions"), e);
    }
}

} // namespace strovel

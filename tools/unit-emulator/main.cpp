// A unit emulator for trying the program without hardware: it opens a pseudo-terminal (map
// it in the program INI [Serial Ports], e.g. COM1=/dev/pts/7) or a UDP socket on a second
// loopback address, answers the program's commands and queries and streams broadcast packets
// of a reel of film playing on a telecine.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "support/unit_emulator.h"

namespace {
// Written by the signal handler and polled by the loop in main, so a signal ends the loop within
// about one 20 ms sleep and unit.stop() still runs. Keep this type: a handler may not portably
// write an ordinary variable that the main flow reads.
volatile std::sig_atomic_t stopRequested = 0;
// Does no more than set the flag, because printing, allocating memory or calling into Qt is not
// allowed inside a signal handler.
void RequestStop(int) {
    stopRequested = 1;
}
} // namespace

// Works in a fixed order: parse the options, describe the reel, open the transport, configure the
// unit, start it, then feed it triggers until a signal comes. Bad input or a failed open returns 1
// before unit.start(), so a unit that has started is left only through the loop and unit.stop().
// main enters no Qt event loop of its own.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("unit-emulator");
    QCommandLineParser parser;
    parser.setApplicationDescription("Emulates an Encoder or Glimmercast unit on a pseudo-terminal or over UDP.");
    parser.addHelpOption();
    parser.addOptions({
        {"udp", "Listen on UDP at <address> instead of a pseudo-terminal.", "address"},
        {"port", "UDP port of the unit and the program (47000 Encoder, 47001 Glimmercast).", "port", "47000"},
        {"program", "Address of the program for UDP packets.", "address", "127.0.0.1"},
        {"fps", "Broadcast packets per second, one video frame each (default: the reel's video rate).", "fps"},
        {"hardware-id", "High byte of the reported hardware ID (decimal or 0x..).", "byte", "0x41"},
        {"options", "Hardware option mask (decimal or 0x..).", "byte", "0"},
        {"video-standard",
         "Video standard code the unit senses (1 NTSC, 2 525i/59.94, 4 PAL, 5 625i/50, 10 1080p/24, ...; see [Video "
         "Standards]); default: NTSC, 625i/50 or 1080p/24 by the reel's video rate.",
         "code"},
        {"answer", "Answer to commands: ack, nak, local or silent.", "answer", "ack"},
        {"gauge", "Film gauge of the reel: 35mm4, 35mm3, 35mm2, 16mm or 65mm.", "gauge", "35mm4"},
        {"film-rate", "Film rate of the reel: 24, 25 or 30 frames per second.", "fps", "24"},
        {"transfer", "Transfer: 3:2 (24 fps film onto 30 fps video with pulldown) or 1:1.", "transfer", "3:2"},
        {"keykode", "KeyKode of the reel's first frame, e.g. \"KJ231234 5678+00\".", "keykode", "KJ231234 5678+00"},
        {"keykode-perf", "On 3-perf film, the perf (1 to 3) of the first frame's KeyKode.", "perf", "1"},
        {"ink", "Ink number of the reel's first frame, e.g. \"123A 0100+00\".", "ink", "123A 0100+00"},
        {"ink-perf", "On 3-perf film, the perf (1 to 3) of the first frame's ink number.", "perf", "1"},
        {"no-status", "Clear status bytes: a unit with no film and no video."},
        {"stopped", "The telecine stands (load-film state): codes may be set and film loaded."},
        {"fault", "From the --fault-from-th command on, answer nak, local or nothing (silent).", "answer"},
        {"fault-from", "The command (1 the first) from which the fault answers.", "n", "1"},
        {"fault-recover", "Answer normally again this many seconds after the fault began (0: never).", "seconds", "0"},
        {"log", "Log every frame received, with its command name and data bytes, to <file> (- for standard error).",
         "file"},
        {"stream", "Start broadcasting at once."},
        {"discovery-port", "UDP port of discovery and ownership (with --udp).", "port", "49000"},
        {"subnet-mask",
         "Subnet mask of the unit's address: it also takes discovery requests sent to the subnet's broadcast "
         "address (with --udp; 127.255.255.255 for 127.0.0.2 and the default).",
         "mask", "255.0.0.0"},
        {"no-answer-pause",
         "Stream on at the packet rate while answering commands on the serial line (by default the stream "
         "pauses 100 ms after each answer)."},
        {"owner", "Owner address the unit reports to an owner query or ping.", "address", "0.0.0.0"},
        {"owner-port", "Owner port the unit reports (0 to 8: serial mode).", "port", "47000"},
        {"kind", "Unit kind in discovery answers: 9 Encoder, 8 Glimmercast.", "kind", "9"},
        {"triggers",
         "Trigger codes sent one after the other, one every --trigger-every seconds, over and over "
         "(for example 1,5: Lock Entry then Lock Exit).",
         "codes"},
        {"boot-monitor", "Sit in the boot monitor: answer no command, take an image after \"UPGRADE\" and \"Y\"."},
        {"refuse-programming", "Leave \"Programming\" unanswered and drop into the boot monitor."},
        {"reader-loader", "Sit in the KeyKode reader's flash loader: XON to its handshake, erase and each record."},
        {"bps", "The unit's environment variable BPS (its boot baud rate).", "rate", "57600"},
        {"firmware", "Main firmware version text the unit reports (15 characters, date bytes last).", "text"},
        {"transfer-fault",
         "A fault of firmware transfers: nak:K:N or unknown:K:N (N tries of block K), can:K, silence:K (no reply "
         "from block or loader record K on).",
         "fault"},
        {"head-offset-stats",
         "Replies to \"Sense Head Offset Stats\", given in turn, the last one repeated: hexadecimal data bytes, "
         "\"none\" for no answer, separated by commas (for example 000000000005040005,000002000005000005).",
         "replies"},
        {"tc-head-offset-stats", "Replies to \"Sense TC Head Offset Stats\", as --head-offset-stats.", "replies"},
        {"trigger-every",
         "Seconds between two trigger codes, or film frames with an f (64f: every 64 frames of the reel, each "
         "code on the first video frame of its film frame).",
         "seconds", "2"},
    });
    // For --help or an unknown option, process() ends the program itself. Below this point the
    // option names are known to be valid, but their values are still unchecked text.
    parser.process(app);

    // Base 0 lets the prefix choose the base: "0x41" gives 65 and "47000" is read as decimal. Text
    // that is not a number gives 0 instead of an error.
    auto number = [&](const QString& name) { return parser.value(name).toUInt(nullptr, 0); };
    strovel::test::ReelOptions reel;
    const auto gauge = strovel::test::GaugeByName(parser.value("gauge"));
    const int filmRate = parser.value("film-rate").toInt();
    // The two parse functions receive reel itself, so they are more than checks and belong before
    // the perf assignments and before film is built. The chain stops at the first failure, and
    // since every failure exits, a partly filled reel is never played.
    if (!gauge || (filmRate != 24 && filmRate != 25 && filmRate != 30) ||
        !strovel::test::ParseKeyKode(parser.value("keykode"), reel) || !strovel::test::ParseInk(parser.value("ink"), reel)) {
        std::fprintf(stderr, "unknown gauge, film rate, KeyKode or ink number; see --help\n");
        return 1;
    }
    reel.gauge = *gauge;
    reel.filmRate = filmRate;
    // Only the exact text "1:1" turns pulldown off; any other value counts as 3:2.
    reel.pulldown = parser.value("transfer") != "1:1";
    // The perf matters only on a 3-perf gauge and is 0 on the others. Out-of-range values are
    // pulled in: "5" becomes 3, and text that is not a number reads as 0 and becomes 1.
    reel.keykode.perf = gauge->perfsPerFrame == 3 ? std::clamp(parser.value("keykode-perf").toInt(), 1, 3) : 0;
    reel.ink.perf = gauge->perfsPerFrame == 3 ? std::clamp(parser.value("ink-perf").toInt(), 1, 3) : 0;
    reel.status = !parser.isSet("no-status");
    reel.stopped = parser.isSet("stopped");
    // The trigger loop uses this model to turn film frames into video frames, while the unit gets
    // the same options through playReel(). Finish every change to reel before this line, or the
    // two could describe different reels.
    const strovel::test::FilmReel film(reel);
    strovel::test::UnitEmulator unit;
    if (parser.isSet("udp")) {
        if (!unit.openUdp(parser.value("udp"), static_cast<uint16_t>(number("port")), parser.value("program"))) {
            std::fprintf(stderr, "cannot bind %s:%s\n", qPrintable(parser.value("udp")),
                         qPrintable(parser.value("port")));
            return 1;
        }
        // A failure here only prints a warning and the unit carries on without discovery, whereas
        // a failed openUdp() above ends the program.
        if (!unit.openDiscovery(parser.value("udp"), static_cast<uint16_t>(number("discovery-port")),
                                parser.value("subnet-mask")))
            std::fprintf(stderr, "cannot bind the discovery port %s at %s and its subnet's broadcast address\n",
                         qPrintable(parser.value("discovery-port")), qPrintable(parser.value("udp")));
        unit.setOwner(parser.value("owner"), static_cast<uint16_t>(number("owner-port")));
        unit.setDiscoveryKind(static_cast<uint8_t>(number("kind")));
        std::printf("unit on udp %s:%s\n", qPrintable(parser.value("udp")), qPrintable(parser.value("port")));
    } else {
        if (!unit.openSerial()) {
            std::fprintf(stderr, "cannot open a pseudo-terminal\n");
            return 1;
        }
        std::printf("unit on %s\n", qPrintable(unit.serialDevice()));
    }
    // Standard output is usually block-buffered when it goes to a pipe or file. Without the flush,
    // a script waiting for the device name or address would see nothing while the loop below runs.
    std::fflush(stdout);

    // --fps changes only the packet rate given to the unit. The default video standard and the
    // trigger look-ahead still follow the reel's own video rate.
    unit.setFrameRate(parser.isSet("fps") ? static_cast<int>(number("fps")) : reel.videoRate());
    unit.setHardwareIdHigh(static_cast<uint8_t>(number("hardware-id")));
    unit.setOptions(static_cast<uint8_t>(number("options")));
    const int rate = reel.videoRate();
    unit.setVideoStandard(parser.isSet("video-standard") ? static_cast<uint8_t>(number("video-standard"))
                          : rate == 30                    ? 1
                          : rate == 25                    ? 5
                                                          : 10);
    const QString answer = parser.value("answer").toLower();
    using Answer = strovel::test::UnitEmulator::Answer;
    // An unrecognised word means ack here, while for --fault below it means silent.
    unit.setAnswer(answer == "nak"      ? Answer::Nak
                   : answer == "local"  ? Answer::Local
                   : answer == "silent" ? Answer::Silent
                                        : Answer::Ack);
    if (parser.isSet("fault")) {
        const QString fault = parser.value("fault").toLower();
        // The recovery time goes from seconds to whole milliseconds, so "1.5" becomes 1500. Text
        // that is not a number becomes 0, which the option defines as never recovering.
        unit.setFault(fault == "nak" ? Answer::Nak : fault == "local" ? Answer::Local : Answer::Silent,
                      static_cast<int>(number("fault-from")),
                      static_cast<int>(parser.value("fault-recover").toDouble() * 1000));
    }
    // The unit's address has already been printed by now, so a caller that has read it must still
    // expect an exit with 1 here or at a bad --transfer-fault.
    if (parser.isSet("log") && !unit.logCommands(parser.value("log"))) {
        std::fprintf(stderr, "cannot write the log %s\n", qPrintable(parser.value("log")));
        return 1;
    }
    unit.setStreaming(parser.isSet("stream"));
    unit.setAnswerPause(!parser.isSet("no-answer-pause"));
    unit.setEnvironmentVariable("BPS", parser.value("bps").toLatin1());
    // --firmware has no default, unlike --bps, so the test keeps an empty version text from
    // replacing the unit's own.
    if (parser.isSet("firmware")) unit.setFirmwareVersion(1, parser.value("firmware").toLatin1());
    unit.setBootMonitor(parser.isSet("boot-monitor"));
    if (parser.isSet("reader-loader")) unit.setReaderLoader(true);
    unit.setProgrammingRefused(parser.isSet("refuse-programming"));
    if (parser.isSet("transfer-fault")) {
        using Fault = strovel::test::UnitEmulator::TransferFault;
        const QStringList parts = parser.value("transfer-fault").toLower().split(':');
        const QString kind = parts.value(0);
        const Fault fault = kind == "nak"       ? Fault::Nak
                            : kind == "unknown" ? Fault::Unknown
                            : kind == "can"     ? Fault::Can
                            : kind == "silence" ? Fault::Silence
                                                : Fault::None;
        if (fault == Fault::None) {
            std::fprintf(stderr, "unknown transfer fault %s; see --help\n", qPrintable(kind));
            return 1;
        }
        // Missing parts read as empty text, then 0, and are raised to 1. So "nak:3:2" passes 3 and
        // 2, "can:4" passes 4 and 1, and "silence" alone passes 1 and 1.
        unit.setTransferFault(fault, std::max(1, parts.value(1).toInt()), std::max(1, parts.value(2).toInt()));
    }
    // The first element must spell out std::pair, since the list takes its element type from it
    // and the second is only braces. The body also runs for an option that was not given, and then
    // hands over an empty list.
    for (const auto& [option, cmd] : {std::pair{"head-offset-stats", 0x38}, {"tc-head-offset-stats", 0x3A}}) {
        std::vector<std::optional<QByteArray>> replies;
        for (const QString& reply : parser.value(option).split(',', Qt::SkipEmptyParts)) {
            // "none" must be caught before the hex conversion: fromHex() skips characters that are
            // not hex digits, so it would turn the word into the single byte 0x0E. An empty
            // optional stands for no answer and differs from a reply with no data bytes.
            if (reply.trimmed().compare("none", Qt::CaseInsensitive) == 0)
                replies.emplace_back();
            else
                replies.emplace_back(QByteArray::fromHex(reply.trimmed().toLatin1()));
        }
        unit.setHeadOffsetReplies(static_cast<uint8_t>(cmd), std::move(replies));
    }
    unit.playReel(reel);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::vector<uint8_t> triggers;
    for (const QString& code : parser.value("triggers").split(',', Qt::SkipEmptyParts))
        triggers.push_back(static_cast<uint8_t>(code.trimmed().toUInt(nullptr, 0)));
    QString everyText = parser.value("trigger-every").trimmed();
    const bool inFilmFrames = everyText.endsWith('f', Qt::CaseInsensitive);
    if (inFilmFrames) everyText.chop(1);
    // For "64f" this gives 64 film frames, for "2" two seconds. The minimum of 1 frame also keeps
    // the scheduling loop below moving, because a step of 0 would try the same film frame forever.
    const double every = std::max(everyText.toDouble(), inFilmFrames ? 1.0 : 0.1);
    unit.start();
    QElapsedTimer clock;
    clock.start();
    // Counts the codes sent and picks the next one by remainder, so with "1,5" the order is 1, 5,
    // 1, 5. In seconds mode it also sets the next due time.
    size_t next = 0;
    // Kept across passes so that no film frame is scheduled twice. With "64f" the first code falls
    // on film frame 64, not on frame 0.
    int64_t nextFilm = static_cast<int64_t>(every);
    while (!stopRequested) {
        ::usleep(20 * 1000);
        if (triggers.empty()) continue;
        if (inFilmFrames) {
            // Codes go on the reel's frames a second ahead; a frame already played is skipped.
            const int64_t now = unit.reelFrame();
            // Takes every due film frame whose first video frame lies at most one second ahead: at
            // 30 fps with now at 100, up to video frame 130. A skipped frame advances nextFilm but
            // not next, so no code is lost from the sequence.
            for (int64_t video; (video = film.firstVideoOf(nextFilm)) <= now + reel.videoRate();
                 nextFilm += static_cast<int64_t>(every)) {
                if (video > now) unit.scheduleTrigger(video, triggers[next++ % triggers.size()]);
            }
        } else if (clock.elapsed() >= static_cast<int64_t>((next + 1) * every * 1000)) {
            unit.queueTriggers({triggers[next % triggers.size()]});
            ++next;
        }
    }
    unit.stop();
    return 0;
}

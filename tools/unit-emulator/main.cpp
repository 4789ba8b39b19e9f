// A unit emulator for trying the program without hardware: it opens a pseudo-terminal (map
// it in the program INI [Serial Ports], e.g. COM1=/dev/pts/7) or a UDP socket on a second
// loopback address, answers the program's commands and queries and streams broadcast packets.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "support/unit_emulator.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}
} // namespace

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
        {"fps", "Broadcast packets per second, one video frame each.", "fps", "30"},
        {"hardware-id", "High byte of the reported hardware ID (decimal or 0x..).", "byte", "0x41"},
        {"options", "Hardware option mask (decimal or 0x..).", "byte", "0"},
        {"video-standard",
         "Video standard code the unit senses (1 NTSC, 2 525i/59.94, 4 PAL, 5 625i/50, ...; see [Video Standards]).",
         "code", "1"},
        {"answer", "Answer to commands: ack, nak, local or silent.", "answer", "ack"},
        {"stream", "Start broadcasting at once."},
        {"discovery-port", "UDP port of discovery and ownership (with --udp).", "port", "49000"},
        {"owner", "Owner address the unit reports to an owner query or ping.", "address", "0.0.0.0"},
        {"owner-port", "Owner port the unit reports (0 to 8: serial mode).", "port", "47000"},
        {"kind", "Unit kind in discovery answers: 9 Encoder, 8 Glimmercast.", "kind", "9"},
        {"triggers",
         "Trigger codes sent one after the other, one every --trigger-every seconds, over and over "
         "(for example 1,5: Lock Entry then Lock Exit).",
         "codes"},
        {"trigger-every", "Seconds between two trigger codes.", "seconds", "2"},
    });
    parser.process(app);

    auto number = [&](const QString& name) { return parser.value(name).toUInt(nullptr, 0); };
    strovel::test::UnitEmulator unit;
    if (parser.isSet("udp")) {
        if (!unit.openUdp(parser.value("udp"), static_cast<uint16_t>(number("port")), parser.value("program"))) {
            std::fprintf(stderr, "cannot bind %s:%s\n", qPrintable(parser.value("udp")),
                         qPrintable(parser.value("port")));
            return 1;
        }
        if (!unit.openDiscovery(parser.value("udp"), static_cast<uint16_t>(number("discovery-port"))))
            std::fprintf(stderr, "cannot bind the discovery port %s\n", qPrintable(parser.value("discovery-port")));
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
    std::fflush(stdout);

    unit.setFrameRate(static_cast<int>(number("fps")));
    unit.setHardwareIdHigh(static_cast<uint8_t>(number("hardware-id")));
    unit.setOptions(static_cast<uint8_t>(number("options")));
    unit.setVideoStandard(static_cast<uint8_t>(number("video-standard")));
    const QString answer = parser.value("answer").toLower();
    using Answer = strovel::test::UnitEmulator::Answer;
    unit.setAnswer(answer == "nak"      ? Answer::Nak
                   : answer == "local"  ? Answer::Local
                   : answer == "silent" ? Answer::Silent
                                        : Answer::Ack);
    unit.setStreaming(parser.isSet("stream"));
    unit.setRunningCodes(true);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::vector<uint8_t> triggers;
    for (const QString& code : parser.value("triggers").split(',', Qt::SkipEmptyParts))
        triggers.push_back(static_cast<uint8_t>(code.trimmed().toUInt(nullptr, 0)));
    const double every = std::max(parser.value("trigger-every").toDouble(), 0.1);
    unit.start();
    QElapsedTimer clock;
    clock.start();
    size_t next = 0;
    while (!stopRequested) {
        ::usleep(20 * 1000);
        if (!triggers.empty() && clock.elapsed() >= static_cast<int64_t>((next + 1) * every * 1000)) {
            unit.queueTriggers({triggers[next % triggers.size()]});
            ++next;
        }
    }
    unit.stop();
    return 0;
}

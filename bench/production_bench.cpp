// The Deva log of a DVD's worth of recordings, and the colour-decision server's largest reply.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include "production/cdl_reader.h"
#include "production/deva_log.h"

using namespace strovel;

namespace {

QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A BWF header as a converter writes it ("fmt " before "bext"); the file itself is 8 MB of
// (sparse) audio, of which only the header may be read.
QByteArray Header(uint64_t timeReference) {
    // A 24-byte chunk whose fields have to agree: 2 channels of 16-bit samples make 4-byte frames,
    // and 48000 frames a second give the 192000 bytes a second.
    QByteArray fmt = QByteArray("fmt ") + Le32(16) + QByteArray::fromHex("01000200") + Le32(48000) + Le32(192000) +
                     QByteArray::fromHex("04001000");
    // The text opens the description field, and padding to 338 puts the 64-bit time reference at
    // its fixed offset in the bext chunk. It goes in low half first, then the chunk is filled to
    // 602 bytes, the size declared for it below.
    QByteArray bext = QByteArray("UBITS=  11223344").leftJustified(338, '\0');
    bext += Le32(uint32_t(timeReference)) + Le32(uint32_t(timeReference >> 32));
    bext = bext.leftJustified(602, '\0');
    const QByteArray body = QByteArray("WAVE") + fmt + QByteArray("bext") + Le32(602) + bext + QByteArray("data") +
                            Le32(8u << 20);
    // The RIFF size leaves out its own tag and size field, 8 bytes, but counts the audio that is
    // not in this array.
    return QByteArray("RIFF") + Le32(uint32_t(body.size() + (8u << 20))) + body;
}

void DevaLogOfAThousandFiles(benchmark::State& state) {
    QTemporaryDir dir;
    for (int i = 0; i < 1000; ++i) {
        QFile f(dir.filePath(QStringLiteral("S%1T1.BWF").arg(i, 4, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        // Start times lie 7 seconds apart at 48 kHz: file 3 gets 1008000 samples, which is 21 s.
        f.write(Header(uint64_t(i) * 48000 * 7));
        // Growing the file by 8 MB makes its length match the data chunk's declared size without
        // writing any audio.
        f.resize(f.size() + (8 << 20));
    }
    for (auto _ : state) {
        const QStringList lines = DevaFolderLines(dir.path(), [](const std::exception&) {});
        benchmark::DoNotOptimize(DevaLogText(lines));
        if (lines.size() != 1000) state.SkipWithError("not every file was logged");
    }
}
BENCHMARK(DevaLogOfAThousandFiles)->Unit(benchmark::kMillisecond);

void ParseLargestReply(benchmark::State& state) {
    const QString one = QStringLiteral(
        "<ColorDecision>\n  <ColorCorrection id=\"take\">\n    <SOPNode>\n      <Slope>1.1 1.2 1.3</Slope>\n"
        "      <Offset>-0.1 1e-05 0.1</Offset>\n      <Power>1 1 1</Power>\n    </SOPNode>\n"
        "    <SatNode><Saturation>0.9</Saturation></SatNode>\n  </ColorCorrection>\n</ColorDecision>\n");
    QString reply = QStringLiteral("<?xml version=\"1.0\"?>\n<ColorDecisionList>\n");
    // The 22 characters held back cover the 21 of the closing line, so the reply stays within
    // 32000 before it is padded with spaces to exactly that length.
    while (reply.size() + one.size() < 32000 - 22)
        reply += one;
    reply += QStringLiteral("</ColorDecisionList>\n");
    reply = reply.leftJustified(32000, u' ');
    for (auto _ : state) {
        const CDLReply result = parseCDLXML(reply);
        if (!result.valid) state.SkipWithError("the reply was not read");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(ParseLargestReply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

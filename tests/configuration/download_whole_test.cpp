#include "download_fixture.h"

#include "shell/config_constants.h"

namespace strovel::test {

class WholeDownloadTest : public DownloadTest {
protected:
    ~WholeDownloadTest() override { gbFreeRunning = gbARRIReader = gbMatrixReader = false; }
};

// Whole downloads byte for byte with the editor's captions in order: an Encoder with an ARRI film
// time-code reader, one with a free-running generator, and a Glimmercast with a custom filter file.
TEST_F(WholeDownloadTest, EachUnitByteForByte) {
    struct Case {
        const char* golden;
        int slot;
        int16_t hardwareId;
        std::function<void(frmConfigDetail&)> set;
    };
    // The editor clamps the film-data boxes to the program's limits, which stay unread (0) here
    // whatever ran before.
    std::vector<std::unique_ptr<ScopedValue<int16_t>>> limits;
    for (int16_t* limit :
         {&giKKJamPlayMin, &giKKJamPlayMax, &giKKJamPlayDefault, &giKKJamShuttleMin, &giKKJamShuttleMax,
          &giKKJamShuttleDefault, &giKKNoReadMin, &giKKNoReadMax, &giKKNoReadDefault})
        limits.push_back(std::make_unique<ScopedValue<int16_t>>(*limit, int16_t(0)));
    const QString filter = folders.programFile("custom.txt");
    {
        QFile file(filter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("AB\r\n\r\nC");
    }
    const Case cases[] = {
        {"download_encoder_4100_arri.txt", 0, 0x4100,
         [](frmConfigDetail& f) {
             Choose(f.cmbAudioTime(0), "ARRI Code Reader Time");
             Choose(f.cmbFilmTC, "Film TC Continuous Jam");
         }},
        {"download_encoder_4100_free_running.txt", 0, 0x4100,
         [](frmConfigDetail& f) { Choose(f.cmbVideoTime(0), "Time Code Generator Free Running"); }},
        {"download_glimmercast_6800_filter.txt", 1, 0x6800,
         [&filter](frmConfigDetail& f) {
             Choose(f.cmbHorizFilter, "Custom");
             f.cmbHorizFilter.SetVisible(true);
             f.txtFilterFile.SetTag(filter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        frmConfigDetail& f = OpenLibraryEditor("System Default SD60I KeyKode Test Config", false);
        StartNetworkUnit(c.slot, c.hardwareId);
        f.Activate(); // the window list for the unit
        unit.setVideoStandardReply(QByteArray(1, char(0x80)));
        giAckTimeout = 300;
        c.set(f);
        InitProgress(f, 500, 0, "Saving Configuration ...");
        SendConfiguration(f, int16_t(c.slot));
        QStringList lines = Sent();
        for (const QString& caption : host->captions)
            lines << "caption: " + caption;
        lines << "caption at the end: " + f.lblStatus.Caption();
        EXPECT_EQ(lines.join('\n').toStdString(), Golden(c.golden).join('\n').toStdString());
        EXPECT_FALSE(gbDownloadError);
        EXPECT_EQ(giAckTimeout, 300);
        EndUnitCase(c.slot);
    }
}

} // namespace strovel::test

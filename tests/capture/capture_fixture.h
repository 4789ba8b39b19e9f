#pragma once

#include "capture/capture_engine.h"
#include "capture/capture_state.h"

#include "configuration/config_fixture.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/link_states.h"
#include "events/frmevents.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "production/prod_metadata.h"

namespace strovel::test {

inline void setCombo(controls::ComboBox& box, const QString& text) {
    box.Clear();
    box.AddItem(text);
    box.SetListIndex(0);
}

inline void showCode(controls::ControlArray<controls::Label>& l, const QString& code) {
    for (int i = 0; i < 4; ++i)
        l(i).SetCaption(code.mid(i * 3, 2));
    for (int i = 4; i < 7; ++i)
        l(i).SetCaption(code.mid((i - 4) * 3 + 2, 1));
}

// A project with tag 1A2B, VT roll chosen, an Encoder 0x4500 at 30 fps, film rate 24 on a 4-perf gauge,
// only "Capture Get Comments" ticked and the production window open with the comment "day 2".
class CaptureTest : public ConfigTest {
protected:
    CaptureTest() {
        gdbProject = gwsMain.OpenDatabase(projectPath);
        gsProjectFile = projectPath;
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES ('VT1', 'VT1')");
        gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = 1");
        gsProjectTag = "1A2B";
        gaHardwareID = {0x4500, 4096};
        giVideoFrameRate = 30;
        giAudioTCRate = 30;
        gbProjectConfigSent = true;
        gsLastCaptureSound.clear();
        auto& cfg = ConfigDetail();
        setCombo(cfg.cmbFilmRate, "24 fps");
        setCombo(cfg.cmbFilmGauge, "35 mm 4 perf");
        setCombo(cfg.cmbVirtualSlateMode(0), "none");
        cfg.chkCaptureComments(0).SetValue(1);
        gaFormOpen[kFormProdSingle] = true;
        frmProdSingle().txtField(10).SetText("day 2");
        frmProdSingle().txtField(8).SetText("");
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    }
    ~CaptureTest() override {
        ClearCaptureEvent();
        UnloadEventLogWindow();
        gbCaptureModeOn = false;
        gsLastCaptureSound.clear();
        gsLastEventNumber = "0";
        gsProjectTag.clear();
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
        for (int i = 1; i <= 11; ++i)
            frmProdSingle().txtField(i).SetText("");
        gbVideo1080p24 = false;
    }

    // A trigger with the time bar at the code and the counter at abs.
    void trigger(int code, const QString& videoTC, int abs) {
        gaBroadcast.bytes[5] = uint8_t(code);
        showCode(frmMDI().lblVideoTC, videoTC);
        showCode(frmMDI().lblAudioTC, videoTC);
        glAbsCounter = abs;
    }

    QStringList placeholderTags() {
        QStringList tags;
        auto rs = gdbProject.OpenRecordset("SELECT [Tag] FROM [Dummy Events] ORDER BY [Tag]", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            tags << rs["Tag"].toString();
        return tags;
    }

    // Captures an event from trigger 1 at 01:00:00:00 (counter 1000) to trigger 5 ten frames later (counter
    // 1008); the project's events.
    dao::Recordset storeLockEntryToLockExit() {
        trigger(1, "01:00:00:00", 1000);
        StartCaptureEvent();
        trigger(5, "01:00:00:10", 1008);
        EXPECT_TRUE(AddCaptureEvent(5));
        return gdbProject.OpenRecordset("Events", dao::dbOpenTable);
    }

    // The one row of an event from trigger 1 at 01:00:00:00 (counter 1000) to trigger 5 ten frames later
    // (counter 1008), with the placeholders rotated and the end sound.
    void expectLockEntryToLockExit() {
        ASSERT_EQ(eventCount(), 1);
        auto rs = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
        EXPECT_EQ(rs["Tag"].toString(), "1A2B0001");
        EXPECT_EQ(rs["Event Number"].toInt(), 1);
        EXPECT_EQ(rs["Video Frames"].toInt(), 10);
        EXPECT_EQ(rs["ABS Frames In"].toInt(), 1000);
        EXPECT_EQ(rs["ABS Frames Out"].toInt(), 1008);
        EXPECT_EQ(rs["VT Roll"].toString(), "VT1");
        EXPECT_EQ(rs["Comments"].toString(), "In: Lock Entry, Out: Lock Exit, day 2");
        EXPECT_EQ(gsLastEventNumber, "1");
        EXPECT_EQ(placeholderTags(), QStringList({"1A2B0002", "1A2B0003"}));
        EXPECT_EQ(gsLastCaptureSound, "EndGrab");
    }

    frmEvents& log() { return CaptureEventLog(); }

    long eventCount() { return gdbProject.OpenRecordset("SELECT * FROM [Events]", dao::dbOpenSnapshot).RecordCount(); }
};

} // namespace strovel::test

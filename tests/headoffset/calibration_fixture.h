#pragma once

#include <QDir>
#include <QStringList>

#include "database/dbfiles.h"
#include "devicelink/link_fixture.h"
#include "headoffset/calibration_install.h"
#include "headoffset/calibration_windows.h"
#include "platform/controls/controls.h"

namespace strovel::test {

// The calibration windows against the Encoder emulator on a pseudo-terminal, with the shipped system
// database for the gauge and rate codes and descriptions, and the four hooks installed.
class CalibrationWindowTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(QDir(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR)).filePath("TsanSys.mdb"),
                                         false, true);
        InstallCalibrationWindows();
    }
    void TearDown() override {
        headoffset::gKeyKodeWizard = headoffset::gKeyKodeAdjust = nullptr;
        headoffset::gFilmTCWizard = headoffset::gFilmTCAdjust = nullptr;
        gdbSystem.Close();
        gwsMain = dao::Workspace();
        LinkTest::TearDown();
    }

    // A row of setup "Main" on NTSC: 35 mm 4 perf at 24 frames per second unless changed.
    static headoffset::HeadOffsetRow Row(double keyKode = 3000, double arri = -5, double aaton = 7) {
        return {"Main", "NTSC", "FG354P", "FR24P", keyKode, arri, aaton};
    }

    // A reply of nine data bytes.
    static QByteArray Reply(std::initializer_list<int> bytes) {
        QByteArray out;
        for (const int b : bytes)
            out.append(static_cast<char>(b));
        return out;
    }
    // Playing and reading: byte 1 below 6, locked with frame pulse (byte 6), running (byte 7).
    static QByteArray Reading(int error, int perfOrPhase, int perf = 1) {
        return Reply({0, perf, error, 0, 0, 5, 0, 1, perfOrPhase});
    }
    static QByteArray Stopped() { return Reply({0, 1, 0, 0, 0, 5, 4, 1, 0}); }

    // The commands received from `from` on as "CMD:DATA" in hexadecimal, once `count` have come.
    QStringList Received(size_t from, size_t count) {
        EXPECT_TRUE(unit.waitForCommands(from + count));
        QStringList out;
        const auto commands = unit.commands();
        for (size_t i = from; i < commands.size(); ++i)
            out << QString::number(commands[i].cmd, 16).toUpper() + QLatin1Char(':') +
                       QString::fromLatin1(commands[i].data.toHex().toUpper());
        return out;
    }
    // The data of every command of one kind received so far.
    QStringList Sent(uint8_t cmd) {
        QStringList out;
        for (const auto& c : unit.commands())
            if (c.cmd == cmd) out << QString::fromLatin1(c.data.toHex().toUpper());
        return out;
    }

    // Types into a masked box as the user does: the whole text selected first.
    static void TypeOver(controls::MaskEdBox& box, const QString& text) {
        box.UserSelect(0, static_cast<int>(box.Text().size()));
        for (const QChar c : text)
            box.UserType(static_cast<int16_t>(c.unicode()));
    }

    controls::Form owner{QStringLiteral("frmHeadOffset")};
};

} // namespace strovel::test

// The editor on the screen: number boxes stay short, window names show whole, and the capture matrix's
// lines follow its rows. Fitting, captions and overlaps are the layout table's (tests/layout).

#include "config_fixture.h"
#include "configuration/config_download.h"
#include "platform/controls/view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <functional>

namespace strovel::test {

namespace {

class ConfigLayout : public ConfigTest {
protected:
    frmConfigDetail& Open(int encoderId, int glimmercastId) {
        gaHardwareID = {int16_t(encoderId), int16_t(glimmercastId)};
        OpenProject(kNtsc);
        return OpenProjectEditor();
    }
};

} // namespace

// Boxes for numbers of a few digits keep to a few digits' width on every page, as the boxes whose
// length is limited do.
TEST_F(ConfigLayout, NumberBoxesStayShort) {
    ModelGuard guard;
    frmConfigDetail& f = Open(0x4500, 0x6800);
    controls::FormView view(f, true);
    QDialog* window = view.dialog();
    window->adjustSize();
    window->show();
    const QStringList numbers = {"txtPlayWindow",      "txtShuttleWindow", "txtDropoutDelay",   "txtTCPlayWindow",
                                 "txtTCShuttleWindow", "txtVideoDelay",    "txtFilmDelay",      "txtWhiteFlagLine1",
                                 "txtAncLine",         "txtANCLineDel",    "txtMatteTop",       "txtMatteBot",
                                 "txtInkDelay",        "txtMinEventSize",  "txtVITC1_LineNum1", "medSlateLength"};
    int checked = 0;
    ForEachEditorPage(f, [&](int, int) {
        for (controls::Control* c : f.Controls()) {
            if (!numbers.contains(c->Name())) continue;
            auto* box = qobject_cast<QLineEdit*>(view.find(c->objectName()));
            if (!box || !box->isVisible()) continue;
            ++checked;
            EXPECT_LE(box->width(), box->fontMetrics().horizontalAdvance("00000000")) << c->objectName().toStdString();
        }
    });
    EXPECT_GE(checked, int(numbers.size()));
}

// The window list shows each window's name whole.
TEST_F(ConfigLayout, WindowNamesShowWhole) {
    frmConfigDetail& f = Open(0x4500, 0x6800);
    f.UserActivate(); // the list is read when the window shows
    controls::Grid& grid = f.tdgWindows(0);
    ASSERT_GT(grid.RowCount(), 5);
    const QFontMetrics metrics(QApplication::font());
    for (int row = 0; row < grid.RowCount(); ++row)
        EXPECT_LT(metrics.horizontalAdvance(grid.CellText(row, 0)),
                  controls::TwipsToPixelsX(int(grid.Columns(0).Width())))
            << grid.CellText(row, 0).toStdString();
}

TEST_F(ConfigLayout, CaptureMatrixClosesUnderItsLastShownRow) {
    gaHardwareID = {1024, 512};
    OpenProject(kNtsc);
    // The Encoder is offered "ATR TimeCode Break" (as shipped) or not: its row 12 with its label and
    // line shows or goes, and the column lines end on the last shown row's line.
    for (const bool offered : {true, false}) {
        if (!offered)
            gdbSystem.Execute("UPDATE [Capture Modes] SET [Ignore] = True WHERE [Capture Mode] = ?",
                              {QStringLiteral("ATR TimeCode Break")});
        ReleaseConfigDetail();
        frmConfigDetail& f = OpenProjectEditor();
        EXPECT_EQ(f.lblText(67).Visible(), offered);
        EXPECT_EQ(f.Line1(8).Visible(), offered);
        EXPECT_EQ(f.chkStartEvent(12).Visible() || f.chkEndEvent(12).Visible() || f.chkStartNextEvent(12).Visible(),
                  offered && f.EncodeCaptureMap(12) != 0);
        for (int i = 0; i <= 2; ++i) {
            EXPECT_EQ(f.Line2(i).Y2(), offered ? 3570 : 3300) << i;
            EXPECT_EQ(f.Line2(i).Y2(), f.Line1(offered ? 8 : 7).Y1()) << i;
        }
        EXPECT_EQ(f.Line2(3).Y2(), f.Line1(16).Y1()) << "the Glimmercast's columns end under its last row";
        EXPECT_TRUE(f.Line1(16).Visible());
    }
}

} // namespace strovel::test

namespace strovel::test {

// The editor keeps the size it opened with: a download's progress display takes the buttons' place, and
// choosing other code sources or another mode (with its description) does not widen it.
TEST_F(ConfigLayout, KeepsItsSizeThroughAProgressDisplayAndSourceChanges) {
    ModelGuard guard;
    for (auto [encoder, glimmercast, hd] : {std::tuple{0x4500, 0x6800, true}, std::tuple{0x100, 0x200, false}}) {
        gbHDResolution = hd;
        ReleaseConfigDetail();
        if (gdbProject.IsOpen()) gdbProject.Close();
        frmConfigDetail& f = Open(encoder, glimmercast);
        controls::FormView view(f, true);
        QDialog* window = view.dialog();
        window->show();
        const auto settle = [] {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        };
        settle();
        const QSize opened = window->size();
        InitProgress(f, 100, 0, "Sending Telecine Info ...");
        settle();
        EXPECT_EQ(window->size(), opened) << "progress shown";
        StopProgress(f);
        settle();
        EXPECT_EQ(window->size(), opened) << "progress hidden";
        for (int slot = 0; slot < 2; ++slot)
            for (controls::ComboBox* list :
                 {&f.cmbVideoTime(slot), &f.cmbVideoUB(slot), &f.cmbAudioTime(slot), &f.cmbAudioUB(slot)})
                for (int i = 0; i < list->ListCount(); ++i) {
                    list->SetListIndex(i);
                    settle();
                    EXPECT_EQ(window->size(), opened) << list->objectName().toStdString() << " " << i;
                }
        for (int i = 0; i < f.cmbModeName.ListCount(); ++i) {
            f.cmbModeName.SetListIndex(i);
            settle();
            EXPECT_EQ(window->size(), opened) << "mode " << f.cmbModeName.Text().toStdString();
        }
    }
}

// The window list on the Windows page shows several windows at once.
TEST_F(ConfigLayout, WindowListTakesTheRoomOfItsPage) {
    frmConfigDetail& f = Open(0x100, 0x200);
    f.UserActivate();
    controls::FormView view(f, true);
    view.dialog()->show();
    ForEachEditorPage(f, [&](int slot, int page) {
        if (f.SSTab1(slot).TabCaption(page) != "Windows") return;
        auto* grid = view.find<QTableView>(f.tdgWindows(slot).objectName());
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(grid->viewport()->height(), 6 * grid->verticalHeader()->defaultSectionSize()) << slot;
    });
}

} // namespace strovel::test

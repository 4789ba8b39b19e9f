// The editor on the screen: it fits, every box has its caption beside or above it, nothing overlaps,
// and the capture matrix's lines follow its rows.

#include "config_fixture.h"
#include "platform/controls/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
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
    // Shows each page of both devices in turn and checks it once its layout has settled.
    static void ForEachPage(frmConfigDetail& f, const std::function<void(int slot, int page)>& check) {
        for (int slot = 0; slot < 2; ++slot) {
            f.tabDevices.SetTabEnabled(slot, true);
            f.tabDevices.SetTab(slot);
            for (int page = 0; page < f.SSTab1(slot).Tabs(); ++page) {
                f.SSTab1(slot).SetTabEnabled(page, true);
                f.SSTab1(slot).SetTab(page);
                // Nested layouts settle over several posted requests, one level at a time.
                for (int i = 0; i < 10; ++i)
                    QCoreApplication::processEvents();
                check(slot, page);
            }
        }
    }
};

struct Shown {
    QWidget* widget;
    QRect rect; // in the window's coordinates
    QString name;
};

bool IsInput(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

QString OwnText(const QWidget* w) {
    if (auto* check = qobject_cast<const QCheckBox*>(w)) return check->text();
    if (auto* radio = qobject_cast<const QRadioButton*>(w)) return radio->text();
    return QString();
}

// A caption: the box's own text, a label on its line to its left or a column head above it in the
// same frame, or the title of a frame that holds no other box.
bool HasCaption(const Shown& box, const std::vector<Shown>& shown) {
    if (!OwnText(box.widget).trimmed().isEmpty()) return true;
    auto* group = qobject_cast<QGroupBox*>(box.widget->parentWidget());
    for (const Shown& other : shown) {
        auto* label = qobject_cast<QLabel*>(other.widget);
        if (!label || label->text().trimmed().isEmpty()) continue;
        const bool sameLine =
            other.rect.top() <= box.rect.center().y() && box.rect.center().y() <= other.rect.bottom() + 4;
        if (sameLine && other.rect.right() <= box.rect.left() && box.rect.left() - other.rect.right() < 400)
            return true;
        const bool above = other.rect.bottom() <= box.rect.top() && other.rect.left() < box.rect.right() &&
                           box.rect.left() < other.rect.right();
        if (above && group && label->parentWidget() == group) return true;
    }
    if (group && !group->title().trimmed().isEmpty()) {
        int inputs = 0;
        for (const Shown& other : shown)
            inputs += IsInput(other.widget) && other.widget->parentWidget() == group;
        return inputs == 1;
    }
    return false;
}

} // namespace

TEST_F(ConfigLayout, EveryPageFitsTheScreenWithCaptionsAndNoOverlaps) {
    ModelGuard guard;
    gbHDResolution = true;
    frmConfigDetail& f = Open(0x4500, 0x6800);
    controls::FormView view(f, true);
    QDialog* window = view.dialog();
    window->adjustSize();
    window->show();
    EXPECT_LE(window->width(), 1400);
    EXPECT_LE(window->height(), 950);

    ForEachPage(f, [&](int slot, int page) {
        const std::string where =
            "slot " + std::to_string(slot) + " page " + f.SSTab1(slot).TabCaption(page).toStdString();
        std::vector<Shown> shown;
        for (controls::Control* c : f.Controls()) {
            QWidget* w = view.find(c->objectName());
            if (!w || !w->isVisible() || c->kind() == controls::Kind::Line) continue;
            shown.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()), c->objectName()});
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << where << ": " << c->objectName().toStdString() << " is cut by its container";
        }
        int inputs = 0;
        for (const Shown& box : shown) {
            if (!IsInput(box.widget)) continue;
            ++inputs;
            EXPECT_TRUE(HasCaption(box, shown)) << where << ": " << box.name.toStdString() << " has no caption";
        }
        EXPECT_GT(inputs, 5) << where;
        // Containers hold others; every other pair keeps apart.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t k = i + 1; k < shown.size(); ++k) {
                const Shown& a = shown[i];
                const Shown& b = shown[k];
                if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
                const QRect both = a.rect.intersected(b.rect);
                EXPECT_FALSE(both.width() > 1 && both.height() > 1)
                    << where << ": " << a.name.toStdString() << " overlaps " << b.name.toStdString();
            }
    });
}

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
    ForEachPage(f, [&](int, int) {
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

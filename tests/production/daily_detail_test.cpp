/*
 * Works the record dialog that AddDailyRecord and EditDailyRecord open: its default values, the
 * rewriting of boxes when the focus leaves them, the checks behind OK, and the layout.
 * AnswerDetail only queues a script; the script runs once the dialog is up, inside the Add or Edit
 * call, so scripts and message answers have to be queued before that call. Each script ends by
 * closing the dialog through Cancel or OK, and what was stored is read back afterwards with
 * Column.
 */
#include "daily_fixture.h"
#include "platform/controls/view.h"
#include "support/scoped_locale.h"

#include <QGroupBox>
#include <QLabel>

namespace strovel::test {
namespace {

using DailyDetail = DailyTest;

// The time bar's live ink.
void SetLiveInk(const QString& feet, const QString& frames) {
    // The index order is not the reading order: the frames are in label 2 and the plus sign in
    // label 3. SetLiveInk("0345", "07") is what the dialog later shows as 0345+07.
    frmMDI().lblInk(1).SetCaption(feet);
    frmMDI().lblInk(3).SetCaption("+");
    frmMDI().lblInk(2).SetCaption(frames);
}

TEST_F(DailyDetail, AddDefaultsFollowTheCurrentTake) {
    // The event number goes up by one. In the take only the leading number is raised and a suffix
    // stays, so 9A gives 10A; X has no number to raise and 9999 is the ceiling, so both are
    // repeated.
    const struct {
        const char* eventNumber;
        const char* take;
        const char* nextNumber;
        const char* nextTake;
    } cases[] = {
        {"12", "3", "13", "4"}, {"12", "9A", "13", "10A"}, {"12", "X", "13", "X"}, {"12", "9999", "13", "9999"}};
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.Caption(), "Add Daily Roll Record");
        EXPECT_EQ(d.txtField(0).Text(), "1");
        EXPECT_EQ(d.cmbAction.Text(), "Use");
        EXPECT_EQ(d.txtField(5).Text(), "");
        // Two zero points of the form 0000+00 joined together: neither box takes a live ink in
        // this mode and setting.
        EXPECT_EQ(d.medCaptureIn.Text() + d.medCaptureOut.Text(), "0000+000000+00");
        d.btnCancel.UserClick();
    });
    w.AddDailyRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.take);
        gdbDaily.Execute("DELETE FROM Daily", {}, dao::dbFailOnError);
        // Audio Tracks holds one digit for each ticked track, so "24" means tracks 2 and 4, as the
        // sums below check.
        AddTake({QString("Event Number=") + c.eventNumber, QString("Take=") + c.take, "Scene=7", "Sound Roll=S2",
                 "Audio Tracks=24", "Camera=B"});
        // AddTake writes straight to the database, so the window must reload before it can offer
        // defaults from the new take.
        w.btnRefresh.UserClick();
        const QString number = c.nextNumber, take = c.nextTake;
        AnswerDetail([number, take](frmProdDetail& d) {
            EXPECT_EQ(d.txtField(0).Text(), number);
            EXPECT_EQ(d.txtField(6).Text(), take);
            EXPECT_EQ(d.txtField(5).Text(), "7");
            EXPECT_EQ(d.txtField(11).Text(), "B");
            EXPECT_EQ(d.chkATrack(2).Value() + d.chkATrack(4).Value(), 2);
            EXPECT_EQ(d.chkATrack(1).Value() + d.chkATrack(3).Value(), 0);
            d.btnCancel.UserClick();
        });
        w.AddDailyRecord();
    }
}

TEST_F(DailyDetail, CapturePointDefaultsByMode) {
    gDailyRollSettings.startEventTicked = [] { return true; };
    SetLiveInk("0345", "07");
    frmProduction& w = Open();
    // An empty roll: the live ink in, the zero point out, focus in the In box.
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.medCaptureIn.Text(), "0345+07");
        EXPECT_EQ(d.medCaptureOut.Text(), "0000+00");
        EXPECT_EQ(d.ActiveControl(), &d.medCaptureIn);
        d.btnCancel.UserClick();
    });
    w.AddDailyRecord();

    AddTake({"Event Number=1", "Capture In Ink=0100+00", "Capture Out Ink=0120+05"});
    w.btnRefresh.UserClick();
    // When both points are captured, the new take starts where the last one ended, 0120+05, and
    // the live ink becomes its out point. The Out box is then the one to work on, hence the focus.
    gDailyRollSettings.captureMode = [](int) { return QStringLiteral("DAILY ROLL IN & OUT"); };
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.medCaptureIn.Text(), "0120+05");
        EXPECT_EQ(d.medCaptureOut.Text(), "0345+07");
        EXPECT_EQ(d.ActiveControl(), &d.medCaptureOut);
        d.btnCancel.UserClick();
    });
    w.AddDailyRecord();
    // With only the in point captured, the previous out of 0120+05 is ignored: the live ink goes
    // to the In box and the out stays at zero.
    gDailyRollSettings.captureMode = [](int) { return QStringLiteral("Daily Roll In"); };
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.medCaptureIn.Text(), "0345+07");
        EXPECT_EQ(d.medCaptureOut.Text(), "0000+00");
        // Grab takes the live ink as it stands now.
        SetLiveInk("0400", "01");
        d.btnGrabOut.UserClick();
        EXPECT_EQ(d.medCaptureOut.Text(), "0400+01");
        d.btnCancel.UserClick();
    });
    w.AddDailyRecord();
}

TEST_F(DailyDetail, MosUnticksAndRestoresTheTracks) {
    AddTake({"Event Number=1", "Sound Roll=A12", "Audio Tracks=2"});
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.Caption(), "Edit Daily Roll Record");
        // Track 4 is ticked by hand on top of the stored track 2. Both must come back after MOS is
        // removed, so the remembered set is the one on screen when MOS was entered, not the one in
        // the record.
        d.chkATrack(4).SetValue(1);
        d.txtField(3).SetFocus();
        d.txtField(3).UserSetText("mos");
        // Moving the focus away is what triggers the capitals and the unticking; the text alone
        // changes neither.
        d.txtField(5).SetFocus();
        EXPECT_EQ(d.txtField(3).Text(), "MOS");
        d.chkATrack.ForEach([](controls::CheckBox& box) {
            EXPECT_EQ(box.Value(), 0);
            EXPECT_FALSE(box.Enabled());
        });
        d.txtField(3).SetFocus();
        d.txtField(3).UserSetText("a12");
        d.txtField(5).SetFocus();
        EXPECT_EQ(d.txtField(3).Text(), "A12");
        EXPECT_EQ(d.chkATrack(2).Value() + d.chkATrack(4).Value(), 2);
        EXPECT_EQ(d.chkATrack(1).Value() + d.chkATrack(3).Value(), 0);
        // Typing a Scene puts "1" in the Take; clearing it clears the Take.
        d.txtField(5).UserSetText("4");
        EXPECT_EQ(d.txtField(6).Text(), "1");
        d.txtField(5).UserSetText("");
        EXPECT_EQ(d.txtField(6).Text(), "");
        d.btnCancel.UserClick();
    });
    w.EditDailyRecord();
}

TEST_F(DailyDetail, InkBoxesAreNormalisedForTheGauge) {
    // Blanks turn into zeros where they stand, without shifting digits: "12  +1 " becomes 1200+10,
    // not 0012+01. The frame limit depends on the perforations per frame, 15 at 4 and 20 at 3. One
    // frame too many brings a message and sets the frames to 00 while the feet stay.
    const struct {
        int16_t perFrame;
        const char* typed;
        const char* shown;
        const char* message; // "" none
    } cases[] = {{4, "12  +1 ", "1200+10", ""},
                 {4, frmProdDetail::kNoPoint, "0000+00", ""},
                 {4, "0100+17", "0100+00", "Maximum frames can only be 15."},
                 {3, "0100+20", "0100+20", ""},
                 {3, "0100+21", "0100+00", "Maximum frames can only be 20."}};
    AddTake({"Event Number=1"});
    frmProduction& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int16_t perFrame = c.perFrame;
        gDailyRollSettings.perfsPerFrame = [perFrame] { return perFrame; };
        const QString typed = c.typed, shown = c.shown;
        AnswerDetail([typed, shown](frmProdDetail& d) {
            d.medCaptureIn.SetFocus();
            // SetText does not normalise anything yet; the box is rewritten when the focus goes to
            // the Out box on the next line.
            d.medCaptureIn.SetText(typed);
            d.medCaptureOut.SetFocus();
            EXPECT_EQ(d.medCaptureIn.Text(), shown);
            d.btnCancel.UserClick();
        });
        if (*c.message) prompts.answerMsgDialog("OK", c.message);
        w.EditDailyRecord();
    }
}

TEST_F(DailyDetail, OkChecksStopWithTheDialogOpen) {
    AddTake({"Event Number=1", "Scene=1"});
    gDailyRollSettings.captureMode = [](int) { return QStringLiteral("DAILY ROLL IN & OUT"); };
    frmProduction& w = Open();
    // Four OK clicks meet the four answers queued below, in the same order. The bad date stops the
    // first and the out point before the in point the second. At the third the points are equal,
    // which is allowed, but answering Yes about the missing tracks goes back to the first track
    // box. No at the fourth saves the take without tracks.
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(8).SetText("someday");
        d.btnOK.UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.ActiveControl(), &d.txtField(8));
        d.txtField(8).SetText("");
        d.medCaptureIn.SetText("0200+00");
        d.medCaptureOut.SetText("0199+15");
        d.btnOK.UserClick();
        EXPECT_TRUE(d.Visible());
        d.medCaptureOut.SetText("0200+00");
        d.txtField(3).SetText("A1");
        d.btnOK.UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.ActiveControl(), &d.chkATrack(1));
        d.btnOK.UserClick();
        EXPECT_FALSE(d.Visible());
    });
    prompts.answerMsgDialog("OK", "\"someday\" is not a valid date.\nPlease enter dates as ");
    prompts.answerMsgDialog("OK", "Out point must be greater than or equal to In point.");
    prompts.answerMsgDialog("Yes", "You have entered a sound roll but have not enabled any audio tracks");
    prompts.answerMsgDialog("No", "You have entered a sound roll");
    w.EditDailyRecord();
    EXPECT_TRUE(gbDetailOK);
    EXPECT_EQ(Column("Capture In Ink") + "|" + Column("Capture Out Ink"), "0200+00|0200+00");
    EXPECT_EQ(Column("Sound Roll"), "A1");
}

TEST_F(DailyDetail, DigitsDateAndTracksWithoutSoundRoll) {
    AddTake({"Event Number=1", "Scene=1"});
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(8).SetText("031215");
        // A track without a sound roll raises the opposite question; Yes unticks the track and the
        // save goes on.
        d.chkATrack(2).SetValue(1);
        d.btnOK.UserClick();
        // Read in the order of the locale's short form, year first in the tests' locale, and shown in it.
        EXPECT_EQ(d.txtField(8).Text(), "2003-12-15");
    });
    prompts.answerMsgDialog("Yes", " Do you wish to uncheck audio tracks now?");
    w.EditDailyRecord();
    // Column shows Null as "~", so this also proves that an empty string was stored.
    EXPECT_EQ(Column("Audio Tracks"), "");
    EXPECT_TRUE(Column("Production Date").startsWith("2003-12-15"));
}

// In a locale whose short date has blanks and a closing dot, the record's stored date (with its time of day) is
// shown and passes OK unchanged, and a date typed in the form the refusal names is stored.
TEST_F(DailyDetail, DatesInTheLocalesOwnFormPassOk) {
    ScopedLocale locale("ko_KR");
    AddTake({"Event Number=1", "Scene=1", "Production Date=2026-12-16 14:07:09"});
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        EXPECT_EQ(d.txtField(8).Text(), "2026. 12. 16. 14:07:09");
        d.btnOK.UserClick();
        EXPECT_FALSE(d.Visible());
    });
    w.EditDailyRecord();
    EXPECT_TRUE(gbDetailOK);
    // The time of day survives an OK without changes, because the box showed it and it was read
    // back with the date.
    EXPECT_EQ(Column("Production Date"), "2026-12-16T14:07:09.000");
    AnswerDetail([](frmProdDetail& d) {
        d.txtField(8).SetText("2026. 12. 15.");
        d.btnOK.UserClick();
        EXPECT_FALSE(d.Visible());
    });
    w.EditDailyRecord();
    EXPECT_TRUE(Column("Production Date").startsWith("2026-12-15T00:00:00"));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(DailyDetail, EachLabelSitsBesideItsBoxInsideTheWindow) {
    frmProduction& w = Open();
    AnswerDetail([](frmProdDetail& d) {
        controls::FormView view(d, true);
        QWidget* top = view.widget();
        // Positions are mapped to the top widget, so that controls with different parents can be
        // compared. A missing control is reported and yields an empty rectangle, which lets the
        // remaining checks run.
        const auto rectOf = [&](const QString& name) {
            QWidget* widget = view.find(name);
            EXPECT_NE(widget, nullptr) << name.toStdString();
            return widget ? QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()) : QRect();
        };
        std::vector<std::pair<QString, QString>> pairs = {{"lblAction", "cmbAction"}};
        for (int i = 0; i < 12; ++i)
            pairs.emplace_back(QStringLiteral("lblField_%1").arg(i), QStringLiteral("txtField_%1").arg(i));
        std::vector<QRect> placed;
        for (const auto& [label, box] : pairs) {
            const QRect l = rectOf(label), b = rectOf(box);
            EXPECT_LT(l.right(), b.left()) << label.toStdString();
            // The label need not line up exactly with its box; its middle must lie within the
            // box's height.
            EXPECT_TRUE(l.center().y() >= b.top() && l.center().y() <= b.bottom()) << label.toStdString();
            placed.push_back(l);
            placed.push_back(b);
        }
        // The two frames are compared as whole blocks. Their inner controls are left out, since
        // they lie inside a frame and would count as overlaps.
        for (const char* name : {"fraAudio", "fraCapture", "chkDone", "btnOK", "btnCancel"})
            placed.push_back(rectOf(QLatin1String(name)));
        // Captions and frame titles are not cut.
        for (const auto* label : top->findChildren<QLabel*>())
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        for (const auto* frame : top->findChildren<QGroupBox*>())
            EXPECT_LT(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width())
                << frame->objectName().toStdString();
        // Starting j after i tests each pair once and no rectangle against itself. In a failure
        // message the indexes below 26 are the 13 label and box pairs, even for the label and odd
        // for its box.
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(top->rect().contains(placed[i])) << i;
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " and " << j;
        }
        d.btnCancel.UserClick();
    });
    w.AddDailyRecord();
}

} // namespace
} // namespace strovel::test

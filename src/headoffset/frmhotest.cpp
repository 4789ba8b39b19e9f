/*
 * Polls the Encoder's head-offset statistics and displays them for one gauge and rate. The
 * constructor lays out the form and ties the events, Form_Load fits the captions to the table's
 * kind and starts the timer, and each tick sends a query and passes the reply to ShowReply. Query
 * and reader are both chosen by whether table_ is KeyKode; the two choices must agree, or a reply
 * would be read by the wrong rules.
 */
#include "headoffset/frmhotest.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_states.h"
#include "devicelink/framing.h"
#include "devicelink/query_sender.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/skip_on_error.h"
#include "headoffset/head_offset_stats.h"
#include "livestatus/frmstatus.h"
#include "livestatus/live_state.h"
#include "shell/main_window_controls.h"

#include <QScopeGuard>

namespace strovel::headoffset {

namespace {

constexpr int kFirstPoll = 2000;
constexpr int kPoll = 200;

// The status window's difference, which tells the two texts of jam reason 9 apart.
QString DifferenceTag(const controls::Label& label) {
    // An empty tag becomes "0", so the jam texts get a number to work with even when the status
    // window has set none.
    return label.Tag().isEmpty() ? QStringLiteral("0") : label.Tag();
}

} // namespace

QString TestInstructions(OffsetTable table, const QString& gauge, const QString& rate) {
    const bool keyKode = table == OffsetTable::KeyKode;
    // TableKind is asked only for a film time-code table, since the KeyKode table is named
    // directly. The film tables differ in this name but share the "Audio TC" window text below.
    const QString name = keyKode ? QStringLiteral("KeyKode") : FilmTCKindName(TableKind(table));
    const QString window = keyKode ? QStringLiteral("KeyKode") : QStringLiteral("Audio TC");
    return QStringLiteral("Testing ") + name + QStringLiteral(" head offset for ") + gauge + QStringLiteral(" at ") +
           rate + QStringLiteral("\r\n\r\nRecord section of film with reference frame and check Encoder ") + window +
           QStringLiteral(" window on tape \r\nfor accuracy.\r\nPress Okay when done.");
}

frmHOTest::frmHOTest(OffsetTable table, QString gauge, QString rate)
    : Form(QStringLiteral("frmHOTest"), controls::FormKind::Dialog), table_(table), gauge_(std::move(gauge)),
      rate_(std::move(rate)) {
    SetCaption(QStringLiteral("Head Offset Test"));
    lblMessage.SetCaption(QStringLiteral("Label2"));
    lblMessage.SetWordWrap(true);
    // The numbers are indexes into Label1, which has no elements 4 and 5, so a new caption needs
    // its index added to the array in the header as well.
    const std::pair<int, const char*> captions[] = {
        {0, "Scan Track:"}, {1, "Bi-phase/KK Diff:"}, {2, "KK Perf:"}, {3, "KK Jam:"}, {6, "KK Frame Zero Pulldown"}};
    for (const auto& [index, caption] : captions)
        Label1(index).SetCaption(QString::fromLatin1(caption));
    btnOkay.SetCaption(QStringLiteral("Okay"));
    btnOkay.SetDefault(true);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(kPoll);

    // Instructions across the top; the readings in two columns of caption and value below them.
    lblMessage.Move(240, 120, 6200, 1500);
    // Pairs each caption index with the label that shows its value, from top to bottom. Rows are
    // 300 apart: they start at 1700, 2000, 2300, 2600 and 2900, and the loop leaves top at 3200,
    // which puts the button at 3260. A further row moves the button down by itself, but not the
    // form height set in Form_Load.
    const std::pair<int, controls::Label*> rows[] = {
        {0, &lblScanTrack}, {1, &lblBiphase}, {2, &lblKKPerf}, {3, &lblKKJam}, {6, &lblPulldown}};
    int top = 1700;
    for (const auto& [index, value] : rows) {
        Label1(index).Move(240, top, 2500, 285);
        Label1(index).SetAlignment(1); // right-aligned
        value->Move(2860, top, 3500, 285);
        top += 300;
    }
    btnOkay.Move(2700, top + 60, 1200, 375);

    Load = [this] { Form_Load(); };
    // Stops the polling on an unload that did not come through the Okay button too.
    Unload = [this](bool&) { Timer1.SetEnabled(false); };
    btnOkay.Click = [this] {
        Timer1.SetEnabled(false);
        UnloadForm();
    };
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

void frmHOTest::Form_Load() {
    ShowHourglass();
    // Restores the pointer on every way out of this method, including an exception.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    SkipOnError([&] { lblMessage.SetCaption(TestInstructions(table_, gauge_, rate_)); });
    // The film time-code test reuses the KeyKode labels under other captions, with the phase in
    // lblKKPerf. Scan track and pulldown are hidden together with their captions; ShowReply still
    // writes to them, which has no visible effect.
    if (table_ != OffsetTable::KeyKode) {
        Label1(1).SetCaption(QStringLiteral("Bi-phase/TC Diff:"));
        Label1(3).SetCaption(QStringLiteral("TC Jam:"));
        Label1(2).SetCaption(QStringLiteral("TC Phase:"));
        for (controls::Label* label : {&Label1(0), &lblScanTrack, &Label1(6), &lblPulldown})
            label->SetVisible(false);
    }
    for (controls::Label* label : {&lblKKJam, &lblKKPerf, &lblBiphase, &lblScanTrack, &lblPulldown})
        label->SetCaption(QString());
    SetWidth(6800);
    SetHeight(3800);
    SkipOnError([&] { CenterForm(*this); });
    // The longer interval must be set before the timer is enabled, because the constructor left it
    // at the short one.
    Timer1.SetInterval(kFirstPoll);
    Timer1.SetEnabled(true);
}

void frmHOTest::Timer1_Timer() {
    // Matters on the first tick only, where it ends the opening wait of 2 s; later ticks set the
    // same value again.
    Timer1.SetInterval(kPoll);
    const DeviceCommand& query = table_ == OffsetTable::KeyKode ? kSenseHeadOffsetStats : kSenseTCHeadOffsetStats;
    QByteArray reply;
    // When sending fails, reply keeps its initial empty value and ShowReply treats the failure
    // like an Encoder that did not answer.
    SkipOnError([&] { reply = SendMessageWaitForReply(BuildMessage(query, QByteArray()), query.name()); });
    ShowReply(reply);
}

void frmHOTest::ShowReply(const QByteArray& reply) {
    const bool keyKode = table_ == OffsetTable::KeyKode;
    // The old readings are cleared so that they do not stand beside the no-reply text as if they
    // were current.
    if (reply.isEmpty()) {
        for (controls::Label* label : {&lblBiphase, &lblKKPerf, &lblScanTrack, &lblPulldown})
            label->SetCaption(QString());
        lblKKJam.SetCaption(kNoReply);
        return;
    }
    const HeadOffsetReading r =
        ReadHeadOffsetStats(reply, keyKode ? StatsReader::KeyKodeTest : StatsReader::FilmTCTest, gauge_, gbVideo1080p24);
    if (!r.valid) return;
    // The jam text also depends on the main window's lock panel and on a tag in the status window.
    // Guarding this part alone means that a failure there leaves the old jam text, while the
    // readings below are still updated.
    SkipOnError([&] {
        const auto reason = static_cast<int16_t>(r.jamReason);
        const bool lockPanel = frmMDI().panLock.Enabled();
        frmStatus& status = EncoderStatusView();
        lblKKJam.SetCaption(keyKode ? KeyKodeJamReasonText(reason, gbKKJamManual, DifferenceTag(status.lblBiphase),
                                                           lockPanel)
                                          .text
                                    : FilmTCJamReasonText(reason, DifferenceTag(status.lblTCDiff), lockPanel).text);
    });
    lblBiphase.SetCaption(r.errorText);
    lblKKPerf.SetCaption(r.perfText);
    lblScanTrack.SetCaption(QString::number(r.scanTrack));
    lblPulldown.SetCaption(QString(r.pulldown));
    lblPulldown.SetFontUnderline(r.pulldownUnderlined);
}

} // namespace strovel::headoffset

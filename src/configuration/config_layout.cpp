// The editor on the screen: the captions of its boxes, the capture page placed by twips (the capture
// matrix with its grid lines) and the rows in which the other pages and frames are laid out.

#include "configuration/frmconfigdetail.h"

namespace strovel {

namespace {

using controls::Control;
using controls::LayoutCell;
using controls::LayoutRow;

// The layout below is reckoned in pixels and turned into twips at the last moment; the row pitch
// of 18 pixels, for example, is 270 twips.
constexpr int kPx = 15; // twips to a pixel

// Takes pixels, while Move takes twips: a place of 8, 22 with a size of 90 by 20 becomes 120, 330
// and 1350 by 300.
void Place(Control& c, int x, int y, int w, int h) {
    c.Move(x * kPx, y * kPx, w * kPx, h * kPx);
}

// The capture matrix: rows of 270 twips from 1140 down, under a header; the columns Stimulus, Start
// Event, End Event and Start Next Event, with a line between each two.
constexpr int kMatrixLeft = 300, kMatrixHeaderTop = 40, kRowTop = 76, kRowPitch = 18;
// With the left edge at 300, the three event columns begin at 300 + 124 = 424, then at 520 and
// 616.
constexpr int kStimulusWidth = 124, kColumnWidth = 96;
// 300 + 124 + 3 * 96 = 712 pixels, the right end of the horizontal lines. A further column needs
// the factor 3 changed here and in the loop that draws the vertical lines.
constexpr int kMatrixRight = kMatrixLeft + kStimulusWidth + 3 * kColumnWidth;
// A box for a number of a few digits (pixels).
constexpr int kNumberBoxWidth = 44;
// Rows from top to bottom, in the same order as the preset tables of the capture page. The numbers
// index the check box arrays, so they are not positions; the length of this list also fixes where
// the second slot's grid lines begin.
const int kEncoderRows[] = {1, 5, 6, 8, 13, 3, 9, 10, 12};
const int kGlimmercastRows[] = {31, 35, 38, 43, 33, 41, 42, 44};

QString StimulusCaption(int row) {
    // The second slot's rows lie 30 higher, so the remainder serves both slots: 31 gives 1 and
    // Lock Entry, 44 gives 14 and Tag Change. A number without a case gets an empty caption.
    switch (row % 30) {
    case 1:
        return QStringLiteral("Lock Entry ");
    case 3:
        return QStringLiteral("KeyKode Break ");
    case 5:
        return QStringLiteral("Lock Exit ");
    case 6:
        return QStringLiteral("Telecine Stop ");
    case 8:
        return QStringLiteral("GPI ");
    case 9:
        return QStringLiteral("Daily Roll Ink In ");
    case 10:
        return QStringLiteral("Daily Roll Ink Out ");
    case 11:
        return QStringLiteral("VTR TC Break");
    case 12:
        return QStringLiteral("ATR TC Break");
    case 13:
        return QStringLiteral("Frame Grab ");
    case 14:
        return QStringLiteral("Tag Change");
    default:
        return QString();
    }
}

// A row of single controls.
LayoutRow Row(std::initializer_list<Control*> controls) {
    // Each control gets a cell of its own, which lines it up with the rows above and below;
    // controls that should stand close together go into one LayoutCell instead.
    LayoutRow row;
    for (Control* c : controls)
        row.emplace_back(*c);
    return row;
}

// A caption, then a number box with its units right beside it.
LayoutRow NumberRow(Control* caption, Control* box, Control* units) {
    // Two cells only: the box and its units share the second, so the width of a list in another
    // row does not push the units away from the number.
    return {LayoutCell(*caption), LayoutCell({box, units})};
}

} // namespace

// Creates the label under a given index and notes its container in captionHome_. With a control in
// `captioned` the label follows that control's page and visibility; with null it stands by itself.
// The index must be one that no other caption uses.
controls::Label& frmConfigDetail::AddCaption(int index, Control& home, const QString& caption, Control* captioned) {
    captionHome_[index] = &home;
    controls::Label& label = lblText.Load(index);
    label.SetCaption(caption);
    if (captioned) {
        // A caption sits on its box's page and is shown with it.
        label.SetTabPage(captioned->TabPage());
        // Copies the present state, because the observer below is told only of later changes.
        label.SetVisible(captioned->Visible());
        // The observer holds a plain reference to the label and belongs to another control, which
        // may outlast it. The life token is therefore tested first, so that a notice arriving
        // after the label is gone does not touch it.
        captioned->Observe([&label, captioned, life = label.LifeToken()] {
            if (!life.expired()) label.SetVisible(captioned->Visible());
        });
    }
    return label;
}

// Works from the inside out for the capture pages, which have fixed places, and by rows for the
// rest, where each container is given its list of cells. The captions are created along the way by
// the two helpers, so running this twice would ask for the same label indexes again.
void frmConfigDetail::LayOutEditor() {
    // The captions of the matrix rows take 55 plus the row, from 56 up to 99 for row 44, so the
    // running numbers start just above them. A row number over 44 would collide. C++ leaves the
    // order of function arguments open, as in the NumberRow calls, so no code should count on the
    // number a given caption receives.
    int next = 100;
    // A caption label for a box, in the box's container (or `home`).
    auto cap = [&](const QString& caption, Control& captioned, Control* home = nullptr) -> Control* {
        // Without `home` the box must already have a container, since the pointer is dereferenced
        // here.
        return &AddCaption(next++, home ? *home : *captioned.Container(), caption, &captioned);
    };
    // A label of its own (a column head, a unit) in a container.
    auto text = [&](const QString& caption, Control& home) -> Control* {
        // Null for the captioned control: such a label does not follow the visibility of a box.
        return &AddCaption(next++, home, caption, nullptr);
    };

    // The capture page: settings on the left, the matrix on the right, all placed by twips.
    for (int slot = 0; slot < 2; ++slot) {
        Control& frame = fraCapture(slot);
        Control* modeCaption = cap("Capture Mode:", cmbCaptureMode(slot));
        Place(*modeCaption, 8, 22, 90, 20);
        Place(cmbCaptureMode(slot), 100, 20, 190, 24);
        // The order of this list is the order on the page, from the top down.
        const std::pair<controls::CheckBox*, const char*> boxes[] = {
            {&chkCaptureKK(slot), "Capture KeyKode"},
            {&chkCaptureAudio(slot), "Capture Audio Time"},
            {&chkCaptureInk(slot), "Capture Ink Code"},
            {&chkCaptureComments(slot), "Put Event Reason  in Comments"},
            {&chkClearComments(slot), "Clear Comments on Capture"},
            {&chkCaptureCamera(slot), "Append Camera to Take #"},
            {&chkAutoIncTake(slot), "Auto Increment Take"}};
        // The seven boxes stand 24 pixels apart, from 52 to 196. After them y is 220, and the gap
        // of 6 puts the first number row at 226. Adding a box moves everything below it down by
        // 24.
        int y = 52;
        for (auto [box, caption] : boxes) {
            box->SetCaption(caption);
            Place(*box, 8, y, 282, 20);
            y += 24;
        }
        y += 6;
        // Start Delay lands at 226 and End Advance at 254. The places are fixed, so when the
        // capture rules hide one of these rows it leaves a gap and the others do not move.
        for (auto [caption, box, units] :
             {std::tuple{&lblInkDelay(slot), &txtInkDelay(slot), &lblInkDelayUnits(slot)},
              std::tuple{&lblInkAdvance(slot), &txtInkAdvance(slot), &lblInkAdvanceUnits(slot)}}) {
            Place(*caption, 8, y + 2, 158, 20);
            Place(*box, 168, y, kNumberBoxWidth, 22);
            Place(*units, 214, y + 2, 84, 20);
            y += 28;
        }
        // Follows the delay rows at 282. It has no rule that hides it, and its caption goes
        // through the helper because there is no label member for it.
        Place(*cap("Minimum Event Duration:", txtMinEventSize(slot)), 8, y + 2, 158, 20);
        Place(txtMinEventSize(slot), 168, y, kNumberBoxWidth, 22);
        Place(*text(slot == 0 ? "Film Frames" : "Frames", frame), 214, y + 2, 84, 20);

        // 76 - 40 = 36 pixels, room for a head of two lines.
        const int headerHeight = kRowTop - kMatrixHeaderTop;
        // A single line set at the foot of the header: it starts at 40 + 36 - 18 = 58 and ends at
        // 74, just above the first row at 76.
        Place(*text("Stimulus", frame), kMatrixLeft + 2, kMatrixHeaderTop + headerHeight - 18, kStimulusWidth - 4, 16);
        int x = kMatrixLeft + kStimulusWidth;
        for (const char* head : {"Start Event", "End Event", "Start Next Event"}) {
            // The cast holds because the helper returns what AddCaption made, which is a Label; it
            // would break if the helper handed back another kind of control.
            auto& label = static_cast<controls::Label&>(*text(head, frame));
            label.SetAlignment(2); // centred
            // Lets a long head such as "Start Next Event" break within its 92 pixels instead of
            // being cut off.
            label.SetWordWrap(true);
            Place(label, x + 2, kMatrixHeaderTop, kColumnWidth - 4, headerHeight - 2);
            x += kColumnWidth;
        }
        // Moves down with the rows and is used again after the loop, as the lower end of the
        // vertical lines.
        int top = kRowTop;
        int line = slot == 0 ? 0 : 9;
        // The two arrays differ in length and so in type; copying them into vectors gives both
        // branches of the choice one type.
        for (int row : slot == 0 ? std::vector<int>(std::begin(kEncoderRows), std::end(kEncoderRows))
                                 : std::vector<int>(std::begin(kGlimmercastRows), std::end(kGlimmercastRows))) {
            // The row number goes into the label index, so a row's caption can be found again as
            // lblText(55 + row): 56 for row 1 and 99 for row 44.
            Place(AddCaption(55 + row, frame, StimulusCaption(row), nullptr), kMatrixLeft + 2, top + 1,
                  kStimulusWidth - 4, kRowPitch - 2);
            // Centres a box of 16 pixels in a column of 96: 424 + 48 - 8 = 464, which leaves 40
            // pixels on either side. Adding the column width then gives 560 and 656.
            int boxLeft = kMatrixLeft + kStimulusWidth + kColumnWidth / 2 - 8;
            for (controls::CheckBox* box : {&chkStartEvent(row), &chkEndEvent(row), &chkStartNextEvent(row)}) {
                Place(*box, boxLeft, top + 1, 16, 16);
                boxLeft += kColumnWidth;
            }
            // Advanced before the line is drawn, so each line lies under its row: the first is at
            // 94 pixels, or 1410 twips.
            top += kRowPitch;
            Line1.Load(line++).SetEnds(kMatrixLeft * kPx, top * kPx, kMatrixRight * kPx, top * kPx);
        }
        for (int i = 0; i < 3; ++i)
            Line2.Load(slot * 3 + i)
                .SetEnds((kMatrixLeft + kStimulusWidth + i * kColumnWidth) * kPx, kMatrixHeaderTop * kPx,
                         (kMatrixLeft + kStimulusWidth + i * kColumnWidth) * kPx, top * kPx);
    }

    // The window: the shared settings, the device pages, the buttons.
    // The progress bar and the status take the buttons' place during a download, so the window keeps
    // its size; the mode's description wraps rather than widen it.
    prgProgress.SetWidth(300 * kPx);
    // Wide enough for the status texts to change during a download without the row changing its
    // width.
    lblStatus.SetWidth(420 * kPx);
    lblModeDesc.SetWordWrap(true);
    // The descriptions stored with the modes, telecine types and telecine setups are shown as they stand.
    for (controls::Label* description : {&lblModeDesc, &lblTelecineDescription, &lblTelecineSetupDescription})
        description->SetUseMnemonic(false);
    // Null stands for the window itself. The buttons share one cell with the progress bar and the
    // status label, because InitProgress hides the one group when it shows the other, and
    // StopProgress changes them back.
    SetLayoutRows(nullptr, {Row({&fraShared}),
                            Row({&tabDevices}),
                            {LayoutCell({&btnLoad, &btnOK, &btnApply, &btnCancel, &prgProgress, &lblStatus})}});
    // The mode's description has a row to itself, since its length varies with the chosen mode.
    SetLayoutRows(&fraShared, {Row({&lblConfigName, &txtConfigName}),
                               Row({cap("Resolution:", cmbResolution), &cmbResolution, cap("Mode Name:", cmbModeName),
                                    &cmbModeName, &fraVITCMode}),
                               Row({&lblModeDesc})});
    // The three options are numbered from 1, not from 0, and share one cell so that they stand
    // side by side.
    SetLayoutRows(&fraVITCMode, {{LayoutCell({&optLines(1), &optLines(2), &optLines(3)})}});

    for (controls::TextBox* box : {&txtPlayWindow, &txtShuttleWindow, &txtDropoutDelay, &txtTCPlayWindow,
                                   &txtTCShuttleWindow, &txtVideoDelay, &txtFilmDelay})
        box->SetWidth(kNumberBoxWidth * kPx);
    fraKKSettings.SetCaption("KeyKode Settings:");
    // The head offset is shown in a label rather than a box, so it takes a plain row without
    // units; it cannot be typed in here.
    SetLayoutRows(
        &fraKKSettings,
        {NumberRow(cap("Play Window:", txtPlayWindow), &txtPlayWindow, text("Film Frames", fraKKSettings)),
         NumberRow(cap("Shuttle Window:", txtShuttleWindow), &txtShuttleWindow, text("Film Frames", fraKKSettings)),
         NumberRow(cap("Dropout Delay:", txtDropoutDelay), &txtDropoutDelay, text("Film Feet", fraKKSettings)),
         Row({cap("Head Offset:", lblHeadOffset), &lblHeadOffset})});
    SetLayoutRows(&fraFilmTCSettings, {Row({cap("Jam Mode:", cmbFilmTC), &cmbFilmTC}),
                                       NumberRow(cap("Play Window:", txtTCPlayWindow), &txtTCPlayWindow,
                                                 text("Film Frames", fraFilmTCSettings)),
                                       NumberRow(cap("Shuttle Window:", txtTCShuttleWindow), &txtTCShuttleWindow,
                                                 text("Film Frames", fraFilmTCSettings)),
                                       Row({cap("Head Offset:", lblTCHeadOffset), &lblTCHeadOffset})});
    fraSystemSettings.SetCaption("System Settings");
    SetLayoutRows(
        &fraSystemSettings,
        {Row({cap("Telecine Type:", cmbTelecineType), &cmbTelecineType}), Row({&lblTelecineDescription}),
         Row({cap("Biphase Rate:", cmbBiPhaseRate), &cmbBiPhaseRate}),
         Row({cap("Frame Pulse Handling:", cmbFramePulse), &cmbFramePulse}),
         NumberRow(cap("Video Processing Delay:", txtVideoDelay), &txtVideoDelay,
                   text("Video Fields", fraSystemSettings)),
         NumberRow(cap("Pre-Store Delay:", txtFilmDelay), &txtFilmDelay, text("Film Frames", fraSystemSettings))});
    fraDownConverter.SetCaption("Aspect Ratio:");
    fraProcessing.SetCaption("Processing Mode:");
    fraFilter.SetCaption("Filters:");
    // The file label and its box do not go through the caption helper: ShowFilterRow sets the
    // visibility of the label, the box and the Browse button itself. The label has a row of its
    // own, which leaves the width below it to the path.
    SetLayoutRows(&fraFilter, {Row({cap("Horizontal Filter", cmbHorizFilter), &cmbHorizFilter}),
                               Row({cap("Vertical Filter", cmbVertFilter), &cmbVertFilter}),
                               Row({&lblFilterFile}),
                               {LayoutCell({&txtFilterFile, &btnBrowseTarget})}});
    chkCDLAnc(0).SetCaption("CDL in ANC");

    for (int slot = 0; slot < 2; ++slot) {
        const bool enc = slot == 0;
        // The rows of all the tab pages of a slot are gathered in one list and handed over
        // together at the end. Which page a row appears on is not said here; it comes from the
        // controls in it.
        Control& pages = SSTab1(slot);
        std::vector<LayoutRow> pageRows{
            // Codes
            Row({&fraVideoTC(slot), &fraAudioTC(slot)}),
            enc ? Row({&fraFilm(0), &fraAncReader(0)}) : Row({&fraFilm(1), &fraTagSource(1)}),
            // Outputs
            Row({&fraLTC(slot)}), Row({&fraVITC(slot)}), Row({&fraWhiteFlag(slot), &fraAncDel(slot), &fraAnc(slot)}),
            // Capture
            Row({&fraCapture(slot)}),
            // Windows
            Row({&fraWindows(slot)}), Row({&fraAttributes(slot), &fraVirtualSlate(slot)}),
            Row({&fraTextMessage(slot), &fraSDIProgOut(slot)}),
            // Video
            Row({&fraInputVideo(slot), &fraOutputVideo(slot)}), Row({&fraReference(slot), &fraLUT(slot)}),
            Row({&fraNoVideoIn(slot), &fraMatte(slot)})};
        if (enc) {
            pageRows.push_back(Row({&chkCDLAnc(0)}));
            // Film
            pageRows.push_back(
                Row({cap("Film Gauge:", cmbFilmGauge), &cmbFilmGauge, cap("Film Rate:", cmbFilmRate), &cmbFilmRate}));
            pageRows.push_back(Row({cap("Edge Number Encoding:", cmbEdgeNumEncoding), &cmbEdgeNumEncoding}));
            // The KeyKode frame's cell is given 2 and the film time code frame follows it in the
            // same row.
            pageRows.push_back({LayoutCell(fraKKSettings, 2), LayoutCell(fraFilmTCSettings)});
            pageRows.push_back(Row({&fraKKReader}));
            // Telecine
            pageRows.push_back(Row({cap("Telecine Setup:", cmbTelecineSetup), &cmbTelecineSetup}));
            pageRows.push_back(Row({&lblTelecineSetupDescription}));
            pageRows.push_back(Row({&chkOverride}));
            pageRows.push_back({LayoutCell({&btnParameters, &btnHeadOffsets})});
            pageRows.push_back(Row({&fraSystemSettings}));
        } else {
            pageRows.push_back(Row({&chkANCFallback}));
            // DownConverter
            pageRows.push_back(Row({&fraDownConverter, &fraProcessing}));
            pageRows.push_back(Row({&fraFilter}));
        }
        // The list is moved, not copied, so pageRows must not be used after this.
        SetLayoutRows(&pages, std::move(pageRows));

        // The sign boxes take one character on the screen, the number boxes a few digits.
        txtVideoOffsetSign(slot).SetWidth(20 * kPx);
        txtAudioOffsetSign(slot).SetWidth(20 * kPx);
        for (Control* box : std::initializer_list<Control*>{&txtWhiteFlagLine1(slot), &txtAncLine(slot),
                                                            &txtANCLineDel(slot), &medSlateLength(slot)})
            box->SetWidth(kNumberBoxWidth * kPx);
        fraVideoTC(slot).SetCaption("Video Time Code");
        fraAudioTC(slot).SetCaption("Audio Time Code");
        // Both time code frames are laid out by the same code. The names on the left are bound by
        // position, so the two tuples must list their controls in that order and with matching
        // types; otherwise the braced list has no common type and does not compile.
        for (auto [frame, time, ub, timeDF, ubDF, rate, caption, sign, box, arrows] :
             {std::tuple{&fraVideoTC(slot), &cmbVideoTime(slot), &cmbVideoUB(slot), &chkVideo_TimeDF(slot),
                         &chkVideo_UserBitsDF(slot), &cmbVidTCRate(slot), &lblVideoOffset(slot),
                         &txtVideoOffsetSign(slot), &medVideoOffset(slot), &updnVideoOffset(slot)},
              std::tuple{&fraAudioTC(slot), &cmbAudioTime(slot), &cmbAudioUB(slot), &chkAudio_TimeDF(slot),
                         &chkAudio_UserBitsDF(slot), &cmbAudTCRate(slot), &lblAudioOffset(slot),
                         &txtAudioOffsetSign(slot), &medAudioOffset(slot), &updnAudioOffset(slot)}})
            SetLayoutRows(frame, {Row({cap("Time Bits:", *time), time, timeDF}),
                                  Row({cap("User Bits:", *ub), ub, ubDF}),
                                  Row({cap("Rate:", *rate), rate}),
                                  {LayoutCell(*caption), LayoutCell({sign, box, arrows})}});
        fraFilm(slot).SetCaption("Film");
        if (enc) {
            SetLayoutRows(&fraFilm(0), {Row({cap("KeyKode:", cmbKeyKode(0)), &cmbKeyKode(0)}),
                                        Row({cap("Ink:", cmbInk(0)), &cmbInk(0)})});
            fraAncReader(0).SetCaption("Ancillary Reader");
        } else {
            // The second slot uses the same KeyKode list array under the caption "Film Data", and
            // has no Ink row.
            SetLayoutRows(&fraFilm(1), {Row({cap("Film Data:", cmbKeyKode(1)), &cmbKeyKode(1)})});
            fraTagSource(1).SetCaption("Tag Source");
            SetLayoutRows(&fraTagSource(1), {Row({cap("Tag:", cmbTagSource(1)), &cmbTagSource(1)})});
        }

        fraLTC(slot).SetCaption("LTC");
        // The empty caption fills the first column, so that the two heads stand over the lists and
        // not over the row names. The audio row is added for the first slot only.
        std::vector<LayoutRow> ltc{
            Row({text("", fraLTC(slot)), text("Time Bits", fraLTC(slot)), text("User Bits", fraLTC(slot))}),
            Row({cap("Video", cmbLTCTime(slot)), &cmbLTCTime(slot), &cmbLTCUserBits(slot)})};
        if (enc) ltc.push_back(Row({&lblAudioLTC(0), &cmbLTC2Time(0), &cmbLTC2UserBits(0)}));
        SetLayoutRows(&fraLTC(slot), std::move(ltc));
        Control& vitc = fraVITC(slot);
        // The table has five columns, which the heads set. VITC2 has one list in place of two, so
        // its cell is given 2 and the line numbers stay under their heads; without that they would
        // slide one column to the left.
        SetLayoutRows(&vitc, {Row({text("", vitc), text("Time Bits", vitc), text("User Bits", vitc),
                                   text("Line Number", vitc), text("Duplicate", vitc)}),
                              Row({&lblVITC1(slot), &cmbVITC1Time(slot), &cmbVITC1UserBits(slot),
                                   &txtVITC1_LineNum1(slot), &txtVITC1_LineNum2(slot)}),
                              {LayoutCell(lblVITC2(slot)), LayoutCell(cmbVITC2Time(slot), 2),
                               LayoutCell(txtVITC2_LineNum1(slot)), LayoutCell(txtVITC2_LineNum2(slot))},
                              Row({&lblVITC3(slot), &cmbVITC3Time(slot), &cmbVITC3UserBits(slot),
                                   &txtVITC3_LineNum1(slot), &txtVITC3_LineNum2(slot)}),
                              Row({&chkEnableVITC(slot)}),
                              Row({&chkShow2ndLineNumber(slot)}),
                              Row({&chkLIneNumberSync(slot)})});
        chkWhiteFlag(slot).SetCaption("White Flag");
        SetLayoutRows(&fraWhiteFlag(slot),
                      {Row({&chkWhiteFlag(slot)}),
                       Row({cap("Line Number:", txtWhiteFlagLine1(slot)), &txtWhiteFlagLine1(slot)})});
        fraAnc(slot).SetCaption("ANC Encoder");
        chkAnc(slot).SetCaption("PGM");
        chkMonAncEnc(slot).SetCaption("MON");
        // The two check boxes share a cell and so count as one column, level with the caption of
        // the line number below.
        SetLayoutRows(&fraAnc(slot), {{LayoutCell({&chkAnc(slot), &chkMonAncEnc(slot)})},
                                      Row({cap("Line Number:", txtAncLine(slot)), &txtAncLine(slot)})});
        fraAncDel(slot).SetCaption("ANC Deleter");
        chkPgmAncDel(slot).SetCaption("PGM");
        chkMonAncDel(slot).SetCaption("MON");
        SetLayoutRows(&fraAncDel(slot), {{LayoutCell({&chkPgmAncDel(slot), &chkMonAncDel(slot)})},
                                         Row({cap("Line Number:", txtANCLineDel(slot)), &txtANCLineDel(slot)})});

        // The grid has a row of its own, and the four check boxes go into a single cell so that
        // they do not have to share out the grid's width as columns.
        SetLayoutRows(&fraWindows(slot),
                      {Row({&tdgWindows(slot)}),
                       {LayoutCell({&chkFilm(slot), &chkProduction(slot), &chkFieldProd(slot), &chkCDL(slot)})},
                       Row({&btnEdit(slot)})});
        fraAttributes(slot).SetCaption("Attributes");
        SetLayoutRows(&fraAttributes(slot), {Row({cap("Font Size:", cmbCharacterSize(slot)), &cmbCharacterSize(slot)}),
                                             Row({cap("Style:", cmbCharacterStyle(slot)), &cmbCharacterStyle(slot)})});
        fraVirtualSlate(slot).SetCaption("Virtual Slate");
        SetLayoutRows(&fraVirtualSlate(slot),
                      {Row({cap("Mode:", cmbVirtualSlateMode(slot)), &cmbVirtualSlateMode(slot)}),
                       Row({cap("Duration (frames):", medSlateLength(slot)), &medSlateLength(slot)}),
                       Row({&chkPreview(slot)})});
        fraTextMessage(slot).SetCaption("Text Window Message");
        SetLayoutRows(&fraTextMessage(slot), {Row({&lblTextMsg1(slot), &txtTextMessage(slot)}),
                                              Row({&lblTextMsg2(slot), &txtTextMessage2(slot)}),
                                              Row({&lblTextMsg3(slot), &txtTextMessage3(slot)})});
        fraSDIProgOut(slot).SetCaption("SDI Program Out");

        fraInputVideo(slot).SetCaption("Input Video");
        // The standard is held in two separate controls, not in an array like the type lists, so
        // the slot picks one here and the rows below treat both alike.
        controls::ComboBox& standard = enc ? cmbVideoMode : cmbInputVideoStd;
        SetLayoutRows(&fraInputVideo(slot),
                      {Row({cap("Video Standard:", standard), &standard}),
                       Row({cap("Video Type:", cmbInputVideoType(slot)), &cmbInputVideoType(slot)})});
        fraOutputVideo(slot).SetCaption("Output Video");
        SetLayoutRows(&fraOutputVideo(slot),
                      {Row({cap("Video Type:", cmbOutputVideoType(slot)), &cmbOutputVideoType(slot)}),
                       Row({cap("Video Standard:", cmbOutputVideoStd(slot)), &cmbOutputVideoStd(slot)})});
        fraReference(slot).SetCaption("Reference");
        // The captions follow their lists, so when one of these lists is hidden its caption goes
        // with it.
        SetLayoutRows(&fraReference(slot), {Row({cap("720p Reference:", cmb720pRef(slot)), &cmb720pRef(slot)}),
                                            Row({cap("24 Hz Reference:", cmb24HzRef(slot)), &cmb24HzRef(slot)}),
                                            Row({cap("24 Hz Offset:", cmbRefOffset(slot)), &cmbRefOffset(slot)})});
        fraLUT(slot).SetCaption("LUT");
        chkPgmOutLUT(slot).SetCaption("PGM");
        chkMonOutLUT(slot).SetCaption("MON");
        SetLayoutRows(&fraLUT(slot), {Row({cap("Active LUT:", cmbActiveLUT(slot)), &cmbActiveLUT(slot)}),
                                      {LayoutCell({&chkPgmOutLUT(slot), &chkMonOutLUT(slot)})}});
        fraNoVideoIn(slot).SetCaption("No Video In");
        fraMatte(slot).SetCaption("Matte");
        // PGM and MON are captions of lists here, unlike in the LUT frame, where they are the
        // texts of check boxes.
        SetLayoutRows(&fraMatte(slot), {Row({cap("Aspect Ratio:", cmbMatteAspect(slot)), &cmbMatteAspect(slot)}),
                                        Row({cap("Top:", txtMatteTop(slot)), &txtMatteTop(slot)}),
                                        Row({cap("Bottom:", txtMatteBot(slot)), &txtMatteBot(slot)}),
                                        Row({cap("PGM:", cmbPGMMatte(slot)), &cmbPGMMatte(slot)}),
                                        Row({cap("MON:", cmbMONMatte(slot)), &cmbMONMatte(slot)})});
    }
}

} // namespace strovel

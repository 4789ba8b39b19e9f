// The event editor on the screen: its groups with their captions and headings, laid out in rows that
// fit a 1280 x 800 screen with the command buttons below them.

#include "events/frmeventdetail.h"

namespace strovel {

namespace {

using controls::Control;
using controls::LayoutCell;
using controls::LayoutRow;

// Gives each control a cell of its own, whereas LayoutCell({...}) puts several into one cell. The
// pointers are dereferenced, so none may be null.
LayoutRow Row(std::initializer_list<Control*> controls) {
    LayoutRow row;
    for (Control* c : controls)
        row.emplace_back(*c);
    return row;
}

} // namespace

// Must agree with the rows in LayOutEditor, which place the same text fields in the same groups.
// Indexes 0 and 13, the event number and the comments, sit on the dialog itself and so give
// nullptr, as does any index outside 1 to 12.
Control* frmEventDetail::FieldFrame(int index) {
    switch (index) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return &fraProduction;
    case 10:
    case 11:
    case 12:
        return &fraRolls;
    case 1:
    case 2:
    case 3:
        return &fraLoad;
    case 9:
        return &fraAudio;
    default:
        return nullptr;
    }
}

// Lays out the dialog first, with the groups as cells, and then the inside of each group. Captions
// are created on the way, numbered in the order the code reaches them.
void frmEventDetail::LayOutEditor() {
    fraProduction.SetCaption(QStringLiteral("Production"));
    fraRolls.SetCaption(QStringLiteral("Roll Numbers"));
    fraFilm.SetCaption(QStringLiteral("Film"));
    fraAudio.SetCaption(QStringLiteral("Audio"));
    fraCDL.SetCaption(QStringLiteral("ASC Colour Decisions"));
    fraTimeCodes.SetCaption(QStringLiteral("Time Codes"));

    // Counts the captions made so far. Braced lists are evaluated left to right, so "Event #:" is
    // 0, "Event Tag:" 1, "Event ID:" 2, "Comments:" 3 and "Scene:" 4. There are 30 in all, so
    // captionHome_ must take indexes 0 to 29, and moving a row renumbers the captions after it.
    int next = 0;
    // A caption or heading in a group (nullptr: the dialog).
    auto cap = [&](const QString& caption, Control* home) -> Control* {
        // Stored before next++ below, so that the home and the label share one index.
        captionHome_[next] = home;
        controls::Label& label = lblCaption.Load(next++);
        label.SetCaption(caption);
        return &label;
    };
    // A caption with the control it names, side by side in one cell.
    auto pair = [&](const QString& caption, Control& captioned) {
        // The caption's home is taken from the control's own container, so the container must be
        // set before this runs.
        return LayoutCell({cap(caption, captioned.Container()), &captioned});
    };

    // nullptr stands for the dialog itself, as it does in captionHome_ and FieldFrame.
    SetLayoutRows(nullptr, {{pair("Event #:", txtField(0)), pair("Event Tag:", lblTag), pair("Event ID:", lblID)},
                            {LayoutCell(fraProduction)},
                            Row({&fraRolls, &fraFilm, &fraLoad}),
                            {LayoutCell(fraAudio)},
                            {pair("Comments:", txtField(13))},
                            {LayoutCell(fraCDL)},
                            {LayoutCell(fraTimeCodes)},
                            {LayoutCell({&btnOK, &btnCancel, &btnTimeAdjust})}});
    SetLayoutRows(&fraProduction,
                  {{pair("Scene:", txtField(4)), pair("Take:", txtField(5)), pair("Slate:", txtField(6)),
                    pair("Date:", txtField(7))},
                   {pair("Scene Desc:", txtField(8))}});
    // Row keeps caption and control in separate cells here, unlike pair, which joins them in one.
    SetLayoutRows(&fraRolls, {Row({cap("VT Roll:", &fraRolls), &cmbField(2)}),
                              Row({cap("Lab Roll:", &fraRolls), &txtField(11)}),
                              Row({cap("Camera Roll:", &fraRolls), &txtField(12)}),
                              Row({cap("Daily Roll:", &fraRolls), &txtField(10)})});
    SetLayoutRows(&fraFilm, {Row({cap("Film Rate:", &fraFilm), &cmbFilmRate}),
                             Row({cap("Film Gauge:", &fraFilm), &cmbFilmGauge})});
    SetLayoutRows(&fraLoad, {Row({cap("Load:", &fraLoad), &txtField(2)}),
                             Row({cap("Load Date:", &fraLoad), &txtField(3)}),
                             Row({cap("Print Date:", &fraLoad), &txtField(1)})});
    SetLayoutRows(&fraAudio, {{pair("Sound Roll:", txtField(9)),
                               LayoutCell({&chkATrack(1), &chkATrack(2), &chkATrack(3), &chkATrack(4)})}});
    // The empty caption fills the corner above the row headings, so that R, G and B stand in the
    // same positions as the three values of the rows below.
    SetLayoutRows(&fraCDL, {Row({cap("", &fraCDL), cap("R:", &fraCDL), cap("G:", &fraCDL), cap("B:", &fraCDL)}),
                            Row({cap("Slope:", &fraCDL), &lblRedSlope, &lblGreenSlope, &lblBlueSlope}),
                            Row({cap("Offset:", &fraCDL), &lblRedOffset, &lblGreenOffset, &lblBlueOffset}),
                            Row({cap("Power:", &fraCDL), &lblRedPower, &lblGreenPower, &lblBluePower}),
                            Row({cap("Saturation:", &fraCDL), &lblSaturation, &btnCDLAdjust})});
    // Each row has five cells: a heading, then video, KeyKode, ink and audio. Prefix and number
    // share a cell, because separate cells would push the later codes out from under their
    // headings.
    SetLayoutRows(&fraTimeCodes,
                  {Row({cap("", &fraTimeCodes), &lblVideo, &lblKeyKode, &lblInk, &lblAudio}),
                   {LayoutCell(*cap("In:", &fraTimeCodes)), LayoutCell(lblVideoIn),
                    LayoutCell({&lblKKInPrefix, &lblKKIn}), LayoutCell({&lblInkInPrefix, &lblInkIn}),
                    LayoutCell(lblAudioIn)},
                   {LayoutCell(*cap("Out:", &fraTimeCodes)), LayoutCell(lblVideoOut),
                    LayoutCell({&lblKKOutPrefix, &lblKKOut}), LayoutCell({&lblInkOutPrefix, &lblInkOut}),
                    LayoutCell(lblAudioOut)}});
}

} // namespace strovel

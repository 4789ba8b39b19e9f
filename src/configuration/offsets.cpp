/*
 * Steps, checks and validates the signed video and audio time-code offsets of both device slots in
 * the configuration editor. InstallOffsetRules connects the controls: an arrow click runs through
 * Step to StepOffset, which works on plain text values, and leaving an offset box tidies its time
 * code. OffsetsValid is the final check across the boxes. The frame rates are globals read at the
 * time of each use, so a changed rate applies from the next click or check.
 */
#include "configuration/offsets.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "foundation/timecode.h"

namespace strovel {

namespace {

const QString kZero = QStringLiteral("00:00:00:00");
const QString kHalfDay = QStringLiteral("12:00:00:00");

// Goes through a frame count so that carries come out right: at rate 25, "00:00:00:24" plus 1 is
// frame 25, or "00:00:01:00". A negative count steps back.
QString Moved(const QString& magnitude, int frames, int16_t rate) {
    return FramesToTimeCode(TimeCodeToFrames(magnitude, rate, false) + frames, rate, false);
}

struct OffsetControls {
    controls::TextBox& sign;
    controls::MaskEdBox& box;
    bool video;
};
OffsetControls Offset(frmConfigDetail& f, int slot, bool video) {
    if (video) return {f.txtVideoOffsetSign(slot), f.medVideoOffset(slot), true};
    return {f.txtAudioOffsetSign(slot), f.medAudioOffset(slot), false};
}
int16_t RateOf(bool video) {
    return video ? giVideoFrameRate : giAudioTCRate;
}

// Both boxes are written after the new offset is complete, so text that makes StepOffset throw
// leaves them as they were.
void Step(frmConfigDetail& f, int slot, bool video, bool up) {
    try {
        OffsetControls c = Offset(f, slot, video);
        const SignedOffset next = StepOffset({c.sign.Text(), c.box.Text()}, up, RateOf(video));
        c.sign.SetText(next.sign);
        c.box.SetText(next.magnitude);
    } catch (const std::exception&) {
    }
}

void LeaveBox(frmConfigDetail& f, int slot, bool video) {
    try {
        controls::MaskEdBox& box = Offset(f, slot, video).box;
        const QString valid = ValidateTimeCode(box.Text(), RateOf(video), false);
        // An empty result means the text is no valid time code. It then stays in the box for the
        // user to correct, and OffsetsValid catches it later.
        if (!valid.isEmpty()) box.SetText(valid);
    } catch (const std::exception&) {
    }
}

void SelectWholeBox(controls::MaskEdBox& box) {
    try {
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
    } catch (const std::exception&) {
    }
}

} // namespace

// Up and down act on the signed value, so for a negative offset up shrinks the magnitude and down
// enlarges it. Any sign other than "-" counts as positive.
SignedOffset StepOffset(const SignedOffset& offset, bool up, int16_t rate) {
    SignedOffset out = offset;
    const bool negative = out.sign == QLatin1String("-");
    // Text order equals time order because the fields are zero-padded and of fixed width:
    // "11:59:59:24" sorts below "12:00:00:00".
    const bool belowEnd = QString::compare(out.magnitude, kHalfDay, Qt::CaseSensitive) < 0;
    if (up) {
        if (!negative) {
            if (belowEnd) out.magnitude = Moved(out.magnitude, 1, rate);
        } else {
            out.magnitude = Moved(out.magnitude, -1, rate);
            // From "-" and "00:00:00:01" a step up reaches zero, and the sign is dropped so that
            // zero is never left negative by this step.
            if (out.magnitude == kZero) out.sign.clear();
        }
        return out;
    }
    // The sign must be set before the next test. From zero it then takes the negative branch, and
    // the magnitude grows to "00:00:00:01" instead of going below zero.
    if (out.magnitude == kZero) out.sign = QStringLiteral("-");
    if (out.sign != QLatin1String("-"))
        out.magnitude = Moved(out.magnitude, -1, rate);
    else if (QString::compare(out.magnitude, kHalfDay, Qt::CaseSensitive) < 0)
        out.magnitude = Moved(out.magnitude, 1, rate);
    return out;
}

bool OffsetsValid(frmConfigDetail& f) {
    for (int slot = 0; slot < 2; ++slot)
        for (bool video : {true, false}) {
            controls::MaskEdBox& box = Offset(f, slot, video).box;
            // Visibility is tested first, so a hidden box brings up no message and cannot block
            // saving.
            if (!box.Visible() || !ValidateTimeCode(box.Text(), RateOf(video), false).isEmpty()) continue;
            try {
                // The device tab and its first page come to the front before the focus is set,
                // since a box on a hidden page cannot take it. An error here does not change the
                // result.
                if (f.tabDevices.TabEnabled(slot)) f.tabDevices.SetTab(slot);
                f.SSTab1(slot).SetTab(0);
                if (box.CanFocus()) box.SetFocus();
            } catch (const std::exception&) {
            }
            return false;
        }
    return true;
}

// The handlers hold the editor by reference, so it must live as long as its controls can raise
// events.
void InstallOffsetRules(frmConfigDetail& f) {
    using TB = controls::TextBox;
    using UD = controls::UpDown;
    for (int slot = 0; slot < 2; ++slot) {
        f.lblVideoOffset(slot).SetCaption(QStringLiteral("Offset:"));
        f.lblAudioOffset(slot).SetCaption(QStringLiteral("Offset:"));
        f.updnVideoOffset(slot).SetToolTipText(QStringLiteral("Click to Adjust Video Time Code Offset"));
        f.updnAudioOffset(slot).SetToolTipText(QStringLiteral("Click to Adjust Audio Time Code Offset"));
        // A maximum length of 0 means no limit.
        f.txtVideoOffsetSign(slot).SetMaxLength(0);
        f.txtAudioOffsetSign(slot).SetMaxLength(0);
    }
    // The slate length shares the select-on-focus rule but not the offset check on leaving.
    for (auto* boxes : {&f.medVideoOffset, &f.medAudioOffset, &f.medSlateLength})
        boxes->On(&TB::GotFocus, [boxes](int slot) { SelectWholeBox((*boxes)(slot)); });
    f.medVideoOffset.On(&TB::LostFocus, [&f](int slot) { LeaveBox(f, slot, true); });
    f.medAudioOffset.On(&TB::LostFocus, [&f](int slot) { LeaveBox(f, slot, false); });
    // The sign box takes any text and passes the focus on to its offset.
    f.txtVideoOffsetSign.On(&TB::LostFocus, [&f](int slot) {
        if (f.medVideoOffset(slot).CanFocus()) f.medVideoOffset(slot).SetFocus();
    });
    f.txtAudioOffsetSign.On(&TB::LostFocus, [&f](int slot) {
        if (f.medAudioOffset(slot).CanFocus()) f.medAudioOffset(slot).SetFocus();
    });
    f.updnVideoOffset.On(&UD::UpClick, [&f](int slot) { Step(f, slot, true, true); });
    f.updnVideoOffset.On(&UD::DownClick, [&f](int slot) { Step(f, slot, true, false); });
    f.updnAudioOffset.On(&UD::UpClick, [&f](int slot) { Step(f, slot, false, true); });
    f.updnAudioOffset.On(&UD::DownClick, [&f](int slot) { Step(f, slot, false, false); });
}

} // namespace strovel

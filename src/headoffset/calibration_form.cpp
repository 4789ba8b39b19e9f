/*
 * Holds the helpers the calibration windows share: caption and offset texts, filling the masked
 * box, tying box and arrows together, placing the form, and running steps that may fail. RunSteps
 * underlies several of them, so a failed lookup or move does not stop the window.
 */
#include "headoffset/calibration_form.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/formposition.h"
#include "platform/controls/controls.h"
#include "platform/vb.h"

namespace strovel::headoffset {

// The lookups are separate steps: if one fails, its text stays empty and the other still appears.
QString CalibrationWindowCaption(const QString& title, const HeadOffsetRow& row) {
    QString gauge, rate;
    RunSteps({[&] {
                  gauge = LookupString(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Film Gauge ID"),
                                       QStringLiteral("Description"), row.filmGauge);
              },
              [&] {
                  rate = LookupString(gdbSystem, QStringLiteral("Film Rate"), QStringLiteral("Film Rate ID"),
                                      QStringLiteral("Description"), row.filmRate);
              }});
    return title.trimmed() + QStringLiteral(" - ") + gauge.trimmed() + QStringLiteral(", ") + rate.trimmed();
}

double FilmTCOffsetOf(const HeadOffsetRow& row, FilmTCKind kind) {
    return kind == FilmTCKind::ARRI ? row.arriOffset : row.aatonOffset;
}

// Plain number formatting would turn 1234567 into "1.23457e+06", so whole values below 1e9 go
// through an integer. The size test also keeps the cast in range.
QString OffsetText(double offset) {
    if (offset == std::floor(offset) && std::abs(offset) < 1e9) return QString::number(static_cast<long long>(offset));
    return QString::number(offset);
}

bool FillOffsetBox(controls::MaskEdBox& box, const QString& text) {
    // Pads to the length of the box's present text: "12" in a box of four becomes "12" and two
    // prompt characters. Longer text is not cut.
    const QString padded = text.leftJustified(static_cast<int>(box.Text().size()), box.PromptChar());
    try {
        box.SetText(padded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void BindOffsetArrows(controls::TextBox& box, controls::UpDown& arrows, std::function<void(const QString&)> write,
                      std::function<void()> changed) {
    // Shared by both handlers, which outlive this call. It keeps the arrows from writing back
    // while they follow the box: with a minimum of 10, typing 5 would otherwise be overwritten by
    // 10.
    auto following = std::make_shared<bool>(false);
    box.Change = [&box, &arrows, following, changed = std::move(changed)] {
        *following = true;
        RunSteps({[&] {
            const double value = vb::RoundHalfEven(vb::Val(box.Text()));
            arrows.SetValue(static_cast<int>(std::clamp<double>(value, arrows.Min(), arrows.Max())));
        }});
        *following = false;
        changed();
    };
    arrows.Change = [&arrows, following, write = std::move(write)] {
        if (!*following) write(QString::number(arrows.Value()));
    };
}

void CenterOnScreen(controls::Form& form) {
    RunSteps({[&] {
        const QPoint at = CenteredTopLeft(form.Width(), form.Height(), std::nullopt, ScreenTwips());
        form.Move(at.x(), at.y());
    }});
}

void RestartTimer(controls::Timer& timer) {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
}

// Only exceptions derived from std::exception are swallowed, and the caller is not told of them,
// so no step may rely on an earlier one having succeeded.
void RunSteps(std::initializer_list<std::function<void()>> steps) {
    for (const auto& step : steps) {
        try {
            step();
        } catch (const std::exception&) {
        }
    }
}

} // namespace strovel::headoffset

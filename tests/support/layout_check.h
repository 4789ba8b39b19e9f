#pragma once

// The layout check of a window as the program shows it: every shown control lies inside its window and
// its frame, shown siblings keep apart, every box has its caption, captions, labels and button texts
// are not cut, and the window fits the screen the program is made for. One mechanism for every window test.

#include "platform/controls/controls.h"
#include "platform/controls/view.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

namespace strovel::test {

// The screen the windows are made for (pixels); a window's title bar takes kTitleBarHeight of it.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;
inline constexpr int kTitleBarHeight = 30;

enum class LayoutRule {
    Inside,  // a control lies inside its window and its container (a frame's title included)
    Overlap, // shown siblings do not overlap
    Cut,     // a caption, label, button text or column heading fits its control
    Caption, // a box has a caption: its own text, a label to its left, a heading above, a frame's title
    Screen,  // the window fits the screen
};

// A deliberate exception of one window: the rule it breaks, the control's object name (a pair of
// overlapping controls is named by either), and why.
struct LayoutException {
    LayoutRule rule;
    QString control;
    QString reason;
};

// A form shown as the program shows it: modal forms and dialogs as a dialog at their own size, child
// windows at the place the form gives them; its layouts settled.
class ShownForm {
public:
    explicit ShownForm(controls::Form& form);
    ~ShownForm();
    controls::FormView& view() { return *view_; }
    QWidget* window() const { return view_->widget(); }
    // Lets the layouts settle after a change of the form's state.
    void Settle();

private:
    std::unique_ptr<controls::FormView> view_;
};

// What the window breaks, one line per fault, each naming the form, the rule and the controls.
QStringList LayoutProblems(const controls::Form& form, QWidget* window,
                           const std::vector<LayoutException>& exceptions = {});

} // namespace strovel::test

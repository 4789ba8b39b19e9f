#pragma once

// The boxes of a window as the sweep's typing cases use them: which an operator can type into, what they all hold
// (to be put back after a case), and the windows a case brought up.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace strovel::controls {
class TextBox;
} // namespace strovel::controls

namespace strovel::test {

// The boxes of the window an operator can type into, in tab order.
std::vector<QPointer<QWidget>> Boxes(QWidget* window);

// What every box of a window holds, to be put back.
using Held = std::vector<std::pair<controls::TextBox*, QString>>;
Held HeldBy(QWidget* window);
void PutBack(const QPointer<QWidget>& window, const Held& held);

// Whether the windows that came up since `before` was taken have gone; they are closed meanwhile, again a while after
// should one come again.
bool CameUpGone(const std::vector<QPointer<QWidget>>& before, QElapsedTimer& clock);

} // namespace strovel::test

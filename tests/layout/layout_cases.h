#pragma once

// The table of every window of the program, shown in each of its states: the layout test checks each drawn
// window's layout, the focus sweep walks each window's text boxes.

#include "layout_fixture.h"

#include <functional>
#include <ostream>
#include <vector>

namespace strovel::test {

struct LayoutCase {
    const char* window; // names the case: the form, and its state where it has several rows
    // Shows the window in each of its states, calling LayoutWorld::Check (or CheckWhenShown) for each.
    std::function<void(LayoutWorld&)> show;
    std::vector<LayoutException> exceptions = {};
    // A fault of today's layout that is being mended; the case then expects the check to find it.
    const char* knownFault = nullptr;
};

const std::vector<LayoutCase>& LayoutCases();

// A case is named by its window in a failure's message.
inline void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.window;
}

} // namespace strovel::test

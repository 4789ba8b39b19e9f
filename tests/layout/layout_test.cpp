// Every window of the program, shown offscreen with representative data in each state in which
// controls appear or hide: controls inside their window and frame, no overlaps, no cut texts, the
// window inside a 1280 x 800 screen.

#include "layout_cases.h"

#include <iostream>

namespace strovel::test {
namespace {

class LayoutTest : public LayoutWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, WindowFitsWithEveryControlShownWhole) {
    const LayoutCase& c = GetParam();
    exceptions = c.exceptions;
    c.show(*this);
    if (c.knownFault) {
        // Printed for whoever mends it; the case fails once the fault is gone, so that it leaves the list.
        std::cout << c.window << " (known: " << c.knownFault << "):\n" << problems.join("\n").toStdString() << "\n";
        EXPECT_FALSE(problems.isEmpty()) << c.window << " is mended: drop its known fault";
    } else {
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.window; });

} // namespace
} // namespace strovel::test

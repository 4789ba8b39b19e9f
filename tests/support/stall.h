#pragma once

namespace strovel::test {

// The bound of a wait for what must come (a window up, the focus moved, a file written, a unit's commands): long
// enough for the slowest step on a machine eight times busier than usual. It costs time only when the test fails;
// a wait whose point is that nothing comes within a time keeps that time instead.
inline constexpr int kStallMs = 60000;

} // namespace strovel::test

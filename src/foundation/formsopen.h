#pragma once

#include <array>

namespace strovel {

// Window-open flags of the windows that other parts of the program test: each window sets its
// flag when it loads and clears it when it unloads.
inline constexpr int kFormMDI = 0;           // main window
inline constexpr int kFormEvents = 1;        // event log
inline constexpr int kFormProduction = 2;    // daily roll
inline constexpr int kFormStatus = 3;        // unit status
inline constexpr int kFormVTRoll = 4;        // VT rolls
inline constexpr int kFormProdSingle = 5;    // single-take production
inline constexpr int kFormConfigDetail = 6;  // configuration editor
inline constexpr int kFormCDL = 8;           // colour decisions
inline constexpr int kFormKKStatus = 9;      // KeyKode reader
inline constexpr int kFormStsWinCtrl = 10;   // status VCG control

inline std::array<bool, 11> gaFormOpen{};

} // namespace strovel

#pragma once

// The whole program started in-process on the X display, as an operator meets it: every window of every subsystem
// installed as the program installs them, the program's on-screen window host, the real Qt prompts (no scripted
// answers), the unit emulator on a pseudo-terminal playing a reel whose telecine stands (its load-film state, so
// that the codes may be set) and has a KeyKode reader, the report definitions in the program folder.

#include "shell/startup_fixture.h"
#include "key_census.h"

#include <memory>

namespace strovel::test {

class SweepWorld : public StartupTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a project made from the master project, with one VT roll of a few events that the event log shows chosen
    // (its configuration editor, which the opening shows, is closed as the operator closes it), then closes the child
    // windows the opening showed.
    void OpenProject();
    // Opens a daily roll made from the master daily roll, as File > Open Daily Roll does, and chooses the roll in the
    // event log; the child windows this showed are closed.
    void OpenDailyRoll();
    // The VT roll of the project's events.
    static constexpr const char* kRoll = "A001";
    QWidget* MainWindow() const;

    // Counts the keys from the start, before the program's key holder exists (see KeyCensus).
    std::unique_ptr<KeyCensus> census_ = std::make_unique<KeyCensus>();

private:
    controls::WindowHost* previousHost_ = nullptr;
};

} // namespace strovel::test

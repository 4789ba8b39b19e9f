#pragma once

// The order in which the X server hands the program its key presses and button presses, against the order they were
// made in (their X times). A window manager that takes a click first (to focus and raise the window clicked) and then
// lets it go on to the program hands it over after keys typed after it, when the window manager was slow to act (the
// program puts it back in its place). Tests that type keys right after a click say so when a case went wrong, and
// wait here for what they typed and clicked to have come.

#include <QAbstractNativeEventFilter>
#include <QString>
#include <cstdint>
#include <vector>

namespace strovel::test {

class ArrivalOrder : public QAbstractNativeEventFilter {
public:
    ArrivalOrder();
    ~ArrivalOrder() override;
    ArrivalOrder(const ArrivalOrder&) = delete;
    ArrivalOrder& operator=(const ArrivalOrder&) = delete;

    // What was handed over before is forgotten.
    void Restart();
    // "the window system handed over a click after 3 keys typed after it": a button press came after key presses made
    // later than it, since Restart (empty: everything came in the order made).
    QString ClickOvertaken() const;
    // The key presses and the button releases handed over since Restart.
    int KeyPresses() const { return keyPresses_; }
    int Releases() const { return releases_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    struct Handed {
        bool key = false;
        uint32_t time = 0;
    };
    std::vector<Handed> handed_;
    // The XInput extension's code (0: none), whose events bring the clicks.
    uint8_t xinput_ = 0;
    int keyPresses_ = 0;
    int releases_ = 0;
};

} // namespace strovel::test

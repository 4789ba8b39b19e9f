#pragma once

// The states a window's default button is driven in, to find what it refuses. A series gives every box of the window
// a value of one kind that boxes refuse (blank, an apostrophe and a blank inside, letters, zero, a number past its
// limits; a masked box each group of its places at its highest in turn), each box left by Tab in
// turn as the operator leaves a box typed into; then the button is pressed, and where it refuses, the box it gave the
// focus back to gets back what it held and the button is pressed again, until the window takes the state or refuses
// the same again. A box refused as it is left gets back what it held too. The window as it opened, and states of
// several boxes that no one kind makes (seeds from the sweep's table), are pressed as they are.

#include "sweep_boxes.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace strovel::controls {
class Form;
class TextBox;
} // namespace strovel::controls

namespace strovel::test {

// A state of several boxes (or of a box the operator opens first), set through their models, and the button pressed
// in it by a click (none: the default button by Enter).
struct RefusalState {
    QString name;
    std::function<void(controls::Form& form)> state;
    QString button = {};
};

class RefusalSearch {
public:
    explicit RefusalSearch(std::vector<RefusalState> seeds) : seeds_(std::move(seeds)) {}

    // The series for the window's boxes an operator can type into, made once.
    void Begin(const std::vector<QPointer<QWidget>>& boxes);
    bool Begun() const { return begun_; }
    // Every series tried (or so many states that the search gives up).
    bool Done() const { return begun_ && (now_ >= series_.size() || states_ >= kMostStates); }
    QString Now() const;
    // The button the state is pressed with by a click (none: the window's own).
    QString Button() const;
    // Puts the state on the window: what the boxes held as it opened, then the series' values but where given back.
    // False where the series gives no box a value (it leaves the window as it opened).
    bool Apply(controls::Form& form, const Held& opened);
    // The next box of the series to be left by Tab, as the operator leaves a box typed into (its value is checked
    // as it is left): the first in tab order that holds a value of the series and has not been left yet; none once
    // all have, and the default button is pressed.
    QWidget* ToLeave(const std::vector<QPointer<QWidget>>& boxes);
    // The button refused with `text`, the focus back on `box`: whether this refusal is new to the window. That box
    // gets back what it held in the next state; the same refusal twice in a series ends the series.
    bool Refused(const QString& text, const QString& box);
    // The window took the state, or nothing came of the button: the next series.
    void Next();
    // The button is pressed in the state: how many times so far.
    void Pressed() { ++states_; }
    int States() const { return states_; }

private:
    static constexpr int kMostStates = 60;
    struct Series {
        QString name;
        // A box's value in the series (none: it keeps what it held), or a state of its own.
        std::function<std::optional<QString>(const controls::TextBox& box, int index)> value;
        std::function<void(controls::Form& form)> state;
        QString button = {};
    };
    std::vector<RefusalState> seeds_;
    std::vector<Series> series_;
    size_t now_ = 0;
    bool begun_ = false;
    int states_ = 0;
    // The boxes given values: those an operator can type into.
    std::set<QString> boxes_;
    std::set<QString> givenBack_;
    // The boxes the series gave a value, and those left by Tab.
    std::set<QString> valued_;
    std::set<QString> left_;
    std::set<QString> inSeries_;
    std::set<QString> found_;
};

} // namespace strovel::test

#include "refusal_search.h"

#include "box_text.h"
#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"

namespace strovel::test {

namespace {

// A masked box's text with each place that takes a character given one: `place(group, character)` for the n-th run
// of such places; literals stay.
std::optional<QString> Masked(const controls::TextBox& box, const std::function<QChar(int group)>& place) {
    if (box.kind() != controls::Kind::MaskEdBox) return std::nullopt;
    const auto& masked = static_cast<const controls::MaskEdBox&>(box);
    if (masked.Mask().isEmpty()) return std::nullopt;
    QString text = masked.Text();
    int group = -1;
    bool inGroup = false;
    for (int i = 0; i < text.size(); ++i) {
        if (masked.IsLiteral(i)) {
            inGroup = false;
            continue;
        }
        if (!inGroup) ++group;
        inGroup = true;
        text[i] = place(group);
    }
    return text;
}

bool IsMasked(const controls::TextBox& box) {
    return box.kind() == controls::Kind::MaskEdBox && !static_cast<const controls::MaskEdBox&>(box).Mask().isEmpty();
}

// A value of a kind for a box without a mask, cut to its length.
std::function<std::optional<QString>(const controls::TextBox&, int)> Plain(const QString& value) {
    return [value](const controls::TextBox& box, int) -> std::optional<QString> {
        if (IsMasked(box)) return std::nullopt;
        return box.MaxLength() > 0 ? value.left(box.MaxLength()) : value;
    };
}

// The number of runs of places of the window's masked boxes.
int Groups(const std::vector<QPointer<QWidget>>& boxes) {
    int most = 0;
    for (const QPointer<QWidget>& w : boxes)
        if (const controls::TextBox* box = ModelOf(w)) {
            int groups = 0;
            Masked(*box, [&groups](int group) {
                groups = std::max(groups, group + 1);
                return QChar('0');
            });
            most = std::max(most, groups);
        }
    return most;
}

} // namespace

void RefusalSearch::Begin(const std::vector<QPointer<QWidget>>& boxes) {
    if (begun_) return;
    begun_ = true;
    for (const QPointer<QWidget>& box : boxes)
        if (box) boxes_.insert(box->objectName());
    for (const RefusalState& seed : seeds_)
        series_.push_back({seed.name, {}, seed.state, seed.button});
    // The window as it opened (a new record may be refused as it stands).
    series_.push_back({"as it opened", [](const controls::TextBox&, int) { return std::nullopt; }, {}});
    if (boxes.empty()) return;
    series_.push_back({"every box blank",
                       [](const controls::TextBox& box, int) {
                           return IsMasked(box) ? Masked(box, [&box](int) {
                               return static_cast<const controls::MaskEdBox&>(box).PromptChar();
                           })
                                                : std::optional<QString>(QString());
                       },
                       {}});
    series_.push_back({"an apostrophe and a blank inside", Plain(QStringLiteral("A' B")), {}});
    // Letters, each box its own, so that boxes that are to match do not (a number or a date that is none, too).
    series_.push_back({"letters",
                       [](const controls::TextBox& box, int index) -> std::optional<QString> {
                           if (IsMasked(box)) return std::nullopt;
                           return QStringLiteral("x%1").arg(index + 1).left(box.MaxLength() > 0 ? box.MaxLength() : 8);
                       },
                       {}});
    series_.push_back({"zero", Plain(QStringLiteral("0")), {}});
    series_.push_back({"past its limits",
                       [](const controls::TextBox& box, int) -> std::optional<QString> {
                           if (IsMasked(box)) return Masked(box, [](int) { return QChar('9'); });
                           const QString nines(box.MaxLength() > 0 ? std::min(box.MaxLength(), 9) : 9, QChar('9'));
                           return nines;
                       },
                       {}});
    for (int g = 0, groups = Groups(boxes); g < groups; ++g)
        series_.push_back({QStringLiteral("places %1 of the masks at their highest").arg(g + 1),
                           [g](const controls::TextBox& box, int) {
                               return Masked(box, [g](int group) { return QChar(group == g ? '9' : '0'); });
                           },
                           {}});
}

QString RefusalSearch::Now() const {
    return now_ < series_.size() ? series_[now_].name : QString();
}

QString RefusalSearch::Button() const {
    return now_ < series_.size() ? series_[now_].button : QString();
}

bool RefusalSearch::Apply(controls::Form& form, const Held& opened) {
    for (const auto& [box, text] : opened)
        if (box->Text() != text) box->SetText(text);
    if (now_ >= series_.size()) return false;
    const Series& series = series_[now_];
    if (series.state) {
        series.state(form);
        return true;
    }
    valued_.clear();
    int index = 0;
    for (const auto& [box, text] : opened) {
        if (!boxes_.count(box->objectName())) continue;
        const std::optional<QString> value = series.value(*box, index++);
        if (!value || *value == text || givenBack_.count(box->objectName())) continue;
        try {
            box->SetText(*value);
            valued_.insert(box->objectName());
        } catch (const std::exception&) {
            // A value the box's mask does not take: it keeps what it held.
        }
    }
    // A series that leaves every box as it is has nothing to try but the window as it opened.
    return !valued_.empty() || series.name == QLatin1String("as it opened");
}

QWidget* RefusalSearch::ToLeave(const std::vector<QPointer<QWidget>>& boxes) {
    for (const QPointer<QWidget>& box : boxes)
        if (box && valued_.count(box->objectName()) && !givenBack_.count(box->objectName()) &&
            left_.insert(box->objectName()).second)
            return box;
    return nullptr;
}

bool RefusalSearch::Refused(const QString& text, const QString& box) {
    const QString refusal = box + ": " + text;
    if (!inSeries_.insert(refusal).second || box.isEmpty() || series_[now_].state) {
        Next();
    } else {
        givenBack_.insert(box);
    }
    return found_.insert(refusal).second;
}

void RefusalSearch::Next() {
    ++now_;
    givenBack_.clear();
    inSeries_.clear();
    left_.clear();
}

} // namespace strovel::test

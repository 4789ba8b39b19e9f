/*
 * Captions, places and limits the controls its caller passes in: only the frames follow left, top
 * and step, while labels and fields sit at fixed twips inside them.
 */
#include "production/cdl_layout.h"

#include "production/cdl_reader.h"

namespace strovel {

int LayOutCDLFrames(const std::array<controls::Frame*, 4>& frames, controls::ControlArray<controls::Label>& labels,
                    controls::ControlArray<controls::TextBox>& fields, int left, int top, int step) {
    static const char* const captions[] = {"Slope", "Offset", "Power", "Saturation"};
    // A field is as wide as its [Daily] column: nine characters ("-0.123457", "0.0000025").
    constexpr int fieldWidth = 1200;
    for (int i = 0; i < 4; ++i) {
        frames[size_t(i)]->SetCaption(QLatin1String(captions[i]));
        frames[size_t(i)]->Move(left, top + i * step, i < 3 ? 4956 : 2010, 600);
    }
    static const int labelLeft[] = {180, 1752, 3324};
    for (int i = 1; i <= 9; ++i) {
        // Numbers run R, G, B through one frame after another, so 1, 4 and 7 share the first
        // column.
        const int column = labelLeft[(i - 1) % 3];
        labels(i).SetCaption(QLatin1String(i % 3 == 1 ? "R:" : i % 3 == 2 ? "G:" : "B:"));
        labels(i).Move(column, 300, 240, 255);
        fields(i).Move(column + 252, 270, fieldWidth, 300);
    }
    fields(10).Move(630, 270, fieldWidth, 300);
    for (int i = 1; i <= 10; ++i) {
        // Entries that admit negatives get a ninth character for the minus sign.
        fields(i).SetMaxLength(CDLNegatives(i) ? 9 : 8);
        fields(i).SetTakesNumbers(true);
    }
    return top + 3 * step;
}

} // namespace strovel

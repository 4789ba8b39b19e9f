#include "configuration/window_rules.h"

#include <gtest/gtest.h>

namespace strovel::test {
namespace {

// Small characters on a 525 picture: columns 1 to 32, lines 16 to 250.
const RasterLimits kLimits{1, 1, 32, 16, 250};

TEST(WindowRules, PositionBoxKeepsOnlyCanonicalNumbers) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"5", "5"},  {"99", "99"}, {"0", "0"},  {"-5", "-5"}, {".5", ".5"}, {"-.5", "-.5"},
                 {"05", "0"}, {"", "0"},    {"+5", "0"}, {"-0", "0"},  {" 5", "0"},  {"5 ", "0"},
                 {"1.", "0"}, {"0.5", "0"}, {"x", "0"},  {"5x", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalisePositionText(c.typed), c.kept) << '"' << c.typed << '"';
    EXPECT_DOUBLE_EQ(PositionNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(PositionNumber(""), 0);
}

TEST(WindowRules, ClampsToTheRaster) {
    // Vertical: below the minimum raised, above the maximum cut; the limits themselves stand.
    const struct {
        double number;
        int expected; // -1: no correction
    } vertical[] = {{-5, 16}, {15.5, 16}, {16, -1}, {250, -1}, {250.5, 250}, {251, 250}};
    for (const auto& c : vertical) {
        const auto v = ClampVertical(c.number, kLimits);
        EXPECT_EQ(v ? *v : -1, c.expected) << c.number;
    }
    // Horizontal with a total length: the last column must stay left of the maximum; a number below
    // the minimum is only raised, even when the window then runs past the maximum.
    const struct {
        double number;
        int total;
        int expected;
    } horizontal[] = {{0, 8, 1},  {1, 8, -1}, {24, 8, -1}, {25, 8, 24}, {40, 8, 24},
                      {0, 32, 1}, {1, 32, 0}, {5, 32, 0},  {5, 40, 0},  {-3, 40, 1}};
    for (const auto& c : horizontal) {
        const auto h = ClampHorizontal(c.number, c.total, kLimits);
        EXPECT_EQ(h ? *h : -1, c.expected) << c.number << " total " << c.total;
    }
    // Debug displays 0 to the highest number.
    EXPECT_EQ(ClampDebugNumber(-1, 3), 0);
    EXPECT_EQ(ClampDebugNumber(7, 3), 3);
    EXPECT_FALSE(ClampDebugNumber(3, 3));
    EXPECT_FALSE(ClampDebugNumber(0.5, 3));
}

TEST(WindowRules, MovesStopAtTheLimits) {
    using M = WindowMove;
    const struct {
        M move;
        double vertical, horizontal;
        bool doubleHeight;
        int scale;
        double expected; // -1: no move
    } cases[] = {
        {M::Up, 16, 5, false, 1, -1},      {M::Up, 17, 5, false, 2, 15}, // overshoot: the box clamps it
        {M::Up, 100, 5, false, 4, 96},     {M::Down, 250, 5, false, 1, -1}, {M::Down, 249, 5, false, 1, 250},
        {M::Down, 248, 5, true, 2, -1},    {M::Down, 247, 5, true, 2, 249}, {M::Down, 248, 5, false, 2, 250},
        {M::Left, 50, 1, false, 1, -1},    {M::Left, 50, 2, false, 1, 1},   {M::Right, 50, 31, false, 1, 32},
        {M::Right, 50, 99, false, 1, 100},
    };
    for (const auto& c : cases) {
        const auto t = MoveTarget(c.move, c.vertical, c.horizontal, c.doubleHeight, c.scale, kLimits);
        EXPECT_EQ(t ? *t : -1, c.expected) << int(c.move) << " v" << c.vertical << " h" << c.horizontal;
    }
    // Double Height moves the window up one step when it would leave the picture.
    EXPECT_EQ(DoubleHeightTarget(true, 248, 2, kLimits).value_or(-1), 246);
    EXPECT_FALSE(DoubleHeightTarget(true, 247, 2, kLimits));
    EXPECT_EQ(DoubleHeightTarget(false, 250, 2, kLimits).value_or(-1), 248);
    EXPECT_FALSE(DoubleHeightTarget(false, 249, 2, kLimits));
    EXPECT_EQ(MoveOfKey(37), M::Left);
    EXPECT_EQ(MoveOfKey(38), M::Up);
    EXPECT_EQ(MoveOfKey(39), M::Right);
    EXPECT_EQ(MoveOfKey(40), M::Down);
    EXPECT_FALSE(MoveOfKey(65));
}

TEST(WindowRules, ScaleModesLengthsAndKinds) {
    EXPECT_EQ(PositionScale(1), 1);
    EXPECT_EQ(PositionScale(2), 2);
    EXPECT_EQ(PositionScale(3), 4);
    EXPECT_EQ(PositionScale(0), 1);
    EXPECT_EQ(KeyInfoMode(true, true), 2);
    EXPECT_EQ(KeyInfoMode(true, false), 1);
    EXPECT_EQ(KeyInfoMode(false, true), 0);
    for (int id : {4096, 256, 0x4100})
        EXPECT_FALSE(DoubleHeightAvailable(id, false)) << id;
    EXPECT_TRUE(DoubleHeightAvailable(1280, false));
    EXPECT_FALSE(DoubleHeightAvailable(1280, true));
    EXPECT_TRUE(DoubleHeightAvailable(512, true));
    EXPECT_EQ(DebugWindowTable(0x6800), "New Debug Windows");
    EXPECT_EQ(DebugWindowTable(0x4500), "New Debug Windows");
    EXPECT_EQ(DebugWindowTable(512), "Debug Windows");

    // Windows 2 and 4 take the template's length, one less at 1080p/24; without a template row the
    // row keeps its own length (never a negative one).
    EXPECT_EQ(TemplateBaseLength(8, false, 3), 8);
    EXPECT_EQ(TemplateBaseLength(8, true, 3), 7);
    EXPECT_EQ(TemplateBaseLength(std::nullopt, true, 3), 3);
    EXPECT_EQ(TemplateBaseLength(0, true, 3), 0);
    EXPECT_EQ(WindowTotalLength(8, true, 1, true, 9, 32), 18);
    EXPECT_EQ(WindowTotalLength(8, false, 1, true, 9, 32), 17);
    EXPECT_EQ(WindowTotalLength(30, true, 5, false, 9, 32), 32);

    EXPECT_EQ(WindowKindOf("KeyKode"), WindowKind::KeyKode);
    EXPECT_EQ(WindowKindOf("keykode"), WindowKind::Other);
    EXPECT_EQ(WindowKindOf("Ink Numbers"), WindowKind::InkNumbers);
    EXPECT_EQ(WindowKindOf("Text3"), WindowKind::Text);
    EXPECT_EQ(WindowKindOf("Text4"), WindowKind::Other);
    EXPECT_EQ(WindowKindOf("Miscellaneous Text"), WindowKind::MiscText);
    EXPECT_EQ(WindowKindOf("Debug2"), WindowKind::Debug);
    EXPECT_EQ(WindowKindOf("debug"), WindowKind::Other);
    EXPECT_EQ(TextWindowPlaceholder("Text2"), "TEXT2 WINDOW");
    EXPECT_EQ(MiscTextPlaceholder(true), "MISC TEXT (COMMENTS)");
    EXPECT_EQ(MiscTextPlaceholder(false), "MISC TEXT (SCENE DESCR)");
}

} // namespace
} // namespace strovel::test

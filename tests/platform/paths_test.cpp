/*
 * Checks the platform layer's folder lookup, its twips scale, its bounded waits and the fields its
 * error carries, each test standing alone.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/pump.h"
#include "support/temp_folders.h"
#include "support/pump_until.h"

using namespace strovel;

TEST(Paths, FoldersFollowTheTestEnvironment) {
    test::TempFolders folders;
    // Paths are compared as text, so the expected one is cleaned first; a doubled or trailing
    // slash would otherwise count as a difference.
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(folders.programFolder()));
    EXPECT_EQ(AppDataBaseFolder(), folders.dataFolder());
}

TEST(Paths, TwipsAreFifteenPerPixelAtNinetySixDpi) {
    // The offscreen platform reports 96 dpi.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 15.0);
}

TEST(Pump, WaitUntilIsBoundedAndSeesTheCondition) {
    int calls = 0;
    // The condition holds from its third call on, so a wait that looked only once would fail.
    EXPECT_TRUE(WaitUntil([&] { return ++calls >= 3; }));
    EXPECT_FALSE(ComesWithin([] { return false; }, 20));
}

TEST(StrovelErrorTest, CarriesNumberDescriptionAndSource) {
    try {
        throw StrovelError(3265, "Item not found in this collection.", "DAO.Fields");
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.number(), 3265);
        EXPECT_EQ(e.description(), "Item not found in this collection.");
        EXPECT_EQ(e.source(), "DAO.Fields");
        EXPECT_STREQ(e.what(), "Item not found in this collection.");
    }
}

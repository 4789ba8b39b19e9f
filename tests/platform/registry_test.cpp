/*
 * Drives the registry functions against the store file that StorePath names, in the folders its
 * fixture supplies. The first test takes one key tree from absent through created, written and
 * read back to deleted, so its steps depend on their order. The second overwrites the store file
 * by hand between two calls, which shows that a call goes by the file and not by a remembered
 * state.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/temp_folders.h"

using namespace strovel;

using RegistryTest = test::FolderTest;

TEST_F(RegistryTest, StoresKeysAndValuesCaseInsensitively) {
    const QString scheme = "AppEvents\\Schemes\\Apps\\Strovel";
    EXPECT_TRUE(registry::StorePath().startsWith(folders.configFolder()));
    EXPECT_FALSE(registry::KeyExists(scheme));
    EXPECT_FALSE(registry::ReadValue(scheme).has_value());

    ASSERT_TRUE(registry::CreateKey(scheme + "\\StartGrab\\.Current"));
    EXPECT_TRUE(registry::KeyExists("appevents\\schemes")); // parents are created
    EXPECT_TRUE(registry::KeyExists(scheme + "\\startgrab\\.current"));
    // A key that was only created has no default value: the read gives nullopt, not an empty
    // string.
    EXPECT_FALSE(registry::ReadValue(scheme + "\\StartGrab\\.Current").has_value());

    ASSERT_TRUE(registry::WriteValue(scheme, "", "Tessan Strovel"));
    // A null QString as name means the default value, just as "" does.
    ASSERT_TRUE(registry::WriteValue(scheme + "\\StartGrab\\.current", QString(), ""));
    ASSERT_TRUE(registry::WriteValue("AppEvents\\EventLabels\\StartGrab", "Label", "Start Event Grab"));
    EXPECT_EQ(registry::ReadValue("APPEVENTS\\SCHEMES\\APPS\\STROVEL"), "Tessan Strovel");
    EXPECT_EQ(registry::ReadValue(scheme + "\\StartGrab\\.Current"), ""); // present and empty
    EXPECT_EQ(registry::ReadValue("AppEvents\\EventLabels\\StartGrab", "label"), "Start Event Grab");
    // Only direct children are listed, so StartGrab and Apps stay out.
    EXPECT_EQ(registry::SubKeys("AppEvents"), QStringList({"EventLabels", "Schemes"}));
    // A value's type is kept beside its text.
    ASSERT_TRUE(registry::WriteValue(scheme, "Volume", "fffffffb", 4));
    const auto typed = registry::ReadTypedValue(scheme, "volume");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->data, "fffffffb");
    EXPECT_EQ(typed->type, 4);
    // The default value was written without a type and reads back as type 0.
    EXPECT_EQ(registry::ReadTypedValue(scheme)->type, 0);

    // Survives in the file between calls; deleting takes the subkeys along.
    EXPECT_TRUE(QFile::exists(registry::StorePath()));
    EXPECT_TRUE(registry::DeleteValue(scheme));
    EXPECT_FALSE(registry::ReadValue(scheme).has_value());
    EXPECT_TRUE(registry::DeleteKey(scheme));
    EXPECT_FALSE(registry::KeyExists(scheme + "\\StartGrab"));
    EXPECT_TRUE(registry::KeyExists("AppEvents\\Schemes\\Apps"));
    // Deleting a key that is already gone reports false.
    EXPECT_FALSE(registry::DeleteKey(scheme));
    EXPECT_FALSE(registry::CreateKey(""));
}

TEST_F(RegistryTest, AnUnreadableStoreReadsAsEmpty) {
    ASSERT_TRUE(registry::CreateKey("A"));
    QFile file(registry::StorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    EXPECT_FALSE(registry::KeyExists("A"));
    // A write replaces the unreadable content, so the store works again.
    EXPECT_TRUE(registry::WriteValue("A", "", "1"));
    EXPECT_EQ(registry::ReadValue("a"), "1");
}

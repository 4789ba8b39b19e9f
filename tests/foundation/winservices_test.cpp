/*
 * Drives the registry layer and the Windows-style services for folders, programs and prompts. Both
 * suites share one fixture, whose `folders` supplies the paths they work in. The registry tests
 * often write through one interface and read through another, so both must agree on where a value
 * is stored and with what type. The service tests queue answers to message boxes and folder
 * pickers before making the calls that raise them, then inspect what was asked.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/regvalues.h"
#include "foundation/winservices.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

// Holds no root: calls that take a root get it separately, and those that take only a path work
// under the current user.
const QString kScheme = QStringLiteral("AppEvents\\Schemes\\Apps\\Strovel\\StartGrab\\.Current");

using RegistryTest = test::FolderTest;
using ServicesTest = test::FolderTest;

} // namespace

TEST_F(RegistryTest, TextAndNumberValuesRoundTrip) {
    CreateNewKey(HKEY_CURRENT_USER, kScheme);
    // An empty name is the key's unnamed value, the one ReadValue finds below when given no name.
    SetKeyValue(kScheme, "", "/sounds/start.wav", REG_SZ);
    SetKeyValue(kScheme, "Volume", -5, REG_DWORD);

    QVariant text, number;
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, kScheme, "", text));
    EXPECT_EQ(text, QVariant("/sounds/start.wav"));
    EXPECT_EQ(registry::ReadValue(kScheme).value_or(""), "/sounds/start.wav")
        << "texts are stored as they are, so the platform store reads them too";
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, kScheme.toUpper(), "volume", number)) << "names ignore case";
    EXPECT_EQ(number, QVariant(int32_t(-5)));

    // Other roots are kept apart from the current user's keys.
    CreateNewKey(HKEY_CLASSES_ROOT, "CLSID\\{A}");
    const auto key = OpenRegistryKey(HKEY_CLASSES_ROOT, "CLSID\\{A}");
    ASSERT_TRUE(key);
    EXPECT_EQ(SetValueEx(*key, "Count", REG_DWORD, 7), glREG_SUCCESS);
    // Success here does not mean the value was stored: the query for "Data" below must report it
    // as not found.
    EXPECT_EQ(SetValueEx(*key, "Data", REG_BINARY, "x"), glREG_SUCCESS) << "other types write nothing";
    EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, "CLSID\\{A}"));
    QVariant count;
    EXPECT_EQ(QueryValueEx(*key, "Count", count), glREG_SUCCESS);
    EXPECT_EQ(count.toInt(), 7);
    EXPECT_EQ(QueryValueEx(*key, "Data", count), glREG_NOT_FOUND);
}

TEST_F(RegistryTest, MissingKeysValuesAndOtherTypesLeaveTheResult) {
    // A marker value: if a failed read cleared or replaced its output, the comparisons below would
    // no longer see "before".
    QVariant result = "before";
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "Software\\Missing", "", result));
    EXPECT_EQ(result, QVariant("before"));

    SetKeyValue("Software\\Missing", "Name", "x", REG_SZ);
    EXPECT_FALSE(registry::KeyExists("Software\\Missing")) << "a missing key is not created by a write";

    CreateNewKey(HKEY_CURRENT_USER, "Software\\Present");
    // True although "Name" does not exist: a missing key gives false, a missing value in a present
    // key does not, so callers must preset the result.
    EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, "Software\\Present", "Name", result));
    EXPECT_EQ(result, QVariant("before"));

    // Written straight to the platform store, since SetValueEx stores nothing for a binary type.
    registry::WriteValue("Software\\Present", "Blob", "01,02", REG_BINARY);
    const auto key = OpenRegistryKey(HKEY_CURRENT_USER, "Software\\Present");
    ASSERT_TRUE(key);
    EXPECT_EQ(QueryValueEx(*key, "Blob", result), -1);
    EXPECT_EQ(result, QVariant("before"));
}

// A value reads back with the type it was written with, whatever its text looks like.
TEST_F(RegistryTest, ValuesKeepTheirTypeWhateverTheirText) {
    // The first two texts look like typed values and must still come back as text. The lowest
    // number is written as a subtraction because 2147483648 does not fit an int, so negating it
    // would give a wider type.
    const struct {
        QVariant written;
        int32_t type;
    } cases[] = {
        {"hex:01,02", REG_SZ},
        {"dword:00000005", REG_SZ},
        {"", REG_SZ},
        {"Tessan Strovel", REG_SZ},
        {"12", REG_SZ},
        {int32_t(-5), REG_DWORD},
        {0, REG_DWORD},
        {int32_t(2147483647), REG_DWORD},
        {int32_t(-2147483647 - 1), REG_DWORD},
    };
    CreateNewKey(HKEY_CURRENT_USER, "Software\\Typed");
    const auto key = OpenRegistryKey(HKEY_CURRENT_USER, "Software\\Typed");
    ASSERT_TRUE(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toString().toStdString());
        // One name serves all cases, so each write also replaces the last; going from "12" to -5
        // changes the stored type from text to number.
        ASSERT_EQ(SetValueEx(*key, "Value", c.type, c.written), glREG_SUCCESS);
        QVariant read;
        ASSERT_EQ(QueryValueEx(*key, "Value", read), glREG_SUCCESS);
        // QVariant compares different number types by value, so a 64-bit 5 would equal an int 5;
        // the type needs its own check.
        EXPECT_EQ(read.typeId(), c.type == REG_SZ ? QMetaType::QString : QMetaType::Int);
        EXPECT_EQ(read, c.written);
    }

    // Values stored before types were kept apart carry their type in their text.
    registry::WriteValue("Software\\Typed", "Old", "dword:0000000a");
    // The digits are hexadecimal, so 0000000a reads as 10. The same kind of text written through
    // SetValueEx above stays text.
    QVariant old;
    EXPECT_EQ(QueryValueEx(*key, "Old", old), glREG_SUCCESS);
    EXPECT_EQ(old, QVariant(int32_t(10)));
    registry::WriteValue("Software\\Typed", "Old", "hex:01");
    EXPECT_EQ(QueryValueEx(*key, "Old", old), -1);
}

TEST_F(ServicesTest, VersionAndSpecialFolders) {
    EXPECT_EQ(GetWindowsVersion(), "2.6.2");
    // cleanPath drops a trailing slash, so the result must end in exactly one and a file name can
    // be appended directly.
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), QDir::cleanPath(AppDataBaseFolder()) + "/");
    EXPECT_TRUE(GetSpecialFolder(CSIDL_COMMON_APPDATA).startsWith(QDir::cleanPath(folders.dataFolder())));
    EXPECT_EQ(GetSpecialFolder(CSIDL_DRIVES), "");
    EXPECT_EQ(GetSpecialFolder(999), "");

    // A fresh account without ~/.local/share still gets its application-data folder.
    const QString missing = folders.root() + "/fresh/.local/share";
    qputenv("XDG_DATA_HOME", missing.toUtf8());
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), missing + "/");
    EXPECT_TRUE(FolderExists(missing));
    // The environment belongs to the whole process, so later tests would see the changed folder.
    // The checks above are EXPECTs, which do not return, so this line is reached even when one
    // fails.
    qputenv("XDG_DATA_HOME", folders.dataFolder().toUtf8());
}

TEST_F(ServicesTest, FoldersAreCreatedOnceAndFailuresReported) {
    const QString folder = folders.programFile("Strovel");
    EXPECT_FALSE(FolderExists(folder));
    CreateFolder(folder);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(""));

    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK").answerMsgDialog("OK");
    // The folder already exists, which counts as a failure and raises a box, just as the missing
    // parent does on the next line.
    CreateFolder(folder);
    CreateFolder(folders.programFile("No/Parent"));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith("Error creating folder " + folder + "\n\n"));
    EXPECT_TRUE(prompts.asked()[1].text.contains("Path not found"));
    EXPECT_FALSE(FolderExists(folders.programFile("No")));
}

TEST_F(ServicesTest, RunAndWaitWaitsForTheProgramOrReportsItCannotStart) {
    const QString marker = folders.programFile("done.txt");
    // With `sh -c`, the first argument after the script becomes $0, so the marker path needs no
    // quoting inside the script text. The sleep makes an early return show up as a missing marker.
    RunAndWait("/bin/sh", {"-c", "sleep 0.2; echo done > \"$0\"", marker}, vbNormalFocus, -1);
    EXPECT_TRUE(QFile::exists(marker)) << "returns only once the program has ended";

    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    RunAndWait(folders.programFile("rellflash"), {"rellcfg.ini"}, vbNormalFocus, -1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith("Error starting task " + folders.programFile("rellflash") +
                                                   " rellcfg.ini\n\n"));
}

TEST_F(ServicesTest, FolderPickerGoesThroughThePromptService) {
    test::ScriptedPrompts prompts;
    prompts.answerFolder("/data/reports").answerFolder("");
    // An empty title is replaced by the default one checked below, and a root that does not exist
    // does not stop the picker.
    EXPECT_EQ(BrowseForFolder("", "/no/such/root", ""), "/data/reports");
    EXPECT_EQ(BrowseForFolder("Select the report folder", folders.programFolder(), ""), "");
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].title, "Select A Directory");
    EXPECT_EQ(prompts.asked()[1].title, "Select the report folder");
}

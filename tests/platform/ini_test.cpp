#include <QFile>
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

class IniTest : public test::FolderTest {
protected:
    QString path = folders.programFile("Test.ini");

    void put(const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray get() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString read(const QString& section, const QString& key, const QString& def = "<default>") const {
        return ini::ReadValue(path, section, key, def);
    }
};

// Written by hand with the awkward cases a user's editor leaves behind.
const QByteArray kAwkward = "; settings of the program\n"
                            "[General]\n"
                            "LogLevel=15\n"
                            "  Facility  =   \"Studio One\"  \n"
                            "Quoted='single'\n"
                            "Empty=\n"
                            "loglevel=99\n"
                            "Half=\"unclosed\n"
                            "\n"
                            "[ communications ]\n"
                            "; ACK Timeout=1\n"
                            "ACK Timeout = 300\n"
                            "\n"
                            "[GENERAL]\n"
                            "Second=yes\n"
                            "[End]";

} // namespace

TEST_F(IniTest, ReadsWithTheProfileRules) {
    put(kAwkward);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"General", "LogLevel", "15"},            // first of two duplicate keys wins
        {"general", "FACILITY", "Studio One"},    // case, blanks round "=", quotes dropped
        {"General", "Quoted", "single"},          // single quotes too
        {"General", "Empty", ""},                 // present but empty is not the default
        {"General", "Half", "\"unclosed"},        // an unmatched quote stays
        {"Communications", "ACK Timeout", "300"}, // blanks inside brackets; comment line skipped
        {"General", "Second", "<default>"},       // only the first section of a name is read
        {"General", "Missing", "<default>"},
        {"Nowhere", "LogLevel", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << '/' << c.key;
    EXPECT_EQ(ini::ReadValue(folders.programFile("absent.ini"), "General", "LogLevel", "10"), "10");
}

TEST_F(IniTest, ReadsCrLfFiles) {
    put("[General]\r\nLogLevel=20\r\nName = x \r\n");
    EXPECT_EQ(read("General", "LogLevel"), "20");
    EXPECT_EQ(read("General", "Name"), "x");
}

TEST_F(IniTest, LongValuesAreCutTo1023Characters) {
    const QString value(1500, QChar('v'));
    ASSERT_TRUE(ini::WriteValue(path, "General", "Long", value));
    EXPECT_EQ(read("General", "Long"), value.left(1023));
    EXPECT_EQ(ini::ReadValue(path, "General", "Missing", value).size(), 1023);
}

TEST_F(IniTest, WritesKeepEveryOtherLine) {
    put(kAwkward);
    // In place (the first duplicate only), with the key as the caller spells it.
    ASSERT_TRUE(ini::WriteValue(path, "GENERAL", "loglevel", "5"));
    // A new key goes after the section's last line, before its blank separator.
    ASSERT_TRUE(ini::WriteValue(path, "Communications", "Retry Max", "2"));
    // A new section goes at the end; the unterminated last line gets its line ending first.
    ASSERT_TRUE(ini::WriteValue(path, "Remote", "Port", "3000"));
    EXPECT_EQ(get(), "; settings of the program\n"
                     "[General]\n"
                     "loglevel=5\n"
                     "  Facility  =   \"Studio One\"  \n"
                     "Quoted='single'\n"
                     "Empty=\n"
                     "loglevel=99\n"
                     "Half=\"unclosed\n"
                     "\n"
                     "[ communications ]\n"
                     "; ACK Timeout=1\n"
                     "ACK Timeout = 300\n"
                     "Retry Max=2\n"
                     "\n"
                     "[GENERAL]\n"
                     "Second=yes\n"
                     "[End]\n"
                     "[Remote]\n"
                     "Port=3000\n");
    EXPECT_EQ(read("General", "LogLevel"), "5");
    EXPECT_EQ(read("Remote", "Port"), "3000");
}

TEST_F(IniTest, CrLfFilesKeepTheirEnding) {
    put("[General]\r\nA=1\r\n\r\n[Other]\r\nB=2");
    ASSERT_TRUE(ini::WriteValue(path, "General", "C", "3"));
    ASSERT_TRUE(ini::WriteValue(path, "Other", "B", "two"));
    ASSERT_TRUE(ini::WriteValue(path, "New", "D", "4"));
    EXPECT_EQ(get(), "[General]\r\nA=1\r\nC=3\r\n\r\n[Other]\r\nB=two\r\n[New]\r\nD=4\r\n");
}

TEST_F(IniTest, MissingFileIsCreatedWithLf) {
    ASSERT_TRUE(ini::WriteValue(path, "General", "LogLevel", "10"));
    ASSERT_TRUE(ini::WriteValue(path, "General", "Name", "Ünïcode ✓"));
    EXPECT_EQ(get(), QString("[General]\nLogLevel=10\nName=Ünïcode ✓\n").toUtf8());
    EXPECT_EQ(read("General", "Name"), "Ünïcode ✓");
}

TEST_F(IniTest, CodePageFilesKeepTheBytesOfEveryOtherLine) {
    // A profile file of the original's code page: its Latin-1 path is not UTF-8.
    const QByteArray start = "[Directories]\r\nProjects=C:\\Projekte\\M\xFCller\r\n[General]\r\nA=1\r\n";
    put(start);
    EXPECT_EQ(read("Directories", "Projects"), QString::fromUtf8("C:\\Projekte\\Müller"));
    ASSERT_TRUE(ini::WriteValue(path, "General", "A", "2"));
    QByteArray expected = start;
    expected.replace("A=1", "A=2");
    EXPECT_EQ(get(), expected);
    // A value the code page holds is written in it, one it cannot hold turns the file into UTF-8
    // with every value kept.
    ASSERT_TRUE(ini::WriteValue(path, "General", "Name", QString::fromUtf8("Zoë €")));
    EXPECT_EQ(get(), expected + "Name=Zo\xEB \x80\r\n");
    EXPECT_EQ(read("General", "Name"), QString::fromUtf8("Zoë €"));
    ASSERT_TRUE(ini::WriteValue(path, "General", "Name", QString::fromUtf8("✓")));
    EXPECT_EQ(
        get(),
        QString::fromUtf8("[Directories]\r\nProjects=C:\\Projekte\\Müller\r\n[General]\r\nA=2\r\nName=✓\r\n").toUtf8());
    EXPECT_EQ(read("Directories", "Projects"), QString::fromUtf8("C:\\Projekte\\Müller"));
}

TEST_F(IniTest, ByteOrderMarksAreKeptAndHideNoSection) {
    for (const QByteArray& marks : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")}) {
        put(marks + "[General]\nA=1\n[Other]\nB=\xC3\xA9\n");
        EXPECT_EQ(read("General", "A"), "1");
        EXPECT_EQ(read("Other", "B"), QString::fromUtf8("é"));
        ASSERT_TRUE(ini::WriteValue(path, "General", "A", "2"));
        EXPECT_EQ(get(), marks + "[General]\nA=2\n[Other]\nB=\xC3\xA9\n");
    }
}

TEST_F(IniTest, LineBreaksInAValueCannotAddKeys) {
    ASSERT_TRUE(ini::WriteValue(path, "General", "Name", "a\r\nInjected=1\nb"));
    EXPECT_EQ(read("General", "Injected"), "<default>");
    EXPECT_EQ(read("General", "Name"), "a Injected=1 b");
}

TEST_F(IniTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(ini::WriteValue(folders.programFile("no/such/folder.ini"), "General", "A", "1"));
}

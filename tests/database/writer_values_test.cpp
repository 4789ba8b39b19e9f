/*
 * Checks that values stored through the dao layer come back with the same kind and content.
 * Cases() lists the values, the test adds one new row per value to a copy of the master file that
 * the case names, then reopens the table and reads its last row, and SameValue() judges the
 * result. Rows pile up in the copies while the loop runs, so a case relies on its own row being
 * the last, not on an empty table. A refused value fails its own case and the rest still run.
 */
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "database/master_build.h"
#include "platform/dao/dao.h"

using namespace strovel;
using namespace strovel::test;

namespace {

using WriterValues = MasterFilesTest;

// One value a writer stores into a column, and what reading the row back must give (the value
// itself when `expected` is left invalid).
struct Stored {
    const char* writer;
    // Must be one of the two files the test copies and opens, since it is the key into the map of
    // open databases.
    const char* file;
    // Given without brackets; the test adds them for the query, where a name with a blank such as
    // Dummy Events needs them.
    const char* table;
    const char* field;
    QVariant value;
    // Needed where the column converts what it is given, as with the text "32768" that must come
    // back as the number 32768. Passing kNull here is the same as leaving it out, because both are
    // invalid variants.
    QVariant expected = {};
};

// A default variant is both invalid and null. Used as a value it also serves as its own
// expectation, so the column must then read back Null.
const QVariant kNull;
// No month is numbered 31, so 12/31/1996 and 31/12/1996 each have a single reading and must both
// give this midnight.
const QDateTime kDate(QDate(1996, 12, 31), QTime(0, 0));

// The longest and the emptiest value of each column as capture, the event editor, the daily-roll record
// dialog and the production window store them.
std::vector<Stored> Cases() {
    // 255 characters is the most a Jet Text column can hold.
    const QString comments255 = QString(255, u'c');
    // A string literal becomes a text variant, so without an expectation it must read back as
    // text. Some numbers sit at type limits: 32768 is one past a signed 16-bit integer, and
    // -2147483647 - 1 is the smallest 32-bit one, written as a subtraction because 2147483648
    // doesn't fit an int. Each case gets a row of its own, so a date and a Null for the same
    // column don't disturb each other.
    return {
        // Capture: texts as latched from the unit and the daily record, copied uncut.
        {"capture", "MastProj.mdb", "Events", "Tag", "0A3F012C"},
        {"capture", "MastProj.mdb", "Events", "Event Number", "32768", 32768},
        {"capture", "MastProj.mdb", "Events", "Event Number", "1", 1},
        {"capture", "MastProj.mdb", "Events", "VT Roll", "    VT12"},
        {"capture", "MastProj.mdb", "Events", "Video TC In", "23:59:59;29"},
        {"capture", "MastProj.mdb", "Events", "Video TC Drop", true},
        {"capture", "MastProj.mdb", "Events", "Video UB In", "0A3F012C"},
        {"capture", "MastProj.mdb", "Events", "Video Duration", "23:59:59:29"},
        {"capture", "MastProj.mdb", "Events", "Video Frames", 2589407},
        {"capture", "MastProj.mdb", "Events", "KeyKode In Prefix", "KJ123456"},
        {"capture", "MastProj.mdb", "Events", "KeyKode In", "0789+15"},
        {"capture", "MastProj.mdb", "Events", "Perf In", "3"},
        {"capture", "MastProj.mdb", "Events", "Perf Out", ""},
        {"capture", "MastProj.mdb", "Events", "Ink Prefix In", "000 "},
        {"capture", "MastProj.mdb", "Events", "Ink Perf In", ""},
        {"capture", "MastProj.mdb", "Events", "Ink out", "9999+15"},
        {"capture", "MastProj.mdb", "Events", "Pulldown In", "AA"},
        {"capture", "MastProj.mdb", "Events", "ABS Frames In", -2147483647 - 1},
        {"capture", "MastProj.mdb", "Events", "ABS Frames Out", 2147483647},
        {"capture", "MastProj.mdb", "Events", "Footage", "00012+05"},
        {"capture", "MastProj.mdb", "Events", "Footage", "Negative"},
        {"capture", "MastProj.mdb", "Events", "Film Rate", "24 frames per second (60i)"},
        {"capture", "MastProj.mdb", "Events", "Film Gauge", "35 mm 4 perf reverse"},
        {"capture", "MastProj.mdb", "Events", "Lab Roll", "NOTFOUND"},
        {"capture", "MastProj.mdb", "Events", "Camera Roll", ""},
        {"capture", "MastProj.mdb", "Events", "Take", "1234ABCDEFGH"}, // daily Take and Camera, uncut
        {"capture", "MastProj.mdb", "Events", "Production Date", "1996-12-31", kDate},
        {"capture", "MastProj.mdb", "Events", "Production Date", "12/31/1996", kDate},
        {"capture", "MastProj.mdb", "Events", "Production Date", "31/12/1996", kDate}, // day first
        // A two-digit year in the short date's order (year first in the test locale).
        {"capture", "MastProj.mdb", "Events", "Production Date", "96-12-31", kDate},
        {"capture", "MastProj.mdb", "Events", "Comments", comments255},
        {"capture", "MastProj.mdb", "Events", "Audio Tracks", "1234"},
        {"capture", "MastProj.mdb", "Events", "Red Offset", "-0.050000"},
        {"capture", "MastProj.mdb", "Events", "Saturation", ""},
        {"capture", "MastProj.mdb", "Dummy Events", "Comments", "Dummy Placeholder"},
        {"capture", "MastProj.mdb", "Dummy Events", "Tag", "0A3F1170"},
        // The event editor: numbers of its boxes, perf texts, dates or Null, and texts up to its limits.
        {"editor", "MastProj.mdb", "Events", "Event Number", int16_t(32767), 32767},
        {"editor", "MastProj.mdb", "Events", "Load", 3.5},
        {"editor", "MastProj.mdb", "Events", "Load", 0.0},
        {"editor", "MastProj.mdb", "Events", "Scene", "SCENE12345"},
        {"editor", "MastProj.mdb", "Events", "Take", ""},
        {"editor", "MastProj.mdb", "Events", "Slate", "SLATE12345"},
        {"editor", "MastProj.mdb", "Events", "Scene Description", QString(50, u'd')},
        {"editor", "MastProj.mdb", "Events", "Sound Roll", "SOUND12345"},
        {"editor", "MastProj.mdb", "Events", "Daily Roll", "DAILY12345"},
        {"editor", "MastProj.mdb", "Events", "Lab Roll", "LABRL12345"},
        {"editor", "MastProj.mdb", "Events", "Camera Roll", "CAMRL12345"},
        {"editor", "MastProj.mdb", "Events", "Comments", QString(80, u'e')},
        {"editor", "MastProj.mdb", "Events", "Comments", ""},
        {"editor", "MastProj.mdb", "Events", "Blue Power", "0.0000"},
        // A new event's code labels that nothing filled keep their initial texts.
        {"editor", "MastProj.mdb", "Events", "KeyKode Out Prefix", "00000000"},
        {"editor", "MastProj.mdb", "Events", "Ink Prefix In", "00000000"},
        {"editor", "MastProj.mdb", "Events", "Ink Prefix Out", "00000000"},
        {"editor", "MastProj.mdb", "Events", "Ink out", "0000+00"},
        {"editor", "MastProj.mdb", "Events", "audio tc In", "00:00:00:00"},
        {"editor", "MastProj.mdb", "Events", "Film Rate", ""},
        {"editor", "MastProj.mdb", "Events", "Perf In", kNull},
        {"editor", "MastProj.mdb", "Events", "Ink Perf Out", "1"},
        {"editor", "MastProj.mdb", "Events", "audio tc out", kNull},
        {"editor", "MastProj.mdb", "Events", "ABS Frames Out", kNull},
        {"editor", "MastProj.mdb", "Events", "Footage", kNull},
        {"editor", "MastProj.mdb", "Events", "Pulldown Out", kNull},
        {"editor", "MastProj.mdb", "Events", "Print Date", kDate},
        {"editor", "MastProj.mdb", "Events", "Print Date", kNull},
        {"editor", "MastProj.mdb", "Events", "Loaded", kDate},
        {"editor", "MastProj.mdb", "Events", "Loaded", kNull},
        {"editor", "MastProj.mdb", "Events", "Production Date", kNull},
        {"editor", "MastProj.mdb", "Events", "Audio Tracks", ""},
        // The daily-roll record dialog: the number of its 10-character box, the list index, texts.
        {"daily record", "MastDly.mdb", "Daily", "Event Number", 9999999999.0},
        {"daily record", "MastDly.mdb", "Daily", "Event Number", 12.5},
        {"daily record", "MastDly.mdb", "Daily", "Event Number", 0.0},
        {"daily record", "MastDly.mdb", "Daily", "Action", -1},
        {"daily record", "MastDly.mdb", "Daily", "Action", 2},
        {"daily record", "MastDly.mdb", "Daily", "Lab Roll", "LABROLL1"},
        {"daily record", "MastDly.mdb", "Daily", "Camera Roll", ""},
        {"daily record", "MastDly.mdb", "Daily", "Sound Roll", "SOUNDROL10"},
        {"daily record", "MastDly.mdb", "Daily", "Scene", "SCENE123"},
        {"daily record", "MastDly.mdb", "Daily", "Take", "9999"},
        {"daily record", "MastDly.mdb", "Daily", "Camera", "CAMERA12"},
        {"daily record", "MastDly.mdb", "Daily", "Production Date", kDate},
        {"daily record", "MastDly.mdb", "Daily", "Production Date", kNull},
        {"daily record", "MastDly.mdb", "Daily", "Scene Description", " " + QString(48, u's') + " "},
        {"daily record", "MastDly.mdb", "Daily", "Comment", QString(80, u'c')},
        {"daily record", "MastDly.mdb", "Daily", "Capture In Ink", "0120+05"},
        {"daily record", "MastDly.mdb", "Daily", "Capture Out Ink", ""},
        {"daily record", "MastDly.mdb", "Daily", "Audio Tracks", "134"},
        {"daily record", "MastDly.mdb", "Daily", "Done", true},
        // The production window keeps its take in the project's single [Daily] row.
        {"production window", "MastProj.mdb", "Daily", "Production Date", kDate},
        {"production window", "MastProj.mdb", "Daily", "Production Date", kNull},
    };
}

// Equal values of the same kind: a number stays a number, a text a text, Null stays Null.
bool SameValue(const QVariant& read, const QVariant& expected) {
    // Null matches only Null. An empty text isn't Null here, so a column that turned "" into Null
    // would fail its case.
    if (expected.isNull() || read.isNull()) return expected.isNull() && read.isNull();
    // The expected type picks the rule, so the type of the variant in a case matters as much as
    // its content.
    switch (expected.typeId()) {
    // toString() would turn a number into an equal text, so the type is tested too: the number 3
    // read back for "3" fails.
    case QMetaType::QString:
        return read.typeId() == QMetaType::QString && read.toString() == expected.toString();
    case QMetaType::QDateTime:
        return read.typeId() == QMetaType::QDateTime && read.toDateTime() == expected.toDateTime();
    // Without the type test a 1 would pass for true, since toBool() accepts nonzero numbers.
    case QMetaType::Bool:
        return read.typeId() == QMetaType::Bool && read.toBool() == expected.toBool();
    default:
        return read.typeId() != QMetaType::QString && read.toDouble() == expected.toDouble();
    }
}

TEST_F(WriterValues, EveryWritersLongestAndEmptiestValueReadsBackUnchanged) {
    // Declared before the workspace and the databases, so it is destroyed after them and the
    // directory goes only when they are gone.
    QTemporaryDir copies;
    for (const char* name : {"MastProj.mdb", "MastDly.mdb"})
        ASSERT_TRUE(QFile::copy(path(name), copies.filePath(name)));
    dao::Workspace ws("TEST");
    std::map<QString, dao::Database> open;
    for (const char* name : {"MastProj.mdb", "MastDly.mdb"})
        open[name] = ws.OpenDatabase(copies.filePath(name));
    for (const Stored& c : Cases()) {
        SCOPED_TRACE(QString("%1: [%2].[%3] = %4").arg(c.writer, c.table, c.field, c.value.toString()).toStdString());
        // operator[] would add an empty Database for an unknown name, so a file new to Cases()
        // must also be added to both name lists above.
        dao::Database& db = open[c.file];
        try {
            dao::Recordset rows = db.OpenRecordset(QString("[%1]").arg(c.table), dao::dbOpenDynaset);
            // The new row stays in the edit buffer until Update() writes it; closing the recordset
            // before that would lose it. Only the field under test is set.
            rows.AddNew();
            rows.SetField(c.field, c.value);
            rows.Update();
            rows.Close();
            // A fresh read of the file: the row just added is the table's last.
            dao::Recordset again = db.OpenRecordset(QString("[%1]").arg(c.table), dao::dbOpenDynaset);
            again.MoveLast();
            const QVariant read = again[c.field];
            const QVariant expected = c.expected.isValid() ? c.expected : c.value;
            EXPECT_TRUE(SameValue(read, expected))
                << "read back " << read.typeName() << " " << read.toString().toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused: " << e.what();
        }
    }
    for (auto& [name, db] : open)
        db.Close();
}

} // namespace

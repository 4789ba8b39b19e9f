/*
 * Builds a small database for each lookup test and checks what the lookup functions return for
 * found, missing, Null and oversized values. The fixture creates the file, opens it and offers a
 * combo box, so a test can load rows and compare the resulting list in one step. Failures are
 * expected as plain return values or as a scripted dialog answer, not as exceptions. The last test
 * needs no database: it drives the list, text box and label helpers on bare controls and counts
 * the events they raise.
 */
#include <gtest/gtest.h>

#include "foundation/dblookup.h"
#include "platform/controls/controls.h"
#include "platform/dao_fixture.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

using namespace strovel;

namespace {

// The rows of "Telecine Types" are stored as codes 2, 1, 3, 4 while "Order" sorts them 1, 3, 2, 4,
// so stored order, key order and sort order can be told apart. Code 3 carries the Nulls and the
// set "Ignore" flag. Changing a value here changes expectations in several tests.
constexpr const char* kSchema = R"sql(
CREATE TABLE "Telecine Types" ("Code" SHORT NOT NULL, "Description" TEXT(30) COLLATE NOCASE,
    "Video Adjust" SHORT, "Bi-Phase" LONG, "Fixed" BIT, "Ignore" BIT DEFAULT 0, "Order" SHORT,
    PRIMARY KEY ("Code"));
CREATE UNIQUE INDEX "Telecine Types|Description" ON "Telecine Types" ("Description");
INSERT INTO "Telecine Types" VALUES (2, 'Line Array', -2, 70000, 1, 0, 3);
INSERT INTO "Telecine Types" VALUES (1, 'Operator''s Choice', 300, 8, 0, 0, 1);
INSERT INTO "Telecine Types" VALUES (3, 'Flying Spot', NULL, 4, NULL, 1, 2);
INSERT INTO "Telecine Types" VALUES (4, 'Line Array 2', 7, 4, 0, 0, 4);
CREATE TABLE "Descriptions" ("Description" TEXT(10) COLLATE NOCASE);
INSERT INTO "Descriptions" VALUES ('B');
INSERT INTO "Descriptions" VALUES ('A');
INSERT INTO "Descriptions" VALUES ('B');
CREATE TABLE "Holes" ("Name" TEXT(10) COLLATE NOCASE, "Sort" SHORT);
INSERT INTO "Holes" VALUES ('first', 1);
INSERT INTO "Holes" VALUES (NULL, 2);
INSERT INTO "Holes" VALUES ('third', 3);
CREATE TABLE "General" ("Database Version" TEXT(20) COLLATE NOCASE, "Resolution" SHORT);
INSERT INTO "General" VALUES ('0003.0002.0004', 2);
CREATE TABLE "Empty" ("Value" SHORT);
)sql";

class LookupTest : public test::DaoTest {
protected:
    // The file has to exist before it is opened, so the schema is written first. The path helper
    // and the workspace belong to the base class and are ready by then.
    LookupTest() {
        test::MakeDatabase(Path("TsanSys.mdb"), kSchema);
        db = ws.OpenDatabase(Path("TsanSys.mdb"));
    }
    // Reads the list from index 0 upward, so a comparison checks the order of the items as well as
    // their text.
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < cmbType.ListCount(); ++i)
            items << cmbType.List(i);
        return items;
    }
    dao::Database db;
    // Declared before the combo box, which takes the form in its constructor; members are
    // initialised in this order.
    controls::Form form{"frmTest"};
    controls::ComboBox cmbType{form, "cmbType"};
};

} // namespace

TEST_F(LookupTest, LoadComboAddsDistinctValuesInSortOrderWithBoundConditions) {
    LoadCombo(db, cmbType, "Descriptions", "Description", "Description");
    EXPECT_EQ(Items(), QStringList({"A", "B"}));

    // Appends without clearing; the condition's values are parameters, so an apostrophe is just a character.
    LoadCombo(db, cmbType, "Telecine Types", "Description", "Order", "[Ignore] = False AND [Description] <> ?",
              {"Operator's Choice"});
    // "Flying Spot" drops out through its Ignore flag and "Operator's Choice" through the
    // parameter. The remaining rows, with orders 3 and 4, follow the two items already there.
    EXPECT_EQ(Items(), QStringList({"A", "B", "Line Array", "Line Array 2"}));

    cmbType.Clear();
    // A numeric column is added as text: code 1 becomes the item "1".
    LoadCombo(db, cmbType, "Telecine Types", "Code", "Order", "[Description] = ?", {"Operator's Choice"});
    EXPECT_EQ(Items(), QStringList({"1"}));
}

TEST_F(LookupTest, LoadComboReportsAnErrorAndKeepsTheItemsAddedBefore) {
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    LoadCombo(db, cmbType, "Holes", "Name", "Sort");
    // Sorted by "Sort", the Null name comes second and ends the load, so "third" is not reached.
    EXPECT_EQ(Items(), QStringList({"first"}));
    // An assertion, because the next check indexes the first prompt.
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith("Unexpected error loading combo cmbType\n\n"))
        << prompts.asked()[0].text.toStdString();

    prompts.answerMsgDialog("OK");
    LoadCombo(db, cmbType, "No Such Table", "Name", "Sort");
    EXPECT_EQ(prompts.asked().size(), 2u);
}

TEST_F(LookupTest, IndexLookupsGiveTheFieldOrTheFailureValue) {
    // The arguments are table, index, field to return and key. The numeric code comes back as
    // text.
    EXPECT_EQ(LookupString(db, "Telecine Types", "Description", "Code", "Operator's Choice"), "1");
    EXPECT_EQ(LookupString(db, "Telecine Types", "Description", "Description", "line array"), "Line Array")
        << "text keys match without regard to case";
    EXPECT_EQ(LookupString(db, "Telecine Types", "Description", "Code", "Missing"), "");
    EXPECT_EQ(LookupString(db, "Telecine Types", "PrimaryKey", "Description", "3"), "Flying Spot")
        << "a text key is converted to a numeric index field";

    EXPECT_EQ(LookupInteger(db, "Telecine Types", "PrimaryKey", "Video Adjust", "1"), 300);
    EXPECT_EQ(LookupInteger(db, "Telecine Types", "PrimaryKey", "Video Adjust", "3"), 0) << "Null";
    // 70000 does not fit 16 bits. The result is the failure value 0, not the wrapped 4464.
    EXPECT_EQ(LookupInteger(db, "Telecine Types", "PrimaryKey", "Bi-Phase", "2"), 0) << "overflow";
    EXPECT_EQ(LookupLong(db, "Telecine Types", "PrimaryKey", "Bi-Phase", "2"), 70000);
    // A missing index, table or field gives the same value as a Null, so a caller cannot tell
    // these cases from a stored 0 or empty text.
    EXPECT_EQ(LookupInteger(db, "Telecine Types", "No Index", "Code", "1"), 0);
    EXPECT_EQ(LookupInteger(db, "No Table", "PrimaryKey", "Code", "1"), 0);
    EXPECT_EQ(LookupString(db, "Telecine Types", "PrimaryKey", "No Field", "1"), "");

    EXPECT_TRUE(LookupBoolean(db, "Telecine Types", "Description", "Fixed", "Line Array"));
    EXPECT_FALSE(LookupBoolean(db, "Telecine Types", "Description", "Fixed", "Operator's Choice"));
    EXPECT_FALSE(LookupBoolean(db, "Telecine Types", "Description", "Fixed", "Flying Spot")) << "Null";

    // A stored -2 wraps to 254 only with the flag set; otherwise it does not fit a byte.
    EXPECT_EQ(LookupByte(db, "Telecine Types", "PrimaryKey", "Video Adjust", "2", true), 254);
    EXPECT_EQ(LookupByte(db, "Telecine Types", "PrimaryKey", "Video Adjust", "2", false), 0);
    EXPECT_EQ(LookupByte(db, "Telecine Types", "PrimaryKey", "Video Adjust", "2"), 0);
    // The flag changes nothing for a value that already fits a byte.
    EXPECT_EQ(LookupByte(db, "Telecine Types", "PrimaryKey", "Video Adjust", "4", true), 7);
    EXPECT_EQ(LookupByte(db, "Telecine Types", "PrimaryKey", "Video Adjust", "1"), 0) << "300 is no byte";
}

TEST_F(LookupTest, FindStringAndFirstRecordReads) {
    // Here the field to search comes before the field to return, and no index is named.
    EXPECT_EQ(FindString(db, "Telecine Types", "Code", "Description", 1), "Operator's Choice");
    EXPECT_EQ(FindString(db, "Telecine Types", "Code", "Description", 9), "");
    EXPECT_EQ(FindString(db, "Telecine Types", "Code", "Video Adjust", 3), "") << "Null";

    EXPECT_EQ(FirstRecordString(db, "General", "Database Version"), "0003.0002.0004");
    EXPECT_EQ(FirstRecordInteger(db, "General", "Resolution"), 2);
    EXPECT_EQ(FirstRecordString(db, "Telecine Types", "Description"), "Line Array") << "stored order, no index";
    // The failure value is -1 here, whereas the index lookups use 0.
    EXPECT_EQ(FirstRecordInteger(db, "Empty", "Value"), -1);
    EXPECT_EQ(FirstRecordString(db, "Empty", "Value"), "");
    EXPECT_EQ(FirstRecordInteger(db, "General", "Database Version"), -1) << "not a number";
}

TEST(ListHelpers, SelectFindSelectAllAndLabel) {
    controls::Form form("frmTest");
    controls::ComboBox combo(form, "cmbList");
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    for (const char* text : {"A", "B", "C"})
        combo.AddItem(text);

    SelectListIndex(combo, 1);
    EXPECT_EQ(combo.ListIndex(), 1);
    SelectListIndex(combo, 3);
    EXPECT_EQ(combo.ListIndex(), 1) << "out of range leaves the selection";
    SelectListIndex(combo, -1);
    EXPECT_EQ(combo.ListIndex(), -1);
    // Three calls raise a single Click in total, so neither a refused index nor a cleared
    // selection may add one of its own.
    EXPECT_EQ(clicks, 1);

    combo.RemoveItem(2);
    EXPECT_EQ(FindListIndex(combo, "B"), 1);
    EXPECT_EQ(FindListIndex(combo, "b"), -1) << "case counts";
    // With 1 as the third argument case is ignored; with 2 the lower-case "b" is again not found.
    EXPECT_EQ(FindListIndex(combo, "b", 1), 1);
    EXPECT_EQ(FindListIndex(combo, "b", 2), -1);

    controls::TextBox box(form, "txtName");
    box.SetText("Roll 12");
    SelectAllText(box);
    EXPECT_EQ(box.SelLength(), 0) << "no maximum length: caret only";
    box.SetMaxLength(20);
    SelectAllText(box);
    EXPECT_EQ(box.SelStart(), 0);
    // The maximum of 20 exceeds the seven characters of the text, and the selection ends with the
    // text.
    EXPECT_EQ(box.SelText(), "Roll 12");

    controls::Label label(form, "lblTime");
    int changes = 0;
    label.Change = [&] { ++changes; };
    SetLabelCaption(label, "01:00");
    SetLabelCaption(label, "01:00");
    EXPECT_EQ(label.Caption(), "01:00");
    // Setting the same caption a second time raises no Change.
    EXPECT_EQ(changes, 1);
}

/*
 * Compares the built master files with the layouts listed by schema::MasterFiles(), first through
 * SQLite itself and then through the dao layer. On the SQLite side both the file and the
 * expectation are written as the same short texts, for example "Text(15)" for a type, and those
 * texts are compared, so the helpers that produce the two sides have to agree in form. Other tests
 * look at the journal mode, at names in another letter case and at the column order of tables that
 * are copied into each other. The files are shared by the suite, so a test must not change them.
 */
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "database/master_build.h"
#include "database/master_schema.h"
#include "platform/dao/dao.h"

using namespace strovel;
using namespace strovel::test;

namespace {

using MasterFiles = MasterFilesTest;

// What ColumnsOf() finds for one column. The collation is kept beside the type because text
// columns are also required to compare without regard to case.
struct ActualColumn {
    QString type; // the original engine's type, as the expectations write it
    QString collation;
};

// Reads a column's declared type back in the original engine's terms.
QString JetType(const QString& declared, bool autoIncrement) {
    // Matches sized texts only: "TEXT(15)" becomes "Text(15)" and "TEXTNZ(8)" becomes "TextNZ(8)".
    // Other declarations fall through to the name table below.
    static const QRegularExpression sized(R"(^(TEXT|TEXTNZ)\((\d+)\)$)");
    const QRegularExpressionMatch match = sized.match(declared.toUpper());
    if (match.hasMatch()) return (match.captured(1) == "TEXT" ? "Text(" : "TextNZ(") + match.captured(2) + ")";
    static const QMap<QString, QString> names = {{"LONGTEXT", "Memo"},     {"BIT", "Boolean"},   {"BYTE", "Byte"},
                                                 {"SHORT", "Integer"},     {"LONG", "Long"},     {"COUNTER", "Counter"},
                                                 {"SINGLE", "Single"},     {"DOUBLE", "Double"}, {"DATETIME", "Date"},
                                                 {"CURRENCY", "Currency"}, {"BLOB", "Binary"}};
    // INTEGER is accepted only for an auto-increment column. A plain INTEGER column ends up as
    // "unknown INTEGER", as does any declaration missing from the table, and TypeMatches() then
    // rejects it.
    if (declared.toUpper() == "INTEGER" && autoIncrement) return "Counter";
    return names.value(declared.toUpper(), "unknown " + declared);
}

// An expectation can be loose or exact. An empty one accepts any type JetType() recognises, "Text"
// accepts any size but not a TextNZ column, and everything else, such as "Text(15)", must be equal
// to the letter.
bool TypeMatches(const QString& expected, const QString& actual) {
    if (expected.isEmpty()) return !actual.startsWith("unknown");
    if (expected == "Text") return actual.startsWith("Text(");
    return expected == actual;
}

QMap<QString, ActualColumn> ColumnsOf(const SqliteFile& db, const QString& table) {
    QMap<QString, ActualColumn> columns;
    for (const QString& row : db.rows(QString("SELECT name FROM pragma_table_info('%1')").arg(table))) {
        const char* declared = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(), row.toUtf8().constData(),
                                      &declared, &collation, &notNull, &primaryKey, &autoIncrement);
        // Both texts are copied at once, since SQLite guarantees its pointers only until the next
        // call.
        columns.insert(row, {JetType(QString::fromUtf8(declared), autoIncrement != 0), QString::fromUtf8(collation)});
    }
    return columns;
}

// The indexes as the original engine names them: the primary key is "PrimaryKey", every other
// index is stored as "<table>|<name>".
QStringList IndexesOf(const SqliteFile& db, const QString& table) {
    QStringList indexes;
    // Quotes are doubled because the name goes into an SQL literal.
    const QString quoted = QString(table).replace("'", "''");
    for (const QString& row :
         db.rows(QString("SELECT name, \"unique\", origin FROM pragma_index_list('%1')").arg(quoted))) {
        const QStringList parts = row.split('\t');
        const QStringList columns = db.rows(QString("SELECT name FROM pragma_index_info('%1') ORDER BY seqno")
                                                .arg(QString(parts[0]).replace("'", "''")));
        // SQLite makes up its own name for the index behind a primary key, so the origin "pk"
        // decides and the name is replaced by "PrimaryKey". For other indexes the part after the
        // first bar is the name.
        const bool primary = parts[2] == "pk";
        const QString name = primary ? "PrimaryKey" : parts[0].section('|', 1);
        indexes << QString("%1(%2)%3%4")
                       .arg(name, columns.join(','), parts[1] == "1" ? " unique" : "", primary ? " primary" : "");
    }
    // A counter that is the whole primary key is the table's row id and has no separate index.
    const QStringList rowIdKey = db.rows(
        QString("SELECT name FROM pragma_table_info('%1') WHERE pk > 0 AND upper(type) = 'INTEGER'").arg(quoted));
    if (rowIdKey.size() == 1) indexes << QString("PrimaryKey(%1) unique primary").arg(rowIdKey.first());
    indexes.sort();
    return indexes;
}

// Writes the layout's indexes in exactly the form that IndexesOf() uses, including the blanks
// before "unique" and "primary" and the sorting. A change to one format has to be made in the
// other as well.
QStringList ExpectedIndexes(const schema::Table& table) {
    QStringList indexes;
    for (const schema::Index& index : table.indexes)
        indexes << QString("%1(%2)%3%4")
                       .arg(index.name, index.columns, index.unique ? " unique" : "", index.primary ? " primary" : "");
    indexes.sort();
    return indexes;
}

TEST_F(MasterFiles, EveryTableHasTheColumnsTypesAndIndexesOfItsLayout) {
    for (const schema::File& file : schema::MasterFiles()) {
        SCOPED_TRACE(file.fileName);
        SqliteFile db(path(file.fileName));
        QStringList expectedTables;
        for (const schema::Table& table : file.tables) {
            SCOPED_TRACE(table.name);
            expectedTables << table.name;
            const QMap<QString, ActualColumn> actual = ColumnsOf(db, table.name);
            QStringList expectedNames;
            for (const schema::Column& column : table.columns) {
                expectedNames << QString::fromStdString(column.name);
                const QString name = QString::fromStdString(column.name);
                if (!actual.contains(name)) {
                    ADD_FAILURE() << "missing column " << column.name;
                    // A missing column has nothing more to compare, so the loop goes on and
                    // reports the remaining columns too.
                    continue;
                }
                const ActualColumn& found = actual[name];
                EXPECT_TRUE(TypeMatches(column.type, found.type))
                    << column.name << ": expected " << column.type << ", found " << found.type.toStdString();
                // The prefix covers TextNZ as well as Text.
                if (found.type.startsWith("Text") || found.type == "Memo") {
                    EXPECT_EQ(found.collation, "NOCASE") << column.name;
                }
            }
            // The reverse direction: the loop above finds missing columns, this one finds columns
            // that the layout does not list.
            for (const QString& name : actual.keys())
                EXPECT_TRUE(expectedNames.contains(name)) << "unexpected column " << name.toStdString();
            EXPECT_EQ(IndexesOf(db, table.name).join("; ").toStdString(),
                      ExpectedIndexes(table).join("; ").toStdString());
        }
        QStringList actualTables =
            db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        actualTables.sort();
        expectedTables.sort();
        EXPECT_EQ(actualTables.join("; ").toStdString(), expectedTables.join("; ").toStdString());
    }
}

TEST_F(MasterFiles, UseTheRollbackJournalAndNamesWithoutRegardToCase) {
    for (const schema::File& file : schema::MasterFiles()) {
        SCOPED_TRACE(file.fileName);
        SqliteFile db(path(file.fileName));
        // Write-ahead logging is recorded in the file itself, so a fresh connection would report
        // it.
        EXPECT_NE(db.scalar("PRAGMA journal_mode").toLower(), "wal");
        // The table and column are spelled here in a different letter case on purpose. The count
        // also shows that each file has a single General row whose version starts with 0.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM GENERAL WHERE \"database version\" LIKE '0%'"), "1");
    }
}

// Windows are copied between the templates, the staging table, the user database and project
// files column by column, so every copy of the table keeps one column order.
TEST_F(MasterFiles, CharacterWindowsKeepOneColumnOrderEverywhere) {
    // Yields the column names of one table as a single comma-separated text, so two tables agree
    // only if both names and order agree.
    const QString columns = "SELECT group_concat(name, ',') FROM pragma_table_info('%1')";
    SqliteFile system(path("TsanSys.mdb")), user(path("TsanUsrM.mdb")), project(path("MastProj.mdb"));
    const QString order = system.scalar(columns.arg("Character Windows"));
    EXPECT_EQ(system.scalar(columns.arg("Character Windows Temp")), order);
    EXPECT_EQ(user.scalar(columns.arg("Character Windows")), order);
    EXPECT_EQ(project.scalar(columns.arg("Character Windows")), order);
    // The remaining pairs are held to the same rule. A column added to one table of a pair has to
    // be added at the same place in the other.
    EXPECT_EQ(system.scalar(columns.arg("Head Offsets Temp")), user.scalar(columns.arg("Head Offsets")));
    EXPECT_EQ(system.scalar(columns.arg("Telecine Parameters Temp")), user.scalar(columns.arg("Telecine Parameters")));
    EXPECT_EQ(project.scalar(columns.arg("Configuration")), user.scalar(columns.arg("Configurations")));
    EXPECT_EQ(project.scalar(columns.arg("Dummy Events")), project.scalar(columns.arg("Events")));
}

} // namespace

namespace {

// The database layer reads every table back with the types the layout gives and walks its rows.
TEST_F(MasterFiles, EveryTableOpensThroughTheDatabaseLayer) {
    // A counter reads back as a Long and is told apart by its attribute further down. Types that
    // are not listed here, such as Single or an empty expectation, get no type check in this test.
    const QMap<QString, int> daoTypes = {
        {"Boolean", dao::dbBoolean}, {"Byte", dao::dbByte}, {"Integer", dao::dbInteger}, {"Long", dao::dbLong},
        {"Counter", dao::dbLong},    {"Memo", dao::dbMemo}, {"Date", dao::dbDate},       {"Double", dao::dbDouble}};
    dao::Workspace ws("TEST");
    for (const schema::File& file : schema::MasterFiles()) {
        SCOPED_TRACE(file.fileName);
        dao::Database db = ws.OpenDatabase(path(file.fileName), false, true);
        for (const schema::Table& table : file.tables) {
            SCOPED_TRACE(table.name);
            const dao::TableDef definition = db.TableDefs(table.name);
            // Equal counts, together with the lookup of each expected name below, rule out
            // additional columns. The assertion ends the test at once, so later tables and files
            // are not looked at.
            ASSERT_EQ(definition.Fields.size(), table.columns.size());
            for (const schema::Column& column : table.columns) {
                const dao::Field& field = definition.field(QString::fromStdString(column.name));
                const QString type = column.type;
                if (type.startsWith("Text")) {
                    EXPECT_EQ(field.Type, dao::dbText) << column.name;
                    // The two text types differ only in this flag: a TextNZ column must refuse the
                    // empty string.
                    EXPECT_EQ(field.AllowZeroLength, !type.startsWith("TextNZ")) << column.name;
                    // The defined size that writers cut their texts to ("Text" alone leaves it open).
                    const qsizetype open = type.indexOf('(');
                    if (open > 0) {
                        // For "Text(15)" the bracket is at position 4, the text after it is "15)",
                        // and dropping the last character leaves 15.
                        EXPECT_EQ(field.Size, type.mid(open + 1).chopped(1).toInt()) << column.name;
                    }
                } else if (daoTypes.contains(type)) {
                    EXPECT_EQ(field.Type, daoTypes[type]) << column.name;
                }
                if (type == "Counter") {
                    // The attributes are a set of flags, so the one of interest is masked out
                    // before the comparison.
                    EXPECT_EQ(field.Attributes & dao::dbAutoIncrField, dao::dbAutoIncrField) << column.name;
                }
            }
            for (const schema::Index& index : table.indexes)
                EXPECT_TRUE(definition.HasIndex(index.name)) << index.name;
            dao::Recordset rows = db.OpenRecordset(table.name, dao::dbOpenTable, dao::dbReadOnly);
            long count = 0;
            // Walks the table row by row, so that every stored value is read at least once, and
            // counts the rows independently of RecordCount().
            for (; !rows.Eof(); rows.MoveNext()) {
                EXPECT_EQ(rows.GetRow().size(), static_cast<qsizetype>(table.columns.size()));
                ++count;
            }
            EXPECT_EQ(count, rows.RecordCount());
        }
        db.Close();
    }
}

} // namespace

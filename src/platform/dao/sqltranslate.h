#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace strovel::dao {

// Where the tables of a statement live: the schema of the database the statement runs on, and a way to
// reach another file named by an IN clause (it attaches the file and gives its schema name).
struct TranslateContext {
    QString schema;
    std::function<QString(const QString& path)> attachExternal;
};

// The parts of a plain SELECT over one table, used to open an updatable recordset on it.
struct SelectShape {
    bool singleTable = false; // one table, no DISTINCT, grouping, union, join or aggregate
    QString selectList;       // between SELECT and FROM, translated
    QString fromItem;         // the qualified table with its alias, if any
    QString qualifier;        // what rowid is qualified with (the alias or the qualified table)
    QString schema;
    QString table;        // the table's name as written
    QString rest;         // WHERE, ORDER BY, LIMIT ..., translated
    bool ordered = false; // rest has an ORDER BY
};

struct TranslatedSql {
    enum Kind { Select, Insert, Update, Delete, Other };
    Kind kind = Other;
    QString sql;
    QVariantList params;
    // SELECT ... INTO target: sql holds the SELECT without its INTO clause.
    bool selectInto = false;
    QString intoSchema;
    QString intoTable;
    SelectShape shape;
    // The table an INSERT, UPDATE or DELETE writes into.
    QString targetSchema;
    QString targetTable;
};

// Turns the original engine's SQL into SQLite SQL: [names] and "texts", #dates#, True/False, &, DELETE *,
// TOP n, DISTINCTROW, IN 'file' / IN ? (the file is attached and the parameter taken out), table names
// qualified with the schema they live in, and the index names of CREATE/DROP INDEX in the stored form.
TranslatedSql TranslateSql(const QString& sql, const QVariantList& params, const TranslateContext& context);

// Double-quotes a name for SQLite.
QString QuoteName(const QString& name);

} // namespace strovel::dao

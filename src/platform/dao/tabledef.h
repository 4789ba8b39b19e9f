#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/dao/values.h"

namespace strovel::dao {

// A field of a table definition. Type is a FieldType code; Size counts characters of a Text field;
// Attributes holds dbAutoIncrField for an AutoNumber.
struct Field {
    QString Name;
    int Type = dbText;
    int Size = 0;
    bool AllowZeroLength = true;
    bool Required = false;
    int Attributes = 0;
    QString DefaultValue; // an SQL literal: 0, 'text', True
    int OrdinalPosition = 0;
};

// An index of a table definition; the table's primary key is the index named "PrimaryKey".
struct Index {
    QString Name;
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;
};

struct TableDef {
    QString Name;
    std::vector<Field> Fields;
    std::vector<Index> Indexes;

    // Look-ups by name without regard to case; error 3265 when absent.
    const Field& field(const QString& name) const;
    const Index& index(const QString& name) const;
    bool HasField(const QString& name) const;
    bool HasIndex(const QString& name) const;
};

// Builders in the original's style: CreateField("Name", dbText, 20), CreateIndex("Name", {"Name"}).
Field CreateField(const QString& name, int type, int size = 0);
Index CreateIndex(const QString& name, const QStringList& fields, bool primary = false, bool unique = false);

} // namespace strovel::dao

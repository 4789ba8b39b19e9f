/*
 * Turns the JSON text of a report definition into a ReportDefinition and refuses text that breaks
 * the format. ReadReportDefinition loads the bytes and hands them to ParseReportDefinition, which
 * walks the root object key by key and builds each column with Column. Text and Texts check the
 * JSON type of each text or list they fetch, and every broken rule ends in Malformed, which
 * throws, so a caller gets a complete definition or an exception. Optional keys that are absent
 * leave the defaults or empty values that the layout code understands.
 */
#include "platform/report/report_definition.h"

#include "platform/error.h"
#include "platform/report/report_errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace strovel::report {

namespace {

const QString kSource = QStringLiteral("Report");

// The checks below call this without a return after it, so it must throw: the code that follows
// uses the value as already verified.
[[noreturn]] void Malformed(const QString& reason) {
    throw StrovelError(kReportDefinitionMalformed, QStringLiteral("Malformed report definition: ") + reason, kSource);
}

// An absent optional key gives an empty text, but an explicit JSON null is not undefined and is
// refused. A required key may still hold "", so a caller that needs content has to test for it, as
// Column does.
QString Text(const QJsonObject& object, const QString& key, bool required) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() && !required) return QString();
    if (!value.isString()) Malformed(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

// An absent key gives an empty list; one entry that is not a text rejects the whole list.
QStringList Texts(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return {};
    if (!value.isArray()) Malformed(QStringLiteral("\"%1\" must be a list of texts").arg(key));
    QStringList out;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) Malformed(QStringLiteral("\"%1\" must be a list of texts").arg(key));
        out << item.toString();
    }
    return out;
}

ReportColumn Column(const QJsonValue& value, int number) {
    const QString where = QStringLiteral("column %1").arg(number);
    if (!value.isObject()) Malformed(where + QStringLiteral(" must be an object"));
    const QJsonObject object = value.toObject();
    ReportColumn column;
    column.field = Text(object, QStringLiteral("field"), true);
    if (column.field.isEmpty()) Malformed(where + QStringLiteral(" names no field"));
    column.heading = Text(object, QStringLiteral("heading"), false);
    // Without a width the default of ReportColumn stays. Zero and negative numbers are refused
    // because ColumnRects divides by the sum of the widths.
    const QJsonValue width = object.value(QStringLiteral("width"));
    if (!width.isUndefined()) {
        if (!width.isDouble() || width.toDouble() <= 0) Malformed(where + QStringLiteral(": width must be above 0"));
        column.width = width.toDouble();
    }
    const QString align = Text(object, QStringLiteral("align"), false).toLower();
    if (align.isEmpty() || align == QLatin1String("left"))
        column.align = 0;
    else if (align == QLatin1String("right"))
        column.align = 1;
    else if (align == QLatin1String("center") || align == QLatin1String("centre"))
        column.align = 2;
    else
        Malformed(where + QStringLiteral(": align must be left, right or center"));
    return column;
}

} // namespace

ReportDefinition ParseReportDefinition(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        Malformed(QStringLiteral("%1 at character %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) Malformed(QStringLiteral("the file holds no object"));
    const QJsonObject root = document.object();

    ReportDefinition def;
    def.title = Text(root, QStringLiteral("title"), false);
    const QString orientation = Text(root, QStringLiteral("orientation"), false).toLower();
    // The text was lowercased above, so "Landscape" passes too; an absent or empty orientation
    // means portrait.
    if (!orientation.isEmpty() && orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        Malformed(QStringLiteral("orientation must be portrait or landscape"));
    def.landscape = orientation == QLatin1String("landscape");
    def.dataFiles = Texts(root, QStringLiteral("dataFiles"));
    if (def.dataFiles.isEmpty()) Malformed(QStringLiteral("\"dataFiles\" names no file"));
    // Trimmed before the test, so a statement that starts with blanks or a line break still
    // matches the prefix.
    def.sql = Text(root, QStringLiteral("sql"), true).trimmed();
    if (!def.sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        Malformed(QStringLiteral("\"sql\" must be a SELECT statement"));
    def.pageHeader = Texts(root, QStringLiteral("pageHeader"));
    def.pageFooter = Texts(root, QStringLiteral("pageFooter"));

    // Without a group groupField stays empty, which Paginate takes as a report without groups.
    const QJsonValue group = root.value(QStringLiteral("group"));
    if (!group.isUndefined()) {
        if (!group.isObject()) Malformed(QStringLiteral("\"group\" must be an object"));
        const QJsonObject g = group.toObject();
        def.groupField = Text(g, QStringLiteral("field"), true);
        def.groupHeader = Text(g, QStringLiteral("header"), false);
        def.groupFooter = Text(g, QStringLiteral("footer"), false);
    }

    const QJsonValue columns = root.value(QStringLiteral("columns"));
    if (!columns.isArray() || columns.toArray().isEmpty()) Malformed(QStringLiteral("\"columns\" names no column"));
    int number = 0;
    // Incremented before the call, so messages count from 1: the first entry is "column 1".
    for (const QJsonValue& column : columns.toArray())
        def.columns.push_back(Column(column, ++number));
    return def;
}

ReportDefinition ReadReportDefinition(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw StrovelError(kReportDefinitionMissing, QStringLiteral("Cannot read the report definition ") + path,
                           kSource);
    return ParseReportDefinition(file.readAll());
}

} // namespace strovel::report

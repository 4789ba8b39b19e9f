#pragma once

// Report definitions: our own declarative files (extension ".rpt", JSON) that say what a report
// reads and how it lays it out.
//
//   {
//     "title": "Events by VT Roll",
//     "orientation": "landscape",                 // or "portrait" (the default)
//     "dataFiles": ["tempproj.tsn", "TsanUser.mdb"],
//     "sql": "SELECT ... FROM [TEMP_REPORT] ...",  // runs on the first data file; each further file
//                                                  // is reached with IN ? (bound in list order)
//     "pageHeader": ["{Facility}", "Project: {Project}"],
//     "group": {"field": "VT Roll", "header": "VT Roll {VT Roll}", "footer": "Total {Total Reel Time}"},
//     "columns": [{"heading": "Event", "field": "Event Number", "width": 6, "align": "right"}],
//     "pageFooter": ["Printed {Date}   Page {Page} of {Pages}"]
//   }
//
// Texts may name a formula ({Facility}), a field of the rows ({VT Roll}: the group's first row in a
// group header, its last row in a group footer), {Page}, {Pages} (the page count) or {Date} (the date
// printed); a page header line that comes out empty is left out. Column widths are relative: the columns
// share the page's width in proportion to them.

#include <QString>
#include <QStringList>
#include <vector>

namespace strovel::report {

struct ReportColumn {
    QString heading;
    QString field;
    double width = 10;
    // 0 left, 1 right, 2 centre.
    int align = 0;
};

struct ReportDefinition {
    QString title;
    bool landscape = false;
    QStringList dataFiles;
    QString sql;
    QStringList pageHeader;
    QStringList pageFooter;
    QString groupField;
    QString groupHeader;
    QString groupFooter;
    std::vector<ReportColumn> columns;
};

// Reads a definition file; raises StrovelError kReportDefinitionMissing when the file cannot be read
// and kReportDefinitionMalformed (with the reason) when it is not a valid definition.
ReportDefinition ReadReportDefinition(const QString& path);
// The same for a definition's text.
ReportDefinition ParseReportDefinition(const QByteArray& text);

} // namespace strovel::report

#pragma once

// What a PDF file holds, read with the packaged PDF tools (pdftotext, pdfinfo; scripts/setup
// installs them): its text and its page count.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>
#include "support/stall.h"

namespace strovel::test {

inline QString RunPdfTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kStallMs) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << arguments.join(' ').toStdString()
                      << " (is poppler-utils installed? scripts/setup installs it)";
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The file's text, its lines laid out as on the page.
inline QString PdfText(const QString& path) { return RunPdfTool("pdftotext", {"-layout", path, "-"}); }

// The file's number of pages (0 when it cannot be read).
inline int PdfPages(const QString& path) {
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(RunPdfTool("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace strovel::test

#pragma once

#include "remote/remote_types.h"

#include <QString>
#include <QVariant>

namespace strovel::remote {

// The control's trace file. The threshold and the file name are shared by every control on the
// same thread; whichever control sets them last wins. Writing never fails to the caller.
void SetTraceLevel(qint16 level);
void SetTraceFile(const QString& file);
qint16 TraceLevel();
QString TraceFile();

void WriteTraceLine(qint16 level, const QString& letter, const QString& module, const QString& procedure,
                    const QString& text);
void WriteErrorLine(const QString& module, const QString& procedure, const QString& text);
void WriteWarningLine(const QString& module, const QString& procedure, const QString& text);
void WriteInfoLine(const QString& module, const QString& procedure, const QString& text);
void WriteDebugLine(const QString& module, const QString& procedure, const QString& text);
void WriteDumpLine(const QString& module, const QString& procedure, const QString& text);

// The text of a value for trace lines: Null gives "", arrays "<Array>", objects "<Object>".
OLCONTROLLER_EXPORT QString ValueText(const QVariant& value);

} // namespace strovel::remote

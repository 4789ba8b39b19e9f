#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

// The control is a shared library of its own; on Linux import and export are the same visibility.
#define OLCONTROLLER_EXPORT Q_DECL_EXPORT

namespace strovel {

// Command codes of the framed protocol; any other byte value is passed on as it came.
enum RemoteCommands : int {
    NoOperation = 0,
    GetVariables = 1,
    SetVariables = 2,
    MonitorVariables = 3,
    ClearMonitor = 4,
    ClearAllMonitor = 5,
    GetTypes = 6,
    Disconnecting = 255,
};

// The type a registered variable's values travel in.
enum VariableTypes : int {
    IntegerType = 0,
    LongType = 1,
    StringType = 2,
    BooleanType = 3,
    ByteArrayType = 4,
};

enum ControllerModes : int {
    ClientSingleConnection = 0,
    ServerSingleConnection = 1,
    ServerMultiConnection = 2,
};

// Trace thresholds; a line is written when its level is at most the threshold.
enum TraceModes : int {
    TraceNone = 0,
    TraceError = 1,
    TraceWarning = 5,
    TraceInfo = 10,
    TraceDebug = 15,
    TraceDump = 20,
};

// Error numbers the control reports to its host.
enum ErrorCodes : long {
    Generic = 0x80040000L,
    VariableNotFound = 0x80040001L,
    VariableReadOnly = 0x80040002L,
    ValueOutOfRange = 0x80040003L,
    ServerInvalidState = 0x80040004L,
    VariableNotBuffered = 0x80040005L,
    ConnectionFailed = 0x80040006L,
    ConnectionTimeout = 0x80040007L,
    ConnectionInUse = 0x80040008L,
    InvalidParameter = 0x80040009L,
    OutOfResources = 0x8004000AL,
    Busy = 0x8004000BL,
};

// Run-time error numbers shared with the host's error reporter.
inline constexpr long kErrOverflow = 6;
inline constexpr long kErrSubscriptOutOfRange = 9;
inline constexpr long kErrDuplicateKey = 457;

inline const QString kControlSource = QStringLiteral("OlController");

// The error the control reports to its host: a number, the source "OlController" and a description.
class OLCONTROLLER_EXPORT OlControllerError : public std::runtime_error {
public:
    OlControllerError(long number, const QString& description, const QString& source = kControlSource)
        : std::runtime_error(description.toStdString()), number_(number), description_(description),
          source_(source) {}

    long number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }

private:
    long number_;
    QString description_;
    QString source_;
};

inline OlControllerError OverflowError() { return OlControllerError(kErrOverflow, QStringLiteral("Overflow")); }
inline OlControllerError SubscriptError() {
    return OlControllerError(kErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

// Narrows a number to 16 bits the way the control's interface does: out of range is an overflow.
inline qint16 NarrowTo16(long long value) {
    if (value < -32768 || value > 32767)
        throw OverflowError();
    return static_cast<qint16>(value);
}

} // namespace strovel

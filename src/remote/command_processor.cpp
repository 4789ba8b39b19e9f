/*
 * Frames outgoing messages in a fixed build buffer and takes incoming bytes apart with a state
 * machine that keeps its place between calls. Building runs BeginCommand, AddParam for each
 * parameter, then EndCommand, which fills in the length left at zero. Parsing gathers one field at
 * a time in fieldBuffer_, counts the message down in remaining_ and reports to the parent. The two
 * halves share no buffer or counter, so a message can be built from within a parse callback.
 */
#include "remote/command_processor.h"

#include "remote/ansi_text.h"
#include "remote/trace_log.h"

#include <QtEndian>

namespace strovel::remote {

namespace {

const QString kModule = QStringLiteral("ProcessCommand");

// The smallest rest of a message that can still hold a parameter's id and value length.
constexpr qint64 kParamHeader = 6;

// Does not extend the sign; the caller casts to the field's width. FF FF gives 65535 here, and a
// qint16 cast makes that -1.
qint64 LittleEndian(const char* bytes, int count) {
    quint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<qint64>(value);
}

} // namespace

void CommandProcessor::BeginCommand(qint16 command) {
    txLength_ = 0;
    txBuffer_[0] = static_cast<char>(command & 0xFF);
    // Holds the place of the total length, which EndCommand writes over these four bytes.
    std::fill(txBuffer_.begin() + 1, txBuffer_.begin() + 5, 0);
    txLength_ = 5;
}

// Checks no bounds itself: AddParam has made sure that header and value fit before either is
// written.
void CommandProcessor::Put(const char* bytes, int count) {
    std::copy(bytes, bytes + count, txBuffer_.begin() + txLength_);
    txLength_ += count;
}

void CommandProcessor::PutHeader(qint16 id, qint32 valueLength) {
    char header[kParamHeader];
    qToLittleEndian<qint16>(id, header);
    qToLittleEndian<qint32>(valueLength, header + 2);
    Put(header, kParamHeader);
}

void CommandProcessor::AddParam(qint16 id, const QVariant& value) {
    QByteArray bytes;
    bool supported = true;
    if (value.isValid()) {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            // True travels as FF FF, the 16-bit -1, and false as two zero bytes.
            bytes = QByteArray(2, value.toBool() ? char(0xFF) : char(0));
            break;
        case QMetaType::Short:
            bytes.resize(2);
            qToLittleEndian<qint16>(value.value<qint16>(), bytes.data());
            break;
        case QMetaType::Int:
            bytes.resize(4);
            qToLittleEndian<qint32>(value.toInt(), bytes.data());
            break;
        case QMetaType::QString:
            bytes = ToAnsi(value.toString());
            break;
        case QMetaType::QByteArray:
            bytes = value.toByteArray();
            break;
        default:
            supported = false;
        }
    }
    // A parameter is written whole or not at all: the build buffer is never overrun.
    if (txLength_ + kParamHeader + bytes.size() > kBufferSize)
        throw SubscriptError();
    // The id still goes out, with a value length of zero, just as for an invalid QVariant.
    if (!supported)
        WriteWarningLine(kModule, QStringLiteral("AddParam"),
                         QStringLiteral("parameter id=%1 value unsupported").arg(id));
    PutHeader(id, static_cast<qint32>(bytes.size()));
    Put(bytes.constData(), static_cast<int>(bytes.size()));
}

QByteArray CommandProcessor::EndCommand() {
    // The length counts the five leading bytes too: one qint16 parameter makes 5 + 6 + 2 = 13.
    qToLittleEndian<qint32>(txLength_, txBuffer_.data() + 1);
    return QByteArray(txBuffer_.data(), txLength_);
}

bool CommandProcessor::ParseStream(const char* data, qint64 length) {
    for (qint64 i = 0; i < length; ++i) {
        // Tested for every byte, since a callback run by the previous one may have cleared the
        // parent.
        if (faulted_ || !parent_)
            return false;
        fieldBuffer_[fieldCount_++] = data[i];
        switch (state_) {
        case WaitCommand:
            remaining_ = 0;
            fieldCount_ = 0;
            state_ = WaitLength;
            parent_->ProcessorStart(static_cast<unsigned char>(fieldBuffer_[0]));
            break;
        case WaitLength:
            if (fieldCount_ < 4)
                break;
            // Taken in 64 bits so that a total length near the most negative number cannot overflow.
            remaining_ = static_cast<qint64>(static_cast<qint32>(LittleEndian(fieldBuffer_.data(), 4))) - 5;
            fieldCount_ = 0;
            valueLength_ = 0;
            // Only picks the next state, as valueLength_ is zero: a total of 13 leaves 8 and a
            // parameter follows, 5 leaves 0 and finishes the command, 8 leaves 3 and faults.
            EndParameter();
            break;
        case WaitId:
            if (fieldCount_ < 2)
                break;
            // Kept unsigned, so that ids above 32767 reach the range test in ParseVariable instead
            // of wrapping to negative numbers.
            id_ = static_cast<qint32>(LittleEndian(fieldBuffer_.data(), 2));
            remaining_ -= 2;
            fieldCount_ = 0;
            state_ = WaitValueLength;
            break;
        case WaitValueLength:
            if (fieldCount_ < 4)
                break;
            valueLength_ = static_cast<qint32>(LittleEndian(fieldBuffer_.data(), 4));
            remaining_ -= 4;
            fieldCount_ = 0;
            // Refused before the first value byte is stored, which keeps the index into
            // fieldBuffer_ in range; exactly 4096 bytes still fit.
            if (valueLength_ > kBufferSize)
                Fault(QStringLiteral("value length %1 of id %2 above %3").arg(valueLength_).arg(id_).arg(kBufferSize));
            else if (valueLength_ > remaining_)
                Fault(QStringLiteral("parameter id %1 runs past the end of its message").arg(id_));
            else if (valueLength_ > 0)
                state_ = WaitValue;
            else if (valueLength_ == 0)
                ParseVariable();
            else {
                // Subtracting a negative length in EndParameter would add bytes to remaining_.
                valueLength_ = 0; // a negative length: the parameter is skipped unannounced
                EndParameter();
            }
            break;
        case WaitValue:
            if (fieldCount_ == valueLength_)
                ParseVariable();
            break;
        }
    }
    return !faulted_ && parent_;
}

void CommandProcessor::ParseVariable() {
    int type = -1;
    try {
        if (id_ > 32767)
            throw OverflowError();
        type = parent_->GetVariableType(static_cast<qint16>(id_));
    } catch (const OlControllerError& e) {
        if (e.number() == VariableNotFound)
            WriteDumpLine(kModule, QStringLiteral("ParseVariable"),
                          QStringLiteral("variable id [%1] not registered").arg(id_));
        else
            WriteErrorLine(kModule, QStringLiteral("ParseVariable"),
                           QStringLiteral("Error %1 - %2").arg(e.number()).arg(e.description()));
        // The value's bytes are consumed already, so an unknown id costs only its own parameter
        // and the stream stays in step.
        EndParameter();
        return;
    }
    const char* bytes = fieldBuffer_.data();
    const int n = valueLength_;
    QVariant value;
    switch (type) {
    case IntegerType:
        // A short value is filled up with zeros and a long one cut: the single byte FF gives 255,
        // not -1.
        value = QVariant::fromValue(static_cast<qint16>(LittleEndian(bytes, std::min(n, 2))));
        break;
    case LongType:
        value = QVariant::fromValue(static_cast<qint32>(LittleEndian(bytes, std::min(n, 4))));
        break;
    case BooleanType:
        value = QVariant(static_cast<qint16>(LittleEndian(bytes, std::min(n, 2))) != 0);
        break;
    case StringType:
        value = FromAnsi(QByteArray(bytes, n));
        break;
    // Without bytes the parent gets an invalid QVariant, whereas an empty string still arrives as
    // a string.
    case ByteArrayType:
        if (n > 0)
            value = QByteArray(bytes, n);
        break;
    default:
        break;
    }
    // Reported before EndParameter, which may announce the end of the command.
    parent_->ProcessorParameter(id_, value);
    EndParameter();
}

// Accounts for the parameter just read (or the header when no parameter was read yet) and
// moves to the next parameter or to the end of the command.
void CommandProcessor::EndParameter() {
    fieldCount_ = 0;
    remaining_ -= valueLength_;
    if (remaining_ >= kParamHeader) {
        state_ = WaitId;
    } else if (remaining_ > 0) {
        Fault(QStringLiteral("%1 bytes left in the message cannot hold a parameter").arg(remaining_));
    } else {
        state_ = WaitCommand;
        if (parent_)
            parent_->ProcessorFinish();
    }
}

void CommandProcessor::Fault(const QString& reason) {
    // Set before the parent is told, because its abort can run further handlers at once. Nothing
    // here clears it again.
    faulted_ = true;
    if (parent_)
        parent_->ProcessorStreamFault(reason);
}

} // namespace strovel::remote

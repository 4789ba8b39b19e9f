#pragma once

#include "remote/remote_types.h"

#include <QByteArray>
#include <QVariant>
#include <array>

namespace strovel::remote {

// What a command processor reports to the connection that owns it.
class CommandSink {
public:
    virtual ~CommandSink() = default;
    virtual void ProcessorStart(int command) = 0;
    virtual void ProcessorParameter(int id, const QVariant& value) = 0;
    virtual void ProcessorFinish() = 0;
    // The registered type of an id; throws OlControllerError (VariableNotFound) when unregistered.
    virtual int GetVariableType(qint16 id) = 0;
    // The stream cannot be followed any further (a value too long for the field buffer, or a
    // parameter that runs past its message); the connection ends itself.
    virtual void ProcessorStreamFault(const QString& reason) = 0;
};

// Builds outgoing commands and parses one connection's incoming byte stream. Messages are a
// command byte, a 32-bit little-endian total length and parameters of id (16 bits), value
// length (32 bits) and value.
class OLCONTROLLER_EXPORT CommandProcessor {
public:
    static constexpr int kBufferSize = 4096;

    enum ParserStates { WaitCommand = 0, WaitLength = 1, WaitId = 2, WaitValueLength = 3, WaitValue = 4 };

    CommandSink* Parent() const { return parent_; }
    void SetParent(CommandSink* parent) { parent_ = parent; }

    void BeginCommand(qint16 command);
    // Throws the range error (9) when the parameter does not fit the build buffer.
    void AddParam(qint16 id, const QVariant& value);
    // The whole message built so far; building goes on from it until the next BeginCommand.
    QByteArray EndCommand();

    // Parses the bytes in order. Returns false once the stream has faulted; nothing after a fault
    // is parsed.
    bool ParseStream(const char* data, qint64 length);
    int State() const { return state_; }

private:
    void Put(const char* bytes, int count);
    void PutHeader(qint16 id, qint32 valueLength);
    void ParseVariable();
    void EndParameter();
    void Fault(const QString& reason);

    CommandSink* parent_ = nullptr;
    std::array<char, kBufferSize> txBuffer_{};
    qint32 txLength_ = 0;

    int state_ = WaitCommand;
    bool faulted_ = false;
    std::array<char, kBufferSize> fieldBuffer_{};
    qint32 fieldCount_ = 0;
    qint64 remaining_ = 0;
    qint32 id_ = 0;
    qint32 valueLength_ = 0;
};

} // namespace strovel::remote

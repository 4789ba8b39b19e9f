#include "platform/serial.h"

#include <QElapsedTimer>
#include <QTimer>

#include "platform/error.h"
#include "platform/ini.h"

namespace strovel {

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
}

SerialPort::~SerialPort() {
    if (port_.isOpen()) port_.close();
}

QString SerialPort::DeviceForPort(int port, const QString& iniFile) {
    if (!iniFile.isEmpty()) {
        const QString mapped =
            ini::ReadValue(iniFile, QStringLiteral("Serial Ports"), QStringLiteral("COM%1").arg(port), QString());
        if (!mapped.isEmpty()) return mapped;
    }
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

void SerialPort::setCommPort(int port, const QString& iniFile) {
    commPort_ = port;
    device_ = DeviceForPort(port, iniFile);
}

bool SerialPort::setSettings(const QString& text) {
    const QStringList parts = text.trimmed().split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;
    const QString parity = parts[1].trimmed().toLower();
    QSerialPort::Parity p;
    if (parity == "n")
        p = QSerialPort::NoParity;
    else if (parity == "e")
        p = QSerialPort::EvenParity;
    else if (parity == "o")
        p = QSerialPort::OddParity;
    else if (parity == "m")
        p = QSerialPort::MarkParity;
    else if (parity == "s")
        p = QSerialPort::SpaceParity;
    else
        return false;
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return false;
    const QString stop = parts[3].trimmed();
    QSerialPort::StopBits s;
    if (stop == "1")
        s = QSerialPort::OneStop;
    else if (stop == "1.5")
        s = QSerialPort::OneAndHalfStop;
    else if (stop == "2")
        s = QSerialPort::TwoStop;
    else
        return false;
    settings_ = text.trimmed();
    port_.setBaudRate(baud);
    port_.setParity(p);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(data));
    port_.setStopBits(s);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void SerialPort::setPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) port_.close();
        return;
    }
    if (port_.isOpen()) throw StrovelError(8005, QStringLiteral("Port already open"), QStringLiteral("SerialPort"));
    port_.setPortName(device_);
    if (!port_.open(QIODevice::ReadWrite)) {
        const auto error = port_.error();
        const QString text = port_.errorString();
        port_.clearError();
        if (error == QSerialPort::DeviceNotFoundError)
            throw StrovelError(8002, QStringLiteral("Invalid port number"), QStringLiteral("SerialPort"));
        if (error == QSerialPort::PermissionError)
            throw StrovelError(8005, QStringLiteral("Port already open"), QStringLiteral("SerialPort"));
        throw StrovelError(8002, text, QStringLiteral("SerialPort"));
    }
    // A pseudo-terminal refuses some line settings; the port still works.
    setSettings(settings_);
    port_.clearError();
}

void SerialPort::pull(int ms) {
    if (!port_.isOpen()) return;
    pulling_ = true;
    port_.waitForReadyRead(ms);
    pulling_ = false;
    port_.clearError();
}

int SerialPort::inBufferCount() {
    pull(0);
    return static_cast<int>(port_.bytesAvailable());
}

void SerialPort::setRThreshold(int n) {
    rThreshold_ = n;
    raiseIfDue();
}

QByteArray SerialPort::input() {
    if (!port_.isOpen())
        throw StrovelError(8018, QStringLiteral("Operation valid only when the port is open"),
                           QStringLiteral("SerialPort"));
    pull(0);
    return inputLen_ > 0 ? port_.read(inputLen_) : port_.readAll();
}

void SerialPort::output(const QByteArray& bytes) {
    if (!port_.isOpen())
        throw StrovelError(8018, QStringLiteral("Operation valid only when the port is open"),
                           QStringLiteral("SerialPort"));
    port_.write(bytes);
    // The bytes must leave now: the caller busy-waits for the answer without running events.
    port_.waitForBytesWritten(1000);
    port_.clearError();
}

void SerialPort::clearInput() {
    if (!port_.isOpen()) return;
    pull(0);
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

bool SerialPort::waitForInput(int ms) {
    if (!port_.isOpen()) return false;
    if (port_.bytesAvailable() > 0) return true;
    pull(ms);
    return port_.bytesAvailable() > 0;
}

bool SerialPort::waitForBytes(int count, int ms) {
    if (!port_.isOpen()) return false;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pull(0);
        if (port_.bytesAvailable() >= count) return true;
        const int left = ms - static_cast<int>(timer.elapsed());
        if (left <= 0) return false;
        pull(left);
    }
}

void SerialPort::onReadyRead() {
    // Bytes pulled in by a busy wait raise no event there; the event follows from the loop.
    if (pulling_) {
        if (!raisePosted_) {
            raisePosted_ = true;
            QTimer::singleShot(0, this, [this] {
                raisePosted_ = false;
                raiseIfDue();
            });
        }
        return;
    }
    raiseIfDue();
}

void SerialPort::raiseIfDue() {
    if (port_.isOpen() && rThreshold_ > 0 && port_.bytesAvailable() >= rThreshold_) emit received();
}

} // namespace strovel

/*
 * Wraps a QSerialPort for callers that either poll and block for bytes or wait for the received()
 * signal. Blocking calls fetch bytes through pull, which marks the time it waits so that
 * onReadyRead posts the event to the event loop instead of raising it inside the wait. Every path
 * to received() ends in raiseIfDue, which checks the holds, the open state and the threshold at
 * that moment. readLineSettings and writeLineSettings go past QSerialPort to the termios settings
 * of the open handle.
 */
#include "platform/serial.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <termios.h>

#include "platform/error.h"
#include "platform/ini.h"

namespace strovel {

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
}

SerialPort::~SerialPort() {
    if (port_.isOpen()) port_.close();
}

// An entry in the ini file wins; otherwise numbers shift by one, since ports count from 1 and ttyS
// devices from 0: port 1 is /dev/ttyS0.
QString SerialPort::DeviceForPort(int port, const QString& iniFile) {
    if (!iniFile.isEmpty()) {
        const QString mapped =
            ini::ReadValue(iniFile, QStringLiteral("Serial Ports"), QStringLiteral("COM%1").arg(port), QString());
        if (!mapped.isEmpty()) return mapped;
    }
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

// Just notes the device; an open port stays on its old one until it is closed and opened again.
void SerialPort::setCommPort(int port, const QString& iniFile) {
    commPort_ = port;
    device_ = DeviceForPort(port, iniFile);
}

// Takes "baud,parity,data bits,stop bits", such as "9600,n,8,1". All four parts are checked before
// anything is stored, so a false return leaves the earlier settings in force.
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
    // Kept because setPortOpen applies the settings again once the device is open.
    settings_ = text.trimmed();
    port_.setBaudRate(baud);
    port_.setParity(p);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(data));
    port_.setStopBits(s);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

// Closing a closed port does nothing, while opening an open one throws.
void SerialPort::setPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) port_.close();
        return;
    }
    if (port_.isOpen()) throw StrovelError(8005, QStringLiteral("Port already open"), QStringLiteral("SerialPort"));
    port_.setPortName(device_);
    if (!port_.open(QIODevice::ReadWrite)) {
        // Code and text are read first, as clearError resets them.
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

// Waits up to ms for new bytes; 0 just collects what has already arrived. waitForReadyRead emits
// readyRead while it runs, and pulling_ tells onReadyRead so. A timeout counts as an error in
// QSerialPort, hence the clearError.
void SerialPort::pull(int ms) {
    if (!port_.isOpen()) return;
    pulling_ = true;
    port_.waitForReadyRead(ms);
    pulling_ = false;
    port_.clearError();
}

int SerialPort::inBufferCount() {
    // Without a running event loop QSerialPort's buffer fills only during a wait, so a polling
    // caller would otherwise see the same count for ever.
    pull(0);
    return static_cast<int>(port_.bytesAvailable());
}

// Can emit received() before it returns, if enough bytes are already waiting.
void SerialPort::setRThreshold(int n) {
    rThreshold_ = n;
    raiseIfDue();
}

QByteArray SerialPort::input() {
    if (!port_.isOpen())
        throw StrovelError(8018, QStringLiteral("Operation valid only when the port is open"),
                           QStringLiteral("SerialPort"));
    pull(0);
    // A positive inputLen_ caps the bytes taken and leaves the rest for the next call; otherwise
    // everything is taken.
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
    // Collects pending bytes first so that they are thrown away along with the buffered ones.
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

// A pull returns at the first bytes, which may be part of the answer, so the loop waits again with
// the time left: with 500 ms and 4 of 10 bytes after 200 ms, the next wait is at most 300 ms. On
// false the bytes received so far stay in the buffer.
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

// Holds nest: received() stays quiet until each one has been released.
void SerialPort::holdReceived() {
    ++holds_;
}

void SerialPort::releaseReceived() {
    // The last release posts the event, so received() is not emitted inside the caller's code. A
    // release without a hold is ignored.
    if (holds_ > 0 && --holds_ == 0) postRaise();
}

// Several requests before the loop runs merge into one. The conditions are tested when the timer
// fires, so bytes read in the meantime raise nothing.
void SerialPort::postRaise() {
    if (raisePosted_) return;
    raisePosted_ = true;
    QTimer::singleShot(0, this, [this] {
        raisePosted_ = false;
        raiseIfDue();
    });
}

void SerialPort::onReadyRead() {
    // Bytes pulled in by a busy wait raise no event there; the event follows from the loop.
    if (pulling_) {
        postRaise();
        return;
    }
    raiseIfDue();
}

void SerialPort::raiseIfDue() {
    // A threshold of 0 or less turns the signal off.
    if (holds_ == 0 && port_.isOpen() && rThreshold_ > 0 && port_.bytesAvailable() >= rThreshold_) emit received();
}

namespace {

struct BaudCode {
    int rate;
    speed_t code;
};
// termios names speeds by constants, so both directions go through this table, and a rate outside
// it cannot be translated.
constexpr BaudCode kBaudCodes[] = {{300, B300},     {600, B600},       {1200, B1200},    {2400, B2400},
                                   {4800, B4800},   {9600, B9600},     {19200, B19200},  {38400, B38400},
                                   {57600, B57600}, {115200, B115200}, {230400, B230400}};

} // namespace

bool SerialPort::readLineSettings(LineSettings& settings) {
    if (!port_.isOpen()) return false;
    termios t{};
    if (tcgetattr(int(port_.handle()), &t) != 0) return false;
    const speed_t speed = cfgetospeed(&t);
    // Stays 0 if the device runs at a speed the table does not list.
    settings.baudRate = 0;
    for (const BaudCode& b : kBaudCodes)
        if (b.code == speed) settings.baudRate = b.rate;
    // The codes are 0 none, 1 odd, 2 even, 3 mark, 4 space. With CMSPAR set, PARODD selects mark
    // instead of odd.
    if (!(t.c_cflag & PARENB))
        settings.parity = 0;
    else if (t.c_cflag & CMSPAR)
        settings.parity = (t.c_cflag & PARODD) ? 3 : 4;
    else
        settings.parity = (t.c_cflag & PARODD) ? 1 : 2;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        settings.dataBits = 5;
        break;
    case CS6:
        settings.dataBits = 6;
        break;
    case CS7:
        settings.dataBits = 7;
        break;
    default:
        settings.dataBits = 8;
        break;
    }
    settings.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return true;
}

// Changes the current settings instead of building new ones, so flags not touched here survive. A
// baud rate outside the table leaves the speed as it was.
bool SerialPort::writeLineSettings(const LineSettings& settings) {
    if (!port_.isOpen()) return false;
    termios t{};
    const int fd = int(port_.handle());
    if (tcgetattr(fd, &t) != 0) return false;
    for (const BaudCode& b : kBaudCodes)
        if (b.rate == settings.baudRate) {
            cfsetispeed(&t, b.code);
            cfsetospeed(&t, b.code);
        }
    // Cleared before the new bits are added: the size is a field of several bits, and OR-ing onto
    // the old value would mix the two.
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSIZE | CSTOPB);
    // Indexed by the parity codes that readLineSettings returns, so the order must match.
    static const tcflag_t parity[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD, PARENB | CMSPAR};
    if (settings.parity >= 0 && settings.parity <= 4) t.c_cflag |= parity[settings.parity];
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Sizes outside 5 to 8 move to the nearest bound; 7 gives index 2, CS7.
    t.c_cflag |= sizes[std::clamp(settings.dataBits, 5, 8) - 5];
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    // TCSANOW applies the change at once, without waiting for pending output to leave.
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace strovel

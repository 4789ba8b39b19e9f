#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace strovel {

// The serial port control: one port with the original's properties (port number, settings
// text, open state, input length, receive threshold, buffer counts) over QSerialPort.
// Reads and the wait never let other events run, so a sender's busy wait sees its reply and
// no receive event fires in between; received() is raised from the event loop instead.
class SerialPort : public QObject {
    Q_OBJECT
public:
    // The original's overrun event code, kept for the reader's trace line.
    static constexpr int kCommEventRxOver = 1006;

    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The device of COM port n: program INI [Serial Ports] "COMn" when set, else /dev/ttyS<n-1>.
    static QString DeviceForPort(int port, const QString& iniFile);

    // The port to open: a COM number resolved through the program INI, or a device path.
    void setCommPort(int port, const QString& iniFile = QString());
    int commPort() const { return commPort_; }
    void setDeviceName(const QString& device) { device_ = device; }
    QString deviceName() const { return device_; }

    // "57600,n,8,1": baud rate, parity (n, e, o, m, s), data bits, stop bits (1, 1.5 as 1, 2).
    // Returns false and keeps the old settings for a text that is not of that form.
    bool setSettings(const QString& text);
    QString settings() const { return settings_; }

    // Opening raises StrovelError (number 8002 for a port that does not exist, 8005 when it is in use).
    void setPortOpen(bool open);
    bool portOpen() const { return port_.isOpen(); }

    // Bytes waiting to be read, and still waiting to be sent.
    int inBufferCount();
    int outBufferCount() const { return static_cast<int>(port_.bytesToWrite()); }

    // Bytes one input() returns at most; 0 means all that wait.
    void setInputLen(int n) { inputLen_ = n; }
    int inputLen() const { return inputLen_; }
    // received() is raised while at least this many bytes wait; 0 raises none.
    void setRThreshold(int n);
    int rThreshold() const { return rThreshold_; }
    // While held (the holds are counted), received() is not raised: a wait that reads the port itself owns it, and
    // no receive handler that runs meanwhile can take its answer. The last release raises it afterwards, from the
    // event loop, when bytes still wait.
    void holdReceived();
    void releaseReceived();
    // The send threshold: kept for the callers that save and restore it; writes are not held
    // back by it.
    void setSThreshold(int n) { sThreshold_ = n; }
    int sThreshold() const { return sThreshold_; }

    QByteArray input();
    void output(const QByteArray& bytes);
    void clearInput();
    // Waits at most ms milliseconds for a byte to wait; never lets other events run.
    bool waitForInput(int ms);
    // Waits at most ms milliseconds until at least count bytes wait.
    bool waitForBytes(int count, int ms);
    // The last communication event (0 when none); Qt reports no line errors, so this stays 0.
    int commEvent() const { return commEvent_; }

    // The line settings of the open port as the operating system holds them. Parity: 0 none,
    // 1 odd, 2 even, 3 mark, 4 space.
    struct LineSettings {
        int baudRate = 0;
        int parity = 0;
        int dataBits = 8;
        int stopBits = 1;
    };
    // Reads them back from the port; false when the port is closed or the system refuses.
    bool readLineSettings(LineSettings& settings);
    // Writes baud rate, parity, data and stop bits to the port; false when refused.
    bool writeLineSettings(const LineSettings& settings);

signals:
    void received();

private:
    void pull(int ms);
    void onReadyRead();
    void raiseIfDue();
    // Raises received() from the event loop, once however often asked before it runs.
    void postRaise();

    QSerialPort port_;
    QString device_;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int commPort_ = 0;
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int sThreshold_ = 0;
    int commEvent_ = 0;
    int holds_ = 0;
    bool pulling_ = false;
    bool raisePosted_ = false;
};

// Holds a port's receive event for its life (nothing for a null port).
class ReceivedHeld {
public:
    explicit ReceivedHeld(SerialPort* port) : port_(port) {
        if (port_) port_->holdReceived();
    }
    ~ReceivedHeld() {
        if (port_) port_->releaseReceived();
    }
    ReceivedHeld(const ReceivedHeld&) = delete;
    ReceivedHeld& operator=(const ReceivedHeld&) = delete;

private:
    SerialPort* port_;
};

} // namespace strovel

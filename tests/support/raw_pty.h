#pragma once

#include <QString>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>

namespace strovel::test {

// Opens a pseudo-terminal pair passing raw bytes both ways (no echo, no line editing, no
// translation), its master end non-blocking; `name` is the device the program opens. False
// when no pair could be had.
inline bool OpenRawPty(int& master, int& slave, QString& name) {
    char device[128] = {};
    if (::openpty(&master, &slave, device, nullptr, nullptr) != 0) return false;
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    name = QString::fromLocal8Bit(device);
    return true;
}

} // namespace strovel::test

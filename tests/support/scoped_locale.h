#pragma once

#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <clocale>
#include <string>
#include "support/stall.h"

namespace strovel::test {

// Runs with a locale for the guard's life, as a user abroad would: the C library's (numbers read by
// its functions) and Qt's default (date and number forms), both put back at the end. The C library's
// needs the system's locale data (Debian's locales-all); available() says whether it was found.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : previousQt_(QLocale()) {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previousC_ = current ? current : "C";
        for (const char* suffix : {".UTF-8", ".utf8"}) {
            if (std::setlocale(LC_ALL, (std::string(name) + suffix).c_str())) {
                available_ = true;
                break;
            }
        }
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~ScopedLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        QLocale::setDefault(previousQt_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool available() const { return available_; }

private:
    QLocale previousQt_;
    std::string previousC_;
    bool available_ = false;
};

// The locales `locale -a` lists, by language and territory ("ko_KR"), each once.
inline QStringList InstalledLocales() {
    QProcess list;
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    if (!list.waitForFinished(kStallMs)) return {};
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = line.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

} // namespace strovel::test

#pragma once

#include <QString>
#include <stdexcept>

namespace strovel {

// The error the platform layers throw: a number, a description and the source that raised it,
// as the error reporter shows them ("source (number) description").
class StrovelError : public std::runtime_error {
public:
    StrovelError(long number, const QString& description, const QString& source = QString())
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

} // namespace strovel

#pragma once
// A failing platform step, as the run-time error that a handler may trap.

#include <QString>

#include <stdexcept>

namespace tamblo {

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

}  // namespace tamblo

#pragma once
// For the steps that pass over a failing statement and run the next.

#include <exception>

namespace tamblo {

template <typename Step>
void skipOnError(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace tamblo

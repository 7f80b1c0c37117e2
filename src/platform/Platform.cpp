/*
 * Holds the single Platform in force; installPlatform overwrites it by copy.
 */
#include "Platform.h"

namespace tamblo {

namespace {
// Every service pointer is null until installPlatform runs.
Platform current;
}

Platform& sys() { return current; }

void installPlatform(const Platform& platform) { current = platform; }

}  // namespace tamblo

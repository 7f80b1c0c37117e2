#pragma once
// Every screen of the main program, made once at start-up.

#include "common/BuildChoice.h"

namespace tamblo {

class Runtime;

void addMainScreens(Runtime& runtime, Build build);

}  // namespace tamblo

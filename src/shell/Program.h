#pragma once
// Start-up shared by the two builds of the main program.

#include "common/BuildChoice.h"

namespace tamblo {

// Sets up the platform, reads the build's layout table, checks that it holds
// every control the screens use, and shows the main menu.
int runMainProgram(int argc, char** argv, Build build);

}  // namespace tamblo

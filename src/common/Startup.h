#pragma once
// What every program does once its platform is in place: read the layout
// table it carries, make its screens, check the table holds every control
// they use, show the first screen and run until the program ends.

#include <functional>

namespace tamblo {

class Runtime;

int runScreens(const std::function<void(Runtime&)>& addScreens);

}  // namespace tamblo

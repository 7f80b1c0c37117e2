#pragma once
// What every program does once its platform is in place: read the layout
// table it carries, make its screens, check the table holds every control
// they use, show the first screen and run until the program ends.

#include <functional>
#include <memory>

class QApplication;

namespace tamblo {

class Runtime;

// The toolkit's application on the desktop. Where no graphical desktop can be
// opened (a plain terminal login), says so in one line, naming the variable
// that was missing, and ends the program with status 1; the toolkit would
// abort with its plug-in message instead.
std::unique_ptr<QApplication> OpenDesktop(int& argc, char** argv);

int runScreens(const std::function<void(Runtime&)>& addScreens);

}  // namespace tamblo

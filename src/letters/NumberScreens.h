#pragma once
// The numbers and counting screens, made once at start-up.

namespace tamblo {

class Runtime;

void addNumberScreens(Runtime& runtime);

}  // namespace tamblo

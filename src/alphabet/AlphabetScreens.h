#pragma once
// The alphabet screens, made once at start-up.

namespace tamblo {

class Runtime;

void addAlphabetScreens(Runtime& runtime);

}  // namespace tamblo

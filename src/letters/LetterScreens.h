#pragma once
// The random-letter screens, their automatic forms and the letter tests, made
// once at start-up.

namespace tamblo {

class Runtime;

void addLetterScreens(Runtime& runtime);

}  // namespace tamblo

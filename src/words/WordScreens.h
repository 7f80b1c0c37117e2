#pragma once
// The screens of the words part of the program: the database menus, the
// flash-word menu and the screens they lead to.

namespace tamblo {

class Runtime;

void addWordScreens(Runtime& runtime);

}  // namespace tamblo

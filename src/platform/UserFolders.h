#pragma once
// The user's own folders, as a desktop session names them, for a start in any
// environment: a program started without HOME (from a service or a bare
// `env -i`) still finds the user's home, and a relative XDG folder, which the
// base-directory rules call invalid, is passed over.

#include <QString>

namespace tamblo {

// $HOME when it is an absolute path, else the home of the user's account.
QString UserHome();

// $VARIABLE when it is an absolute path, else the home followed by `underHome`
// ("/.config", "/.local/share").
QString UserFolder(const char* variable, const char* underHome);

}  // namespace tamblo

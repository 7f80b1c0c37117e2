// plimko, the launcher. It reads the screen from the X server and lets the
// build that fits take its place, loading no toolkit library on the way: that
// is what keeps its start as quick as the build's own. Wherever it cannot
// decide alone, its toolkit part plimko-notice, installed beside it, takes its
// place and measures, starts or shows the notice as the launcher always did.

#include "XScreen.h"

#include "common/BuildRule.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tamblo;

constexpr const char* kToolkitPart = "plimko-notice";

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The drive-C folder, as the builds find it; nothing where only the toolkit's
// rules can tell it.
std::optional<std::string> driveRoot() {
    if (std::string drive = variable("TAMBLO_DRIVE_C"); !drive.empty()) return drive;
    // As the builds do: relative folders are passed over, and without a
    // usable HOME the home is the account's.
    std::string data = variable("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') {
        std::string home = variable("HOME");
        if (home.empty() || home.front() != '/') {
            const passwd* entry = ::getpwuid(::getuid());
            if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return std::nullopt;
            home = entry->pw_dir;
        }
        data = home + "/.local/share";
    }
    return data + "/abc-tamblo/drive_c";
}

// "c:\qarvix\plimko1.exe" in the drive-C folder, when it lies there under that
// very name; a name differing in case is left to the toolkit part to find.
std::optional<std::string> buildProgram(const char* drivePath) {
    const auto root = driveRoot();
    if (!root) return std::nullopt;
    std::string rest(drivePath + 2);  // past "c:"
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, ".exe") == 0) rest.resize(rest.size() - 4);
    std::string path = *root + rest;
    if (::access(path.c_str(), X_OK) != 0) return std::nullopt;
    return path;
}

// Where the screen can be measured without the toolkit and a build fits it,
// the build takes this process's place. Returns only when that cannot be done.
void handOverToBuild(int argc) {
    if (argc > 1) return;  // toolkit options: the toolkit's to read
    const auto size = launcher::screenSizeWithoutToolkit();
    if (!size) return;
    const Fit fit = FitBuild(size->width, size->height, Build::Launcher);
    if (fit != Fit::Small && fit != Fit::Large) return;
    const auto program = buildProgram(fit == Fit::Small ? kSmallProgram : kLargeProgram);
    if (!program) return;
    char* const args[] = {const_cast<char*>(program->c_str()), nullptr};
    ::execv(program->c_str(), args);
}

// The folder this program was started from, with its links followed.
std::string ownFolder(const char* argv0) {
    std::string self(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self = n > 0 ? self.substr(0, static_cast<std::size_t>(n)) : std::string(argv0 ? argv0 : "");
    const auto slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    handOverToBuild(argc);
    std::string part = ownFolder(argv[0]) + '/' + kToolkitPart;
    std::vector<char*> args{part.data()};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv(part.c_str(), args.data());
    const int error = errno;
    std::fprintf(stderr, "plimko: cannot start %s: %s.\nPlease install ABC Tamblo again.\n", part.c_str(),
                 std::strerror(error));
    return 127;
}

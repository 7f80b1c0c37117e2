#pragma once
// Which program belongs on a screen of a given size, in plain C++: the
// launcher decides with it before any toolkit library is loaded.

namespace tamblo {

enum class Build {
    Launcher,
    Small,  // plimko1: 1024x768 layouts, and every other screen wider than 1024
    Large,  // plimko2: 1280x1024 layouts
};

enum class Fit {
    Run,     // the asking program belongs here
    Small,   // start plimko1
    Large,   // start plimko2
    Notice,  // neither build fits
};

// The tests in the order each program makes them.
constexpr Fit FitBuild(int a, int b, Build build) {
    const Fit self = build == Build::Launcher ? Fit::Notice : Fit::Run;
    if (a == 1024 && b == 768) return build == Build::Small ? self : Fit::Small;
    if (a == 1280 && b == 1024) return build == Build::Large ? self : Fit::Large;
    if (a > 1024) return build == Build::Small ? self : Fit::Small;
    return Fit::Notice;
}

inline constexpr const char* kSmallProgram = "c:\\qarvix\\plimko1.exe";
inline constexpr const char* kLargeProgram = "c:\\qarvix\\plimko2.exe";

}  // namespace tamblo

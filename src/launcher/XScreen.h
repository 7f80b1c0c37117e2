#pragma once
// The screen's size read straight from the X server, before any toolkit
// starts, so the launcher can hand over to a build without paying for one.
// Only where the toolkit would see the very same size: an X desktop with no
// scaling asked for; anywhere else the launcher asks the toolkit. Plain C++ and
// Xlib, so the launcher loads no toolkit library.

#include <functional>
#include <optional>
#include <string>

namespace tamblo::launcher {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen in the pixels the toolkit lays windows out in; nothing when
// that cannot be told without the toolkit (no X display, a Wayland session, a
// scale factor or forced DPI asked for, several screens and none primary).
std::optional<ScreenSize> screenSizeWithoutToolkit();

// Whether the environment leaves the toolkit on X at scale 1; `env` reads one
// variable (nothing when unset).
bool environmentAllowsFastPath(const std::function<std::optional<std::string>(const char*)>& env);

// The DPI that the desktop forces, 0 when none: "Xft.dpi" of the X resources,
// and "Xft/DPI" (in 1024ths) of the XSETTINGS property, which wins when both
// say. Nothing when the data cannot be read: the caller then asks the toolkit.
std::optional<double> forcedDpiOfResources(const std::string& resources);
std::optional<double> forcedDpiOfXSettings(const std::string& settings);

}  // namespace tamblo::launcher

#pragma once
// The screen's size read straight from the X server, before any toolkit
// starts, so the launcher can hand over to a build without paying for one.
// Only where the toolkit would see the very same size: an X desktop with no
// scaling asked for; anywhere else the launcher asks the toolkit.

#include <QByteArray>
#include <QSize>

#include <functional>
#include <optional>

namespace tamblo::launcher {

// The primary screen in the pixels the toolkit lays windows out in; nothing when
// that cannot be told without the toolkit (no X display, a Wayland session, a
// scale factor or forced DPI asked for, several screens and none primary).
std::optional<QSize> screenSizeWithoutToolkit();

// Whether the environment leaves the toolkit on X at scale 1; `env` reads one
// variable (nothing when unset).
bool environmentAllowsFastPath(const std::function<std::optional<QByteArray>(const char*)>& env);

// The DPI that the desktop forces, 0 when none: "Xft.dpi" of the X resources,
// and "Xft/DPI" (in 1024ths) of the XSETTINGS property, which wins when both
// say. Nothing when the data cannot be read: the caller then asks the toolkit.
std::optional<double> forcedDpiOfResources(const QByteArray& resources);
std::optional<double> forcedDpiOfXSettings(const QByteArray& settings);

}  // namespace tamblo::launcher

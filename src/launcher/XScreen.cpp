/*
 * Reads the primary monitor's size straight from the X server, but only when the toolkit would
 * report the same size. screenSizeWithoutToolkit first rules out environment variables that change
 * scaling or platform. It then opens the display and takes the forced DPI from the X resources,
 * overridden by XSETTINGS when a settings manager owns the selection. RandR is asked for the
 * monitor only when that DPI is 0 or 96, and the display is closed before returning. Any failure
 * along the way gives nothing.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace tamblo::launcher {

namespace {

constexpr double kUnscaledDpi = 96.0;

// Both values read as no scaling: 0 means no DPI is forced.
bool isUnscaled(double dpi) { return dpi == 0.0 || dpi == kUnscaledDpi; }

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For example, "  96 \n" gives "96", and a string of blanks alone gives an empty view.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A whole number in text, or nothing.
std::optional<double> number(std::string_view text) {
    const std::string s(trimmed(text));
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // Trailing text or a non-finite value gives nothing: "96 dpi" and "inf" are both rejected.
    if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A window property whole, as bytes; nothing when it cannot be read.
std::optional<std::string> property(Display* dpy, Window w, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // 64 KiB at most: more than any settings list holds.
    if (XGetWindowProperty(dpy, w, name, 0, 16384, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
        Success)
        return std::nullopt;
    // Once the call succeeds, the returned buffer is freed with XFree on every path.
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    // An absent property reads as empty, which forcedDpiOfXSettings takes as 0.
    if (type == None) return std::string();
    // Data that is not 8-bit, or that runs past the 64 KiB read (after is non-zero), is refused.
    if (format != 8 || after != 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data), count);
}

// The desktop's forced DPI as the toolkit would take it; nothing when unknown.
std::optional<double> forcedDpi(Display* dpy, int screen) {
    const char* resources = XResourceManagerString(dpy);
    std::optional<double> dpi = forcedDpiOfResources(resources ? resources : "");
    if (!dpi) return std::nullopt;
    const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
    const Window owner = XGetSelectionOwner(dpy, XInternAtom(dpy, selection.c_str(), False));
    // When no settings manager owns the selection, the resources' value stands.
    if (owner == None) return dpi;
    const auto settings = property(dpy, owner, XInternAtom(dpy, "_XSETTINGS_SETTINGS", False));
    if (!settings) return std::nullopt;
    const auto fromSettings = forcedDpiOfXSettings(*settings);
    if (!fromSettings) return std::nullopt;
    // A non-zero XSETTINGS value wins; its 0 falls back to the resources, so Xft.dpi 120 with
    // Xft/DPI 0 gives 120.
    return *fromSettings != 0.0 ? fromSettings : dpi;
}

// The primary monitor's size, as the toolkit picks it.
std::optional<ScreenSize> primaryMonitor(Display* dpy, Window root) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(dpy, &eventBase, &errorBase) || !XRRQueryVersion(dpy, &major, &minor)) return std::nullopt;
    // Monitor lists need RandR 1.5 or later.
    if (major < 1 || (major == 1 && minor < 5)) return std::nullopt;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(dpy, root, True, &count);
    if (!monitors) return std::nullopt;
    std::optional<ScreenSize> size;
    for (int i = 0; i < count; ++i)
        if (monitors[i].primary || count == 1) size = ScreenSize{monitors[i].width, monitors[i].height};
    XRRFreeMonitors(monitors);
    return size;
}

}  // namespace

bool environmentAllowsFastPath(const std::function<std::optional<std::string>(const char*)>& env) {
    // Each of these can change the size the toolkit reports, or the platform it runs on.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "WAYLAND_DISPLAY"})
        if (env(name)) return false;
    // An unset QT_QPA_PLATFORM passes; a set one passes only as "xcb".
    if (const auto platform = env("QT_QPA_PLATFORM"); platform && *platform != "xcb") return false;
    if (const auto session = env("XDG_SESSION_TYPE"); session && *session == "wayland") return false;
    return true;
}

std::optional<double> forcedDpiOfResources(const std::string& resources) {
    double dpi = 0.0;
    std::string_view rest = resources;
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        const auto colon = line.find(':');
        // The key is trimmed, so "Xft.dpi :" still matches; any other key is skipped.
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
        const std::optional<double> value = number(line.substr(colon + 1));
        // One bad or negative value fails the whole list. Later lines override earlier ones, so
        // "Xft.dpi: 96" followed by "Xft.dpi: 120" gives 120.
        if (!value || *value < 0.0) return std::nullopt;
        dpi = *value;
    }
    return dpi;
}

std::optional<double> forcedDpiOfXSettings(const std::string& settings) {
    // Byte order, 3 unused, serial, count; then each setting: type, unused,
    // name length, name padded to 4, serial, value.
    if (settings.empty()) return 0.0;
    // Non-empty data shorter than the 12-byte header is refused.
    if (settings.size() < 12) return std::nullopt;
    const bool big = settings[0] == 'B';
    if (!big && settings[0] != 'l') return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(settings.data());
    const std::size_t size = settings.size();
    auto unsignedAt = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        // Bytes 00 01 read as 1 when big-endian and as 256 when little-endian.
        for (int i = 0; i < bytes; ++i) v = v << 8 | p[at + static_cast<std::size_t>(big ? i : bytes - 1 - i)];
        return v;
    };
    auto u16 = [&](std::size_t at) { return unsignedAt(at, 2); };
    auto u32 = [&](std::size_t at) { return unsignedAt(at, 4); };
    // Rounds up to a multiple of 4: 7 gives 8, and 8 stays 8.
    auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::uint32_t count = u32(8);
    std::size_t at = 12;
    double dpi = 0.0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 4 > size) return std::nullopt;
        const unsigned char type = p[at];
        const std::size_t nameLength = u16(at + 2);
        const std::size_t nameAt = at + 4;
        // For "Xft/DPI", nameLength 7 pads to 8, so the value begins 12 bytes after nameAt.
        at = nameAt + padded(nameLength) + 4;  // past the name and the setting's serial
        if (at > size) return std::nullopt;
        const std::string_view name(settings.data() + nameAt, nameLength);
        switch (type) {
            case 0:  // integer
                if (at + 4 > size) return std::nullopt;
                // The value is in 1024ths: 98304 / 1024 gives 96. It is read as signed, so a
                // negative value reaches the final check.
                if (name == "Xft/DPI") dpi = static_cast<std::int32_t>(u32(at)) / 1024.0;
                at += 4;
                break;
            case 1:  // string
                if (at + 4 > size) return std::nullopt;
                // A string value is a 4-byte length followed by that many bytes, padded to 4.
                at += 4 + padded(u32(at));
                break;
            case 2:  // colour
                // A colour holds four 16-bit channels, 8 bytes in all.
                at += 8;
                break;
            default: return std::nullopt;
        }
        if (at > size) return std::nullopt;
    }
    return dpi < 0.0 ? std::nullopt : std::optional<double>(dpi);
}

std::optional<ScreenSize> screenSizeWithoutToolkit() {
    const auto env = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    if (!environmentAllowsFastPath(env)) return std::nullopt;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return std::nullopt;
    const int screen = DefaultScreen(dpy);
    std::optional<ScreenSize> size;
    const std::optional<double> dpi = forcedDpi(dpy, screen);
    // The monitor is queried only when the DPI is known and unscaled; otherwise size stays empty.
    if (dpi && isUnscaled(*dpi)) size = primaryMonitor(dpy, RootWindow(dpy, screen));
    XCloseDisplay(dpy);
    return size;
}

}  // namespace tamblo::launcher

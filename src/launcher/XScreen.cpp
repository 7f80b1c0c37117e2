#include "XScreen.h"

#include <QByteArrayList>
#include <QtEndian>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <memory>

namespace tamblo::launcher {

namespace {

constexpr double kUnscaledDpi = 96.0;

bool isUnscaled(double dpi) { return dpi == 0.0 || dpi == kUnscaledDpi; }

// A window property whole, as bytes; nothing when it cannot be read.
std::optional<QByteArray> property(Display* dpy, Window w, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // 64 KiB at most: more than any settings list holds.
    if (XGetWindowProperty(dpy, w, name, 0, 16384, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
        Success)
        return std::nullopt;
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    if (type == None) return QByteArray();
    if (format != 8 || after != 0) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
}

// The desktop's forced DPI as the toolkit would take it; nothing when unknown.
std::optional<double> forcedDpi(Display* dpy, int screen) {
    const char* resources = XResourceManagerString(dpy);
    std::optional<double> dpi = forcedDpiOfResources(resources ? QByteArray(resources) : QByteArray());
    if (!dpi) return std::nullopt;
    const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(screen);
    const Window owner = XGetSelectionOwner(dpy, XInternAtom(dpy, selection.constData(), False));
    if (owner == None) return dpi;
    const auto settings = property(dpy, owner, XInternAtom(dpy, "_XSETTINGS_SETTINGS", False));
    if (!settings) return std::nullopt;
    const auto fromSettings = forcedDpiOfXSettings(*settings);
    if (!fromSettings) return std::nullopt;
    return *fromSettings != 0.0 ? fromSettings : dpi;
}

// The primary monitor's size, as the toolkit picks it.
std::optional<QSize> primaryMonitor(Display* dpy, Window root) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(dpy, &eventBase, &errorBase) || !XRRQueryVersion(dpy, &major, &minor)) return std::nullopt;
    if (major < 1 || (major == 1 && minor < 5)) return std::nullopt;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(dpy, root, True, &count);
    if (!monitors) return std::nullopt;
    std::optional<QSize> size;
    for (int i = 0; i < count; ++i)
        if (monitors[i].primary || count == 1) size = QSize(monitors[i].width, monitors[i].height);
    XRRFreeMonitors(monitors);
    return size;
}

}  // namespace

bool environmentAllowsFastPath(const std::function<std::optional<QByteArray>(const char*)>& env) {
    // Each of these can change the size the toolkit reports, or the platform it runs on.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "WAYLAND_DISPLAY"})
        if (env(name)) return false;
    if (const auto platform = env("QT_QPA_PLATFORM"); platform && *platform != "xcb") return false;
    if (const auto session = env("XDG_SESSION_TYPE"); session && *session == "wayland") return false;
    return true;
}

std::optional<double> forcedDpiOfResources(const QByteArray& resources) {
    double dpi = 0.0;
    for (const QByteArray& line : resources.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "Xft.dpi") continue;
        bool ok = false;
        dpi = line.mid(colon + 1).trimmed().toDouble(&ok);
        if (!ok || dpi < 0.0) return std::nullopt;
    }
    return dpi;
}

std::optional<double> forcedDpiOfXSettings(const QByteArray& settings) {
    // Byte order, 3 unused, serial, count; then each setting: type, unused,
    // name length, name padded to 4, serial, value.
    if (settings.isEmpty()) return 0.0;
    if (settings.size() < 12) return std::nullopt;
    const bool big = settings.at(0) == 'B';
    if (!big && settings.at(0) != 'l') return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(settings.constData());
    const qsizetype size = settings.size();
    auto u16 = [&](qsizetype at) { return big ? qFromBigEndian<quint16>(p + at) : qFromLittleEndian<quint16>(p + at); };
    auto u32 = [&](qsizetype at) { return big ? qFromBigEndian<quint32>(p + at) : qFromLittleEndian<quint32>(p + at); };
    auto padded = [](qsizetype n) { return (n + 3) & ~qsizetype(3); };
    const quint32 count = u32(8);
    qsizetype at = 12;
    double dpi = 0.0;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 4 > size) return std::nullopt;
        const uchar type = p[at];
        const qsizetype nameLength = u16(at + 2);
        const qsizetype nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;  // past the name and the setting's serial
        if (at > size) return std::nullopt;
        const QByteArray name(settings.constData() + nameAt, nameLength);
        switch (type) {
            case 0:  // integer
                if (at + 4 > size) return std::nullopt;
                if (name == "Xft/DPI") dpi = static_cast<qint32>(u32(at)) / 1024.0;
                at += 4;
                break;
            case 1:  // string
                if (at + 4 > size) return std::nullopt;
                at += 4 + padded(u32(at));
                break;
            case 2:  // colour
                at += 8;
                break;
            default: return std::nullopt;
        }
        if (at > size) return std::nullopt;
    }
    return dpi < 0.0 ? std::nullopt : std::optional<double>(dpi);
}

std::optional<QSize> screenSizeWithoutToolkit() {
    const auto env = [](const char* name) -> std::optional<QByteArray> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return QByteArray(v);
    };
    if (!environmentAllowsFastPath(env)) return std::nullopt;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return std::nullopt;
    const int screen = DefaultScreen(dpy);
    std::optional<QSize> size;
    const std::optional<double> dpi = forcedDpi(dpy, screen);
    if (dpi && isUnscaled(*dpi)) size = primaryMonitor(dpy, RootWindow(dpy, screen));
    XCloseDisplay(dpy);
    return size;
}

}  // namespace tamblo::launcher

#pragma once
// What the benches read back from the X server: rows of the screen's pixels,
// as the display shows them, and a pixel where a window paints.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace bench {

std::int64_t steadyNs();

class XFrame {
public:
    XFrame();  // the display of $DISPLAY; ok() says whether it opened
    ~XFrame();
    XFrame(const XFrame&) = delete;
    XFrame& operator=(const XFrame&) = delete;

    bool ok() const { return conn_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    xcb_connection_t* connection() const { return conn_; }
    xcb_window_t root() const { return root_; }

    // Every fourth pixel of a few rows spread over the screen.
    std::vector<std::uint32_t> sample();
    // Share of `a`'s pixels that `b` holds alike (0..1).
    static double likeness(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
    // One pixel of the screen, 0xRRGGBB.
    std::uint32_t pixel(int x, int y);

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace bench

/*
 * Opens an XCB connection to the default display, keeps the chosen screen's root window and size,
 * and reads its pixels back with GetImage. sample() requests evenly spaced one-pixel-high rows,
 * then keeps every fourth pixel masked to 24 bits. likeness() compares two such samples position
 * by position. A failed connection leaves conn_ null, which ok() reports.
 */
#include "XFrame.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace bench {

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

XFrame::XFrame() {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps the root iterator to the screen number that xcb_connect chose.
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    conn_ = c;
    root_ = it.data->root;
    width_ = it.data->width_in_pixels;
    height_ = it.data->height_in_pixels;
}

XFrame::~XFrame() {
    if (conn_) xcb_disconnect(conn_);
}

std::vector<std::uint32_t> XFrame::sample() {
    constexpr int kRows = 12, kStep = 4;
    std::vector<std::uint32_t> out;
    out.reserve(kRows * (width_ / kStep + 1));
    // Asked all at once, then read: one round trip's wait for the lot.
    xcb_get_image_cookie_t cookies[kRows];
    for (int r = 0; r < kRows; ++r) {
        // Each row sits at the centre of its band: with height 1080 and 12 rows, r = 0 gives y =
        // 45 and r = 11 gives y = 1035.
        const int y = height_ * (2 * r + 1) / (2 * kRows);
        cookies[r] = xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, static_cast<std::int16_t>(y),
                                   static_cast<std::uint16_t>(width_), 1, ~0u);
    }
    for (auto& cookie : cookies) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(conn_, cookie, nullptr);
        if (!reply) continue;
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
        // The data length is in bytes; dividing by 4 assumes 32-bit pixels.
        const int n = xcb_get_image_data_length(reply) / 4;
        // The mask drops the top byte so only RGB is compared.
        for (int x = 0; x < n; x += kStep) out.push_back(data[x] & 0xFFFFFF);
        std::free(reply);
    }
    return out;
}

double XFrame::likeness(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Samples of different length, as after a screen size change, count as wholly unlike.
    if (a.empty() || a.size() != b.size()) return 0.0;
    std::size_t same = 0;
    for (std::size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
    return static_cast<double>(same) / static_cast<double>(a.size());
}

std::uint32_t XFrame::pixel(int x, int y) {
    auto cookie = xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(x),
                                static_cast<std::int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(conn_, cookie, nullptr);
    if (!reply) return 0;
    std::uint32_t v = 0;
    // Fewer than 4 bytes of data leaves v at 0.
    if (xcb_get_image_data_length(reply) >= 4) std::memcpy(&v, xcb_get_image_data(reply), 4);
    std::free(reply);
    return v & 0xFFFFFF;
}

}  // namespace bench

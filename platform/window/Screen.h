#pragma once
// The size of the drawn frame in pixels. The window sets it; headless runs keep a phone-landscape size
// so that layouts, hit tests and cameras behave as on a device.
namespace wc {

class Screen {
public:
    static constexpr int kHeadlessWidth = 1280;
    static constexpr int kHeadlessHeight = 720;

    static int width();
    static int height();
    // Pixels per inch as the display reports it (96 when unknown).
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

} // namespace wc

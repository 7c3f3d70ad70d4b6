#pragma once
// How a test's window opens: at the test's size, without vsync or sound, and played by the test's own
// touches alone (another test's window taking the display's focus must not let go of them).
#include <string>

#include "platform/window/Window.h"

namespace wc::test {

inline WindowOptions TestWindowOptions(int width, int height, std::string title) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.audio = false;
    o.desktopInput = false;
    o.title = std::move(title);
    return o;
}

} // namespace wc::test

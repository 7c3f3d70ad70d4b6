/*
 * Keeps the frame size and dpi in one static State shared by all callers; the setters raise sizes
 * to at least 1 and replace a non-positive dpi with 96.
 */
#include "platform/window/Screen.h"

#include <algorithm>

namespace wc {
namespace {
struct State {
    int width = Screen::kHeadlessWidth;
    int height = Screen::kHeadlessHeight;
    float dpi = 96;
};
State& S() {
    static State s;
    return s;
}
} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetSize(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96; }

} // namespace wc

#pragma once
// Keys by the names scripts, bindings and the game use ("LeftShift", "W", "UpArrow", "Space").
#include <string_view>

namespace wc {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Unknown names throw std::invalid_argument naming the key and listing a few known ones.
KeyCode FromName(std::string_view name);
std::string_view KeyName(KeyCode key);

} // namespace wc

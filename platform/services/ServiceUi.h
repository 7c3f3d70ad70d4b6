#pragma once
// The few widgets the services draw over the game (a full-screen advert, the banner, the rating
// dialog): an overlay canvas of its own above the game's canvases, panels, labels and buttons, laid out
// on a 1280 x 720 reference that follows the screen's height.
#include <functional>
#include <string>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

namespace wc {

class Button;
class GameObject;
class Image;
class Scene;
class Text;

namespace service_ui {

// A root object with its canvas; `sortingOrder` above the game's own overlays.
GameObject& Overlay(Scene& scene, const std::string& name, int sortingOrder);
// A rounded panel centred at `position` from the anchor point (0..1 each way) of the parent.
Image& Panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
             float radius = 0);
// A panel that covers its parent.
Image& Cover(GameObject& parent, const std::string& name, Rgba color);
// A label that fills its parent (inset by `inset`).
Text& Label(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Rgba color,
            bool bold = true, float inset = 8);
// A panel with a centred label that runs `onClick` when tapped.
Button& PushButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
                   const std::string& label, float fontSize, Rgba labelColor, std::function<void()> onClick);

} // namespace service_ui
} // namespace wc

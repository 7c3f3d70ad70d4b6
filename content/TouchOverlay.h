#pragma once
// The touch controls of the "Game" scene, built from assets/ui/touch_overlay.json: a canvas laid out as
// a phone game lays out its thumbs' controls, steering bottom-left, pedals bottom-right, the read-outs
// in the middle and the menu buttons at the top. Every widget is a named scene object; `field` in the
// data names the touch hub's field each one becomes ("forward", "Cluth", "analog", ...).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

class GameObject;
class Scene;

struct TouchOverlayParts {
    GameObject* root = nullptr;
    // The hub's field name -> its object.
    std::map<std::string, GameObject*, std::less<>> fields;
    // The drone view's controls with everything under them: the overlay fade leaves them as they are.
    std::vector<GameObject*> droneButtons;

    // The object for a hub field; throws std::out_of_range naming the field when the layout lacks it.
    GameObject& field(std::string_view name) const;
};

// Throws DataError naming the file, the widget and the field when the layout data is wrong.
TouchOverlayParts BuildTouchOverlayParts(Scene& scene, const std::filesystem::path& layout = "ui/touch_overlay.json");
GameObject& BuildTouchOverlay(Scene& scene);

} // namespace wc

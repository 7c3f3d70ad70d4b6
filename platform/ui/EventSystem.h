#pragma once
// Routes touches (the mouse is finger 0) and bound keys to the widgets of the scene's canvases. A touch
// goes to the topmost widget under it when it begins, and every later event of that touch goes to the
// same widget wherever the finger slides, so two thumbs hold two buttons. The release reaches the
// widget even off its rectangle; a click needs the release on it. A widget that is hidden while held
// gets its release at once, so a hidden button never stays pressed.
#include <map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerEvents.h"

namespace wc {

class GameObject;
class Graphic;
class InputField;

class EventSystem final : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // Once a frame (every canvas asks; the first asking does it).
    void Process();
    // Now, whatever the frame (tests).
    void ProcessNow();

    // Every graphic of the active canvases in drawing order (canvases by sorting order, then hierarchy).
    std::vector<Graphic*> DrawOrder() const;
    // The topmost hit-testable graphic under a screen point.
    Graphic* Raycast(Vec2 screenPoint) const;
    bool IsPointerOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // The object a pointer is holding, or nullptr.
    GameObject* pressedObject(int pointerId) const;

    void SetFocus(InputField* field);
    InputField* focused() const;

    // Sends an event to every handler of that kind on the object.
    static void SendPointerDown(GameObject& target, const PointerEventData& e);
    static void SendPointerUp(GameObject& target, const PointerEventData& e);
    static void SendPointerClick(GameObject& target, const PointerEventData& e);
    static void SendDrag(GameObject& target, const PointerEventData& e);
    // The object that takes pointer events for a hit on `hit`: it or its nearest parent with a handler.
    static GameObject* HandlerFor(GameObject& hit);

private:
    struct Capture {
        Ref<GameObject> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };

    void Layout();
    void RouteTouches();
    void RouteBindings();
    void RouteTyping();
    void Press(int pointerId, Vec2 position);
    void Release(int pointerId, Vec2 position, bool click);
    void ReleaseHidden();

    Scene& scene_;
    std::map<int, Capture> captures_;
    Ref<InputField> focused_;
    std::uint64_t processedFrame_ = ~std::uint64_t{0};
};

} // namespace wc

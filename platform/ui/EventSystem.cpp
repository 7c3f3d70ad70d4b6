/*
 * Turns the frame's input into calls on the handlers of widgets. `captures_` ties each pointer id
 * to the object that took its press; later events are sent by that id, not by position, until a
 * release erases the entry. Touches and bound keys share this map, with key ids kept negative to
 * hold them apart from fingers. Hit tests read the drawing order from its end, and typed text goes
 * to the focused field after the pointers are dealt with.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputBinding.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIRect.h"

namespace wc {
namespace {

template <class Handler, class Fn>
void ForEachHandler(GameObject& target, Fn&& fn) {
    // A handler may hide or destroy things: walk a copy of the component list.
    std::vector<Component*> components;
    for (const auto& c : target.components())
        if (c->alive()) components.push_back(c.get());
    for (Component* c : components)
        if (auto* h = c->As<Handler>()) fn(*h);
}

// One of the four kinds is enough, and a disabled component counts too, so its object takes the
// press instead of a parent.
bool HasHandler(const GameObject& g) {
    for (const auto& c : g.components()) {
        if (!c->alive()) continue;
        Component* p = c.get();
        if (p->As<IPointerDownHandler>() || p->As<IPointerUpHandler>() || p->As<IPointerClickHandler>() || p->As<IDragHandler>())
            return true;
    }
    return false;
}

// Parents go in before their children, so children are drawn on top. An inactive object drops its
// whole subtree, while a disabled graphic drops out alone.
void CollectGraphics(GameObject& g, std::vector<Graphic*>& out) {
    if (!g.activeSelf()) return;
    for (Graphic* graphic : g.GetComponents<Graphic>())
        if (graphic->enabled()) out.push_back(graphic);
    for (Transform* child : g.transform().children()) CollectGraphics(child->gameObject(), out);
}

// Instance 5 gets -11 for its key and -12 for its pad button, so each has a capture of its own.
int BindingPointer(const InputBinding& b, bool pad) { return -1 - static_cast<int>(b.instanceId() * 2 + (pad ? 1 : 0)); }

} // namespace

void EventSystem::SendPointerDown(GameObject& t, const PointerEventData& e) {
    ForEachHandler<IPointerDownHandler>(t, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}
void EventSystem::SendPointerUp(GameObject& t, const PointerEventData& e) {
    ForEachHandler<IPointerUpHandler>(t, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
}
void EventSystem::SendPointerClick(GameObject& t, const PointerEventData& e) {
    ForEachHandler<IPointerClickHandler>(t, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}
void EventSystem::SendDrag(GameObject& t, const PointerEventData& e) {
    ForEachHandler<IDragHandler>(t, [&](IDragHandler& h) { h.OnDrag(e); });
}

// The canvas is the last object asked: it may take the event itself, but nothing above it can.
GameObject* EventSystem::HandlerFor(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (HasHandler(g)) return &g;
        if (g.GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

void EventSystem::Process() {
    if (processedFrame_ == Time::frameCount()) return;
    // Marked before the work, so a handler that calls Process again in this frame returns at once.
    processedFrame_ = Time::frameCount();
    ProcessNow();
}

void EventSystem::ProcessNow() {
    // The order matters: hit tests need this frame's rectangles, hidden widgets let go before a
    // drag could reach them, and typing comes last so that a field focused by this frame's touch
    // gets its text.
    Layout();
    ReleaseHidden();
    RouteTouches();
    RouteBindings();
    RouteTyping();
}

void EventSystem::Layout() {
    // A canvas inside another is laid out with it.
    for (Canvas* c : scene_.FindObjectsOfType<Canvas>()) {
        const Transform* p = c->transform().parent();
        if (!p || !p->gameObject().GetComponentInParent<Canvas>(true)) c->Layout();
    }
}

std::vector<Graphic*> EventSystem::DrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene_.FindObjectsOfType<Canvas>()) {
        const Transform* p = c->transform().parent();
        if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        if (c->enabled()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : roots) CollectGraphics(c->gameObject(), out);
    return out;
}

// Walks the drawing order backwards. A graphic without a handler still covers what lies beneath
// it; clearing `raycastTarget` lets a touch through.
Graphic* EventSystem::Raycast(Vec2 p) const {
    const std::vector<Graphic*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        if (UIRect* r = g->rect(); r && r->Contains(p)) return g;
    }
    return nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = captures_.find(pointerId);
    return it == captures_.end() ? nullptr : it->second.target.get();
}

InputField* EventSystem::focused() const { return focused_.get(); }

void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    // The new field is in place before the old one is told, so code run by DeactivateInputField
    // already reads the new focus.
    focused_ = field;
    if (old && old != field) old->DeactivateInputField();
}

void EventSystem::Press(int pointerId, Vec2 position) {
    Graphic* hit = Raycast(position);
    // A press elsewhere, even on empty space, ends typing, which is why this comes before the
    // returns below.
    if (InputField* f = focused_.get()) {
        const bool onField = hit && hit->transform().IsChildOf(f->transform());
        if (!onField) f->DeactivateInputField();
    }
    if (!hit) return;
    GameObject* target = HandlerFor(hit->gameObject());
    if (!target) return;
    // Recorded before the event goes out, so a handler that asks for pressedObject already gets
    // the target.
    captures_[pointerId] = Capture{target, position, position};
    SendPointerDown(*target, PointerEventData{pointerId, position, position, Vec2::zero()});
}

void EventSystem::Release(int pointerId, Vec2 position, bool click) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    // Copied and erased before the handlers run, so a release made from inside one finds no
    // capture and cannot send a second up.
    const Capture c = it->second;
    captures_.erase(it);
    GameObject* target = c.target.get();
    if (!target) return;
    const PointerEventData e{pointerId, position, c.pressPosition, position - c.lastPosition};
    SendPointerUp(*target, e);
    // Asked after the up event, whose handler may have hidden the object.
    if (!click || !target->activeInHierarchy()) return;
    // Comparing handlers, not graphics, lets a press on a button's label and a release on its
    // background count as one click.
    if (Graphic* hit = Raycast(position))
        if (HandlerFor(hit->gameObject()) == target) SendPointerClick(*target, e);
}

void EventSystem::ReleaseHidden() {
    // Ids are gathered first because Release erases from the map this loop walks.
    std::vector<int> hidden;
    for (const auto& [id, c] : captures_)
        if (!c.target || !c.target->activeInHierarchy()) hidden.push_back(id);
    for (int id : hidden) Release(id, captures_[id].lastPosition, false);
}

void EventSystem::RouteTouches() {
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
        case TouchPhase::Began:
            // A capture left under this finger id ends without a click before the new press
            // replaces it, so its widget still gets its up event.
            Release(t.fingerId, t.position, false);
            Press(t.fingerId, t.position);
            break;
        case TouchPhase::Moved: {
            auto it = captures_.find(t.fingerId);
            if (it == captures_.end()) break;
            Capture& c = it->second;
            // The event takes its delta before `lastPosition` moves on; the other way round it
            // would be zero.
            const PointerEventData e{t.fingerId, t.position, c.pressPosition, t.position - c.lastPosition};
            c.lastPosition = t.position;
            if (GameObject* target = c.target.get()) SendDrag(*target, e);
            break;
        }
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended: Release(t.fingerId, t.position, true); break;
        case TouchPhase::Canceled: Release(t.fingerId, t.position, false); break;
        }
    }
    // A finger that vanished without lifting (input reset) lets go of its widget.
    std::vector<int> gone;
    for (const auto& capture : captures_) {
        const int id = capture.first;
        // Bound keys have negative ids and are not among the touches, so without this they would
        // be let go at once.
        if (id < 0) continue;
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        if (!present) gone.push_back(id);
    }
    for (int id : gone) Release(id, captures_[id].lastPosition, false);
}

void EventSystem::RouteBindings() {
    for (InputBinding* b : scene_.FindObjectsOfType<InputBinding>()) {
        if (!b->enabled()) continue;
        for (const bool pad : {false, true}) {
            const int code = pad ? b->gamepadCode() : b->keyCode();
            if (code < 0) continue;
            const bool down = pad ? Input::GetGamepadButtonDown(static_cast<GamepadButton>(code))
                                  : Input::GetKeyDown(static_cast<KeyCode>(code));
            const bool up = pad ? Input::GetGamepadButtonUp(static_cast<GamepadButton>(code))
                                : Input::GetKeyUp(static_cast<KeyCode>(code));
            if (!down && !up) continue;
            const int id = BindingPointer(*b, pad);
            Vec2 at;
            if (UIRect* r = b->GetComponent<UIRect>()) at = r->laidOutScreenRect().center();
            // Down is handled before up, so a key tapped within one frame still sends down, up and
            // click.
            if (down && !captures_.contains(id)) {
                if (GameObject* target = HandlerFor(b->gameObject())) {
                    captures_[id] = Capture{target, at, at};
                    SendPointerDown(*target, PointerEventData{id, at, at, Vec2::zero()});
                }
            }
            if (up && captures_.contains(id)) {
                GameObject* target = captures_[id].target.get();
                captures_.erase(id);
                if (!target) continue;
                const PointerEventData e{id, at, at, Vec2::zero()};
                SendPointerUp(*target, e);
                // A key press is a tap on the widget: it clicks too.
                if (target->activeInHierarchy()) SendPointerClick(*target, e);
            }
        }
    }
}

void EventSystem::RouteTyping() {
    InputField* f = focused_.get();
    if (!f) return;
    // A field hidden or disabled while focused is let go and gets none of this frame's text.
    if (!f->isActiveAndEnabled()) {
        f->DeactivateInputField();
        return;
    }
    f->Type(Input::inputString(), Input::GetKeyDown(KeyCode::Backspace), Input::GetKeyDown(KeyCode::Return));
}

} // namespace wc

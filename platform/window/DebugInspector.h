#pragma once
// The debug inspector (F1): the active scene's objects as a tree and, for the one picked, every
// component with its reflected fields, live; booleans and numbers can be changed in place.
#include "platform/core/Object.h"

namespace wc {

class GameObject;
class Scene;

class DebugInspector {
public:
    bool visible = false;
    // Draws the inspector window into the current ImGui frame.
    void Draw(Scene* scene);
    // Shows this object's fields (as a click on it in the tree does).
    void Select(GameObject* object);

private:
    void Tree(GameObject& g);
    void Fields(GameObject& g);
    Ref<GameObject> selected_;
};

} // namespace wc

/*
 * Declares the scene's basic object: a name, a layer, a tag, an active flag, one transform and a
 * list of components. The typed lookups scan that list and follow the transform's parent and child
 * links to search the hierarchy. They skip components that are already destroyed, and unless asked
 * otherwise they skip inactive objects too. The templates for Component at the end forward to the
 * same lookups on the owning object.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace wc {

// Declarations are enough here, as the header uses these types only through pointers and
// references.
class Scene;
struct ComponentType;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Guarded: nothing happens when the state is already the one asked for.
    void SetActive(bool active);

    template <class T> T* AddComponent();
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // "Root/Child/Grandchild", used by traces and error messages.
    std::string path() const;

private:
    // Scene and Transform reach the private state directly, for example to report a parent change.
    friend class Scene;
    friend class Transform;
    void OnParentChanged(bool wasActiveInHierarchy);
    Component* Attach(std::shared_ptr<Component> component);

    Scene* scene_ = nullptr;
    // A plain pointer that does not own; transform() dereferences it unchecked, so it must be set
    // before use.
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    // Kept in the order of adding, which decides which component GetComponent finds first.
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* GameObject::AddComponent() {
    // The search functions rely on a single transform, so a second one is refused at compile time.
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its transform");
    return static_cast<T*>(Attach(std::make_shared<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    // The transform has its own pointer, so asking for it needs no scan of the list.
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_->alive() ? transform_ : nullptr;
    } else {
        for (const auto& c : components_)
            if (c->alive())
                if (T* typed = c->template As<T>()) return typed;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (c->alive())
            if (T* typed = c->template As<T>()) found.push_back(typed);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive child returns null here and the search goes on with its next sibling.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    // Depth first: the object itself, then each child with its whole subtree before the next
    // child.
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    // The order matches GetComponentInChildren, so the first entry here is what that one returns.
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_->children())
        for (T* sub : child->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(sub);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        // Skips only this level: an inactive object can still have an active parent that holds the
        // component.
        if (!includeInactive && !g.activeInHierarchy()) continue;
        if (T* found = g.GetComponent<T>()) return found;
    }
    return nullptr;
}

// These bodies need the full GameObject, so they stand after it; the component must already be
// attached, since gameObject_ is used unchecked.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject_->GetComponentInParent<T>(inc); }

} // namespace wc

/*
 * Keeps an object's activity and components in step with its scene. SetActive and OnParentChanged
 * compare the effective activity before and after a change and tell the scene only when it differs
 * and the scene itself is active. Both ways of adding a component end in Attach.
 */
#include "platform/core/GameObject.h"

#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the whole branch below it inactive.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !alive()) return;
    const bool was = activeInHierarchy();
    // Under an inactive parent this flips the flag alone; the effect shows once the parent becomes
    // active.
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was == now || !scene_->isActive()) return;
    if (now) scene_->ActivateTree(*this);
    else scene_->DeactivateTree(*this);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (wasActiveInHierarchy == now || !scene_->isActive()) return;
    if (now) scene_->ActivateTree(*this);
    else scene_->DeactivateTree(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) { return Attach(type.create()); }

Component* GameObject::Attach(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    // The owner and class index are set before OnAttached and the registration, so both see a
    // complete component.
    raw->gameObject_ = this;
    raw->classIndex_ = component_class::IndexOf(typeid(*raw));
    components_.push_back(std::move(component));
    raw->OnAttached();
    scene_->RegisterComponent(*raw);
    return raw;
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

} // namespace wc

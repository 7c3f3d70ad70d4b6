#pragma once
#include <string_view>

#include "platform/core/ComponentClass.h"
#include "platform/core/Object.h"

namespace wc {

class GameObject;
class Transform;
class Reflector;
class CloneMap;

// Declares a component's type name (the name scripts, data files and traces use).
#define WC_COMPONENT(T)                                                        \
public:                                                                        \
    static constexpr std::string_view TypeName = #T;                           \
    std::string_view typeName() const override { return TypeName; }           \
                                                                               \
private:

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    virtual std::string_view typeName() const = 0;
    // The component's public fields and operations (see Reflect.h).
    virtual void Reflect(Reflector& r) {}
    // A template copy: by default the reflected fields, with references inside the copied tree remapped.
    virtual void CopyFrom(const Component& source, const CloneMap& map);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // This component as a T, or nullptr: a table look-up once the pair has been seen.
    template <class T> T* As() {
        const std::ptrdiff_t offset = component_class::OffsetIn<T>(this, classIndex_);
        return offset == component_class::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
    }
    // The number of its concrete class (see ComponentClass.h).
    int classIndex() const { return classIndex_; }

protected:
    // Called once the component sits on its game object, before any lifecycle call.
    virtual void OnAttached() {}
    // Called when its game object becomes active in the hierarchy, and when it stops being (for
    // components that are not behaviours but still hold outside state: bodies, sources, renderers).
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Called when the component is destroyed, before it is released.
    virtual void OnRemoved() {}
    bool isActivated() const { return activated_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    int classIndex_ = 0;
    bool activated_ = false;
};

} // namespace wc

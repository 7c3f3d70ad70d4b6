#pragma once
// Base of everything that lives in a scene. Objects are owned through shared_ptr by their scene (game
// objects) or their game object (components); everyone else holds a Ref, which reads as absent once the
// object is destroyed or its scene is unloaded.
#include <cstdint>
#include <memory>

namespace wc {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment Destroy is called; the memory goes at the end of the frame.
    bool alive() const { return !destroyed_; }
    // Creation order, used to keep the order of behaviours within a step deterministic.
    std::uint64_t instanceId() const { return instanceId_; }

protected:
    friend class Scene;
    friend class GameObject;
    void MarkDestroyed() { destroyed_ = true; }

private:
    std::uint64_t instanceId_ = 0;
    bool destroyed_ = false;
};

// A liveness-checked reference to an object. Copyable, comparable, null by default.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.get()); }

    Ref& operator=(T* object) { Reset(object); return *this; }
    Ref& operator=(std::nullptr_t) { Reset(nullptr); return *this; }

    // Reading needs no complete T, so a header may hold a Ref to a class it only declares.
    T* get() const {
        if (!object_ || owner_.expired() || !object_->alive()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void Reset(T* object) {
        ptr_ = object;
        object_ = object ? static_cast<Object*>(object) : nullptr;
        owner_.reset();
        if (object_) owner_ = object_->weak_from_this();
    }

    T* ptr_ = nullptr;
    Object* object_ = nullptr;
    std::weak_ptr<Object> owner_;
};

} // namespace wc

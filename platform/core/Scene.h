#pragma once
// A scene: the game objects of one level, their lifecycle and the systems (physics world, ...) that
// belong to it. Nothing of a scene survives its unloading.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Behaviour;

// Per-scene machinery that steps with the physics (the physics world) or keeps per-scene state.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every behaviour's FixedUpdate of a physics step.
    virtual void FixedStep(float dt) {}
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // A scene being built in the background is not yet active: its objects get no lifecycle calls.
    bool isActive() const { return active_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // A deep copy of `original` (from any scene or the template library) with its components' fields.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Destroys an object with its children, or one component.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Changes whenever an object or component comes or goes or an object changes parent, in any scene:
    // what caches a piece of the hierarchy (a canvas's rectangles) rebuilds when it moved on.
    static std::uint64_t structureVersion();
    static void NoteStructureChanged();

    std::vector<GameObject*> rootObjects() const;
    // Finds an object by its path from a root ("City/Gate").
    GameObject* Find(std::string_view path) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    // Every live component, in creation order (scripts look types up by name through this).
    std::vector<Component*> AllComponents(bool includeInactive) const;

    template <class S> S& System();
    template <class S> S* FindSystem() const;
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systemList_; }

    // Driven by the runtime.
    void Activate();
    void RunPendingStarts();
    void FixedUpdate(float dt);
    void Update();
    void LateUpdate();
    void ReleaseDestroyed();

private:
    friend class GameObject;
    friend class Behaviour;
    void ActivateTree(GameObject& g);
    void DeactivateTree(GameObject& g);
    void RegisterComponent(Component& c);
    void DestroyTree(GameObject& g);
    void RemoveComponent(Component& c);
    void QueueStart(Behaviour& b);
    template <class Fn> void ForEachRunning(Fn&& fn);
    // Creation order of objects, then of the components on each: the order finding by type reports.
    static bool Before(const Component* a, const Component* b);
    static bool Listed(const Component* c, bool includeInactive);
    const std::vector<Component*>* ListOf(int classIndex) const {
        const auto i = static_cast<std::size_t>(classIndex);
        return i < byClass_.size() ? &byClass_[i] : nullptr;
    }

    std::string name_;
    bool active_ = false;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;     // creation order
    std::vector<Behaviour*> pendingStarts_;
    std::vector<std::shared_ptr<Object>> graveyard_;  // destroyed this frame, released at its end
    bool hasDestroyed_ = false;
    // The live components of each concrete class (by its number), in the order `Before` gives, so that
    // finding objects of a type reads the lists of the classes that are one instead of every object.
    std::vector<std::vector<Component*>> byClass_;
    std::vector<SceneSystem*> systems_;  // by SystemIndex<S>()
    std::vector<std::unique_ptr<SceneSystem>> systemList_;
};

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // No other class is a T: its own list is the answer.
        std::vector<T*> typed;
        if (const std::vector<Component*>* list = ListOf(component_class::IndexOf<T>()))
            for (Component* c : *list)
                if (Listed(c, includeInactive)) typed.push_back(static_cast<T*>(c));
        return typed;
    }
    std::vector<std::pair<Component*, T*>> found;
    int classes = 0;
    for (const auto& list : byClass_) {
        if (list.empty() || !list.front()->template As<T>()) continue;
        ++classes;
        for (Component* c : list)
            if (Listed(c, includeInactive)) found.emplace_back(c, c->template As<T>());
    }
    if (classes > 1)
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (const auto& f : found) typed.push_back(f.second);
    return typed;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        if (const std::vector<Component*>* list = ListOf(component_class::IndexOf<T>()))
            for (Component* c : *list)
                if (Listed(c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    Component* first = nullptr;
    for (const auto& list : byClass_) {
        if (list.empty() || !list.front()->template As<T>()) continue;
        for (Component* c : list)
            if (Listed(c, includeInactive)) {
                if (!first || Before(c, first)) first = c;
                break;
            }
    }
    return first ? first->template As<T>() : nullptr;
}

// A small number per system type, so that finding a scene's system is an index, not a hash of its name.
int NextSystemIndex();
template <class S>
int SystemIndex() {
    static const int index = NextSystemIndex();
    return index;
}

template <class S>
S& Scene::System() {
    if (S* existing = FindSystem<S>()) return *existing;
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    const auto index = static_cast<std::size_t>(SystemIndex<S>());
    if (index >= systems_.size()) systems_.resize(index + 1, nullptr);
    systems_[index] = system.get();
    systemList_.push_back(std::move(system));
    return ref;
}

template <class S>
S* Scene::FindSystem() const {
    const auto index = static_cast<std::size_t>(SystemIndex<S>());
    return index < systems_.size() ? static_cast<S*>(systems_[index]) : nullptr;
}

} // namespace wc

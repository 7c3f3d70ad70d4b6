/*
 * Owns the game objects of a scene and takes their components through activation, start, per-frame
 * calls and destruction. Objects are held by shared pointers in objects_, while behaviours_,
 * pendingStarts_ and byClass_ hold raw pointers into them. Destroying therefore happens in two
 * stages: the Destroy calls run the callbacks and mark things dead at once, and ReleaseDestroyed
 * later purges the lists and frees the memory. Until then dead entries stay listed, which is why
 * the walks here test alive().
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

namespace {
// One counter for all scenes. It rises whenever a component is registered or removed, so an
// unchanged value means the set of components is unchanged too.
std::uint64_t theStructureVersion = 0;
}

int NextSystemIndex() {
    static int next = 0;
    return next++;
}

std::uint64_t Scene::structureVersion() { return theStructureVersion; }
void Scene::NoteStructureChanged() { ++theStructureVersion; }

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Runs the removal callbacks while the systems and the lists still exist.
    for (GameObject* root : rootObjects()) DestroyTree(*root);
    // Bodies and sources leave their systems as their objects go, so the systems are released last.
    behaviours_.clear();
    pendingStarts_.clear();
    objects_.clear();
    byClass_.clear();
    systems_.clear();
    systemList_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    // The reference stays good when objects_ grows, since the vector moves only the shared
    // pointers and not the object.
    GameObject& g = *object;
    objects_.push_back(std::move(object));
    auto transform = std::make_shared<Transform>();
    g.transform_ = transform.get();
    g.Attach(std::move(transform));
    if (parent) g.transform_->SetParent(parent, false);
    return g;
}

namespace {
struct ClonePair {
    const Component* original;
    Component* copy;
};

// First of two passes: builds the objects and components and records each original with its copy
// in `map`. Fields wait for the second pass, because a component on the root may refer to a child
// that is not yet made.
GameObject& CloneTree(Scene& scene, const GameObject& original, Transform* parent, CloneMap& map,
                      std::vector<ClonePair>& pairs, bool isRoot) {
    GameObject& copy = scene.CreateGameObject(original.name, nullptr);
    // The copied root stays inactive until every field is in place, so Awake sees a finished object.
    if (isRoot) copy.SetActive(false);
    else copy.SetActive(original.activeSelf());
    copy.layer = original.layer;
    copy.tag = original.tag;
    if (parent) copy.transform().SetParent(parent, false);
    const Transform& from = original.transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    map.Add(&original, &copy);
    map.Add(&from, &copy.transform());
    for (const auto& c : original.components()) {
        // CreateGameObject has already given the copy its transform, and its values were set
        // above.
        if (!c->alive() || c.get() == &from) continue;
        const ComponentType* type = TypeRegistry::Find(c->typeName());
        if (!type) throw std::logic_error("component type not registered: " + std::string(c->typeName()));
        Component* made = copy.AddComponent(*type);
        map.Add(c.get(), made);
        pairs.push_back({c.get(), made});
    }
    for (Transform* child : from.children())
        if (child->gameObject().alive()) CloneTree(scene, child->gameObject(), &copy.transform(), map, pairs, false);
    return copy;
}
} // namespace

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<ClonePair> pairs;
    GameObject& copy = CloneTree(*this, original, parent, map, pairs, true);
    for (const ClonePair& p : pairs) p.copy->CopyFrom(*p.original, map);
    // Only now can the copy become active; a template that is itself inactive gives an inactive
    // copy.
    copy.SetActive(original.activeSelf());
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    CloneMap map;
    std::vector<ClonePair> pairs;
    GameObject& copy = CloneTree(*this, original, parent, map, pairs, true);
    // Placed before activation, so the callbacks see the final position. The transform is not
    // among the pairs, so CopyFrom does not undo this.
    copy.transform().SetPositionAndRotation(position, rotation);
    for (const ClonePair& p : pairs) p.copy->CopyFrom(*p.original, map);
    copy.SetActive(original.activeSelf());
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (!object.alive() || &object.scene() != this) return;
    // Only the top of the tree is unlinked from its parent; the links below it join objects that
    // all go together.
    if (Transform* parent = object.transform().parent()) std::erase(parent->children_, &object.transform());
    object.transform().parent_ = nullptr;
    DestroyTree(object);
}

void Scene::Destroy(Component& component) {
    if (!component.alive()) return;
    if (dynamic_cast<Transform*>(&component)) throw std::logic_error("a transform goes only with its object");
    RemoveComponent(component);
}

// The whole tree is deactivated before any component is removed, so OnDeactivated can still reach
// living neighbours. Children are then destroyed before the object's own components, from a copied
// list because callbacks may change the hierarchy.
void Scene::DestroyTree(GameObject& g) {
    if (!g.alive()) return;
    if (active_ && g.activeInHierarchy()) DeactivateTree(g);
    for (Transform* child : std::vector<Transform*>(g.transform().children())) DestroyTree(child->gameObject());
    for (const auto& c : g.components_) RemoveComponent(*c);
    g.MarkDestroyed();
    hasDestroyed_ = true;
}

void Scene::RemoveComponent(Component& c) {
    if (!c.alive()) return;
    if (c.activated_) {
        // The flag is cleared before the callback, so a nested call cannot deactivate the
        // component a second time.
        c.activated_ = false;
        c.OnDeactivated();
    }
    c.OnRemoved();
    c.MarkDestroyed();
    NoteStructureChanged();
    hasDestroyed_ = true;
}

// Orders by the object's id first and the component's own id second: component 40 on object 3
// comes before component 8 on object 7.
bool Scene::Before(const Component* a, const Component* b) {
    const std::uint64_t ga = a->gameObject().instanceId(), gb = b->gameObject().instanceId();
    return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
}

bool Scene::Listed(const Component* c, bool includeInactive) {
    return c->alive() && (includeInactive || c->gameObject().activeInHierarchy());
}

void Scene::RegisterComponent(Component& c) {
    const auto index = static_cast<std::size_t>(c.classIndex());
    if (index >= byClass_.size()) byClass_.resize(index + 1);
    std::vector<Component*>& list = byClass_[index];
    // Nearly always the newest of its class: the search starts from the end.
    auto at = list.end();
    while (at != list.begin() && Before(&c, *(at - 1))) --at;
    // If the list holds components of objects 2 and 5, a new one on object 2 steps back past
    // object 5 and lands between them.
    list.insert(at, &c);
    NoteStructureChanged();
    if (auto* b = c.As<Behaviour>()) behaviours_.push_back(b);
    // In a scene not yet active, or on an inactive object, the component stays unactivated until
    // ActivateTree reaches it.
    if (active_ && c.gameObject().activeInHierarchy() && !c.activated_) {
        c.activated_ = true;
        c.OnActivated();
    }
}

void Scene::ActivateTree(GameObject& g) {
    if (!g.alive() || !g.activeInHierarchy()) return;
    // Walks by index because OnActivated may add components and reallocate the vector. Those that
    // RegisterComponent has already activated are skipped by their flag.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.alive() && !c.activated_) {
            c.activated_ = true;
            c.OnActivated();
        }
    }
    for (Transform* child : std::vector<Transform*>(g.transform().children())) ActivateTree(child->gameObject());
}

// Needs no test of the hierarchy: activated_ alone tells which components are owed the callback,
// so a repeated call does nothing.
void Scene::DeactivateTree(GameObject& g) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.alive() && c.activated_) {
            c.activated_ = false;
            c.OnDeactivated();
        }
    }
    for (Transform* child : std::vector<Transform*>(g.transform().children())) DeactivateTree(child->gameObject());
}

void Scene::Activate() {
    if (active_) return;
    // Set before the walk, so that a component added by a callback to an active object is
    // activated on registration.
    active_ = true;
    for (GameObject* root : rootObjects()) ActivateTree(*root);
}

// Returns a fresh list, so callers may create or destroy objects while going through it.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& g : objects_)
        if (g->alive() && !g->transform().parent()) roots.push_back(g.get());
    return roots;
}

// For "Car/Wheels/Front" the root must be named "Car" and "Wheels/Front" is looked up below it.
// Several roots may share a name, so a failed lookup moves on to the next one.
GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : rootObjects()) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::vector<Component*> Scene::AllComponents(bool includeInactive) const {
    std::vector<Component*> all;
    for (const auto& g : objects_) {
        if (!g->alive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (const auto& c : g->components_)
            if (c->alive()) all.push_back(c.get());
    }
    return all;
}

void Scene::QueueStart(Behaviour& b) { pendingStarts_.push_back(&b); }

void Scene::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Behaviour*> starting;
        // The swap leaves the queue free for behaviours queued by a Start; the outer loop runs
        // those too before returning.
        starting.swap(pendingStarts_);
        for (Behaviour* b : starting) {
            // A behaviour queued twice starts once, and one not enabled at this moment is dropped
            // from the queue, not kept for later.
            if (!b->alive() || !b->enabledNotified_ || b->started_) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

template <class Fn>
void Scene::ForEachRunning(Fn&& fn) {
    // Behaviours added during the pass wait for the next one; the list only grows until the frame ends.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // Tested at the moment of each call, because an earlier behaviour in the pass may have
        // disabled or destroyed this one.
        if (b->alive() && b->enabledNotified_ && b->started_) fn(*b);
    }
}

// Behaviours run before the systems, so what they set is in place for the same step.
void Scene::FixedUpdate(float dt) {
    ForEachRunning([](Behaviour& b) { b.FixedUpdate(); });
    for (std::size_t i = 0; i < systemList_.size(); ++i) systemList_[i]->FixedStep(dt);
}

void Scene::Update() { ForEachRunning([](Behaviour& b) { b.Update(); }); }

void Scene::LateUpdate() { ForEachRunning([](Behaviour& b) { b.LateUpdate(); }); }

void Scene::ReleaseDestroyed() {
    if (!hasDestroyed_) return;
    // Cleared first, so that anything destroyed while memory is being released is picked up by the
    // next call.
    hasDestroyed_ = false;
    // The raw pointer lists are purged before the owners below let go, since the alive() test
    // reads the object itself.
    std::erase_if(behaviours_, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(pendingStarts_, [](Behaviour* b) { return !b->alive(); });
    for (auto& list : byClass_) std::erase_if(list, [](const Component* c) { return !c->alive(); });
    // Living objects are visited too, as a single component can be destroyed without its object.
    for (const auto& g : objects_)
        std::erase_if(g->components_, [](const std::shared_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& g) { return !g->alive(); });
}

} // namespace wc

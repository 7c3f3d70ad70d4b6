/*
 * Finds what a dotted name stands for in the running game, then reads it, writes it, calls it or
 * returns its object. Split cuts the name at its dots and Walk follows the parts from the first
 * component of the named type through records, lists and references. Names that start with "store"
 * skip the walk and go to the current Store when read or written. Errors come in two kinds:
 * NameError for a name that cannot be right, and its subclass AbsentName for something that is not
 * there at the moment, which ReadName turns into null.
 */
#include "app/NamePath.h"

#include "platform/core/Component.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

// Empty parts are kept, so "a..b" gives "a", "" and "b", and an empty name gives one empty part.
// Callers can therefore use parts[0] without checking.
std::vector<std::string> Split(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = name.find('.', start);
        parts.emplace_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Where a walk along a name has arrived: a field, or a whole component or game object.
struct Place {
    // Its type is null while the walk stands on a whole component or object; Walk and its callers
    // test that to tell the cases apart.
    FieldRef field;
    Component* component = nullptr;
    GameObject* object = nullptr;
};

// Digits only, so "-1" and "2x" are refused before std::stoul, which would accept both.
bool IsIndex(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The first live component that has the field wins when several share a field name. The owner is
// written only on success.
FieldRef FieldOnObject(GameObject& g, const std::string& name, Component** owner) {
    for (const auto& c : g.components()) {
        if (!c->alive()) continue;
        if (FieldRef f = FindField(*c, name); f.type) {
            *owner = c.get();
            return f;
        }
    }
    return {};
}

// Follows the first `count` parts, so a caller can stop short of the last one. For "A.b.c" where b
// is a reference, part 1 lands on field b, part 2 first hops to the object b points at, and then
// the same part is looked up there as c.
Place Walk(std::string_view fullName, const std::vector<std::string>& parts, std::size_t count) {
    Component* root = FindFirstOfType(parts[0]);
    if (!root) throw AbsentName(std::string(fullName) + ": no " + parts[0] + " in the scene");
    Place at{{}, root, &root->gameObject()};
    for (std::size_t i = 1; i < count; ++i) {
        const std::string& part = parts[i];
        if (at.field.type) {
            const FieldType& t = *at.field.type;
            if (t.kind == FieldKind::Record) {
                FieldRef next{};
                for (auto& [n, f] : ListRecordFields(at.field))
                    if (n == part) next = f;
                if (!next.type) throw NameError(std::string(fullName) + ": no field \"" + part + "\"");
                at.field = next;
                continue;
            }
            if (t.kind == FieldKind::List) {
                if (!IsIndex(part)) throw NameError(std::string(fullName) + ": \"" + part + "\" is not a list index");
                std::size_t index = std::stoul(part);
                // Absent and not wrong, because the list may be longer at another time; a trace
                // then reads null instead of stopping.
                if (index >= t.size(at.field.ptr)) throw AbsentName(std::string(fullName) + ": index " + part + " is past the end");
                at.field = FieldRef{t.element(at.field.ptr, index), t.elementType};
                continue;
            }
            if (t.kind == FieldKind::Reference) {
                Object* target = t.getTarget(at.field.ptr);
                if (!target) throw AbsentName(std::string(fullName) + ": \"" + parts[i - 1] + "\" is absent");
                // Clearing the field sends the repeated part to the lookup at the bottom of the
                // loop. Left in place, the same reference would be followed again without end.
                at.field = {};
                at.component = dynamic_cast<Component*>(target);
                at.object = at.component ? &at.component->gameObject() : dynamic_cast<GameObject*>(target);
                --i;  // look the part up on the referenced object
                continue;
            }
            throw NameError(std::string(fullName) + ": \"" + parts[i - 1] + "\" has no fields");
        }
        // The component reached so far is asked first and its siblings on the same object only
        // after it, so a field of the named type is not hidden by one of the same name elsewhere
        // on the object.
        FieldRef f = at.component ? FindField(*at.component, part) : FieldRef{};
        Component* owner = at.component;
        if (!f.type && at.object) f = FieldOnObject(*at.object, part, &owner);
        if (!f.type) throw NameError(std::string(fullName) + ": no field \"" + part + "\"");
        at.field = f;
        at.component = owner;
    }
    return at;
}

// Goes through a reflected Vec3 so that positions and angles come out in the same JSON form as
// Vec3 fields. The value is a copy, which suits reading only.
Json TransformValue(const GameObject& g, const std::string& what) {
    Vec3 v = what == "position" ? g.transform().position() : g.transform().eulerAngles();
    Json out;
    FieldToJson(FieldRef{&v, &FieldTypeOf<Vec3>()}, out);
    return out;
}

bool IsTransformName(const std::string& s) { return s == "position" || s == "eulerAngles"; }

// A reference written by a script names an object by its path in the active scene.
class ScenePathResolver final : public ReferenceResolver {
public:
    Object* Resolve(const std::string& path, const FieldType&) const override {
        Scene* scene = SceneManager::activeScene();
        return scene ? scene->Find(path) : nullptr;
    }
};

} // namespace

Json ReadNameOrThrow(std::string_view name);

Component* FindFirstOfType(std::string_view typeName) {
    const ComponentType* type = TypeRegistry::Find(typeName);
    if (!type) throw NameError("unknown type \"" + std::string(typeName) + "\"");
    Scene* scene = SceneManager::activeScene();
    if (!scene) return nullptr;
    // Two passes: inactive components are searched only when no active one matched, so an inactive
    // object earlier in the scene cannot win over an active one.
    for (bool inactive : {false, true})
        for (Component* c : scene->AllComponents(inactive))
            if (type->isInstance(*c)) return c;
    return nullptr;
}

// Catches AbsentName alone. A misspelt field or an unknown type still throws, so it does not pass
// for a value that is merely missing.
Json ReadName(std::string_view name) {
    try {
        return ReadNameOrThrow(name);
    } catch (const AbsentName&) {
        return nullptr;
    }
}

Json ReadNameOrThrow(std::string_view name) {
    auto parts = Split(name);
    if (parts.size() < 2) throw NameError(std::string(name) + ": expected Type.field");
    if (parts[0] == "store") {
        Store& store = Store::Current();
        // Skips the six characters of "store." and keeps the rest whole, so a key may contain
        // dots: "store.a.b" reads key "a.b".
        const std::string key = std::string(name.substr(6));
        if (!store.HasKey(key)) return nullptr;
        // A key holds one value, an int or a text: a text reads the same whatever the default, an int
        // reads as the default (whatever the text, even one equal to a default).
        std::string text = store.GetString(key, "a");
        if (text == store.GetString(key, "b")) return text;
        return store.GetInt(key);
    }
    if (IsTransformName(parts.back())) {
        // Stops one part early to find the object whose transform is wanted. "Cellphone.position"
        // walks one part, gets no field and uses the component's own object; a longer name must
        // end on a reference.
        Place at = Walk(name, parts, parts.size() - 1);
        if (at.field.type) {
            if (at.field.type->kind != FieldKind::Reference) throw NameError(std::string(name) + ": not an object");
            Object* target = at.field.type->getTarget(at.field.ptr);
            auto* c = dynamic_cast<Component*>(target);
            GameObject* g = c ? &c->gameObject() : dynamic_cast<GameObject*>(target);
            // An empty reference gives a null target, and dynamic_cast keeps it null, so the
            // position of an absent object reads as null.
            if (!g) return nullptr;
            return TransformValue(*g, parts.back());
        }
        return TransformValue(*at.object, parts.back());
    }
    Place at = Walk(name, parts, parts.size());
    Json out;
    FieldToJson(at.field, out);
    return out;
}

void WriteName(std::string_view name, const Json& value) {
    auto parts = Split(name);
    if (parts.size() < 2) throw NameError(std::string(name) + ": expected Type.field");
    if (parts[0] == "store") {
        const std::string key = std::string(name.substr(6));
        int number = 0;
        // A number with a fraction, such as 1.5, is not an integer to the JSON library and falls
        // through to the error below.
        if (value.is_number_integer()) {
            // The store keeps 32-bit ints: a wider number would wrap (4294967396 would store 100).
            if (!JsonToInt(value, number))
                throw NameError(std::string(name) + ": " + DescribeJson(value) +
                                " is out of range (the store holds whole numbers from -2147483648 to 2147483647)");
            Store::Current().SetInt(key, number);
        } else if (value.is_string()) {
            Store::Current().SetString(key, value.get<std::string>());
        } else {
            throw NameError(std::string(name) + ": the store holds whole numbers and texts, got " + DescribeJson(value));
        }
        return;
    }
    // AbsentName is not caught here: reading a missing object gives null, but writing to one is an
    // error.
    Place at = Walk(name, parts, parts.size());
    std::string error;
    ScenePathResolver resolver;
    if (!FieldFromJson(at.field, value, &resolver, error)) throw NameError(std::string(name) + ": " + error);
}

GameObject* ResolveObject(std::string_view name) {
    auto parts = Split(name);
    Place at = Walk(name, parts, parts.size());
    // No field means the name was a bare type such as "Cellphone", which stands for the object of
    // its first component.
    if (!at.field.type) return at.object;
    if (at.field.type->kind != FieldKind::Reference) throw NameError(std::string(name) + ": not a reference to an object");
    Object* target = at.field.type->getTarget(at.field.ptr);
    if (!target) throw NameError(std::string(name) + ": is absent");
    if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    return dynamic_cast<GameObject*>(target);
}

void CallName(std::string_view name, const Json& args) {
    auto parts = Split(name);
    if (parts.size() != 2) throw NameError(std::string(name) + ": expected Type.Operation");
    Component* c = FindFirstOfType(parts[0]);
    if (!c) throw NameError(std::string(name) + ": no " + parts[0] + " in the scene");
    // Filled by the caller's side of the lookup, so it must stay in scope until invoke has run, as
    // op may point to it.
    Operation storage;
    const Operation* op = FindOperation(*c, parts[1], storage);
    if (!op) throw NameError(std::string(name) + ": no operation \"" + parts[1] + "\"");
    try {
        op->invoke(args);
    } catch (const std::invalid_argument& e) {
        throw NameError(std::string(name) + ": " + e.what());
    }
}

} // namespace wc

#pragma once
// Reflection: every component declares its public fields and operations once, in Reflect(), one line a
// member. That single list serves the data loader, template cloning, scripts, the trace and the inspector.
//
//   void Reflect(Reflector& r) override {
//       r.Field("speed", speed);
//       r.Op("EnterBike", &ThirdPersonController::EnterBike);
//   }
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace wc {

using Json = nlohmann::json;
class Reflector;
class Component;
class GameObject;
class Coroutine;
class CloneMap;
class ReferenceResolver;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Quat, Rgba, Curve, Enum, Reference, Record, List, Resource };

// What the reflection knows about one C++ type of field. Built once per type (see FieldTypeOf).
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string_view name;
    // References: the object pointed at, and pointing it at another (false if the type does not fit).
    Object* (*getTarget)(const void* field) = nullptr;
    bool (*setTarget)(void* field, Object* target) = nullptr;
    // Records: their own member list.
    void (*reflect)(void* record, Reflector& r) = nullptr;
    // Lists: size, resize and element access.
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*element)(void* list, std::size_t i) = nullptr;
    const FieldType* elementType = nullptr;
    // Resources (meshes, materials, clips) are shared between clones; they trace by name.
    void (*copyResource)(void* dst, const void* src) = nullptr;
    std::string (*resourceName)(const void* field) = nullptr;
};

template <class T>
const FieldType& FieldTypeOf();

struct FieldRef {
    void* ptr = nullptr;
    const FieldType* type = nullptr;
};

// A public operation: arguments come as a JSON array (scripts, UI bindings).
struct Operation {
    std::size_t arity = 0;
    std::function<void(const Json& args)> invoke;
};

class Reflector {
public:
    virtual ~Reflector() = default;

    template <class T>
    void Field(std::string_view name, T& value) { OnField(name, FieldRef{&value, &FieldTypeOf<T>()}); }

    template <class C, class R, class... Args>
    void Op(std::string_view name, R (C::*method)(Args...));

    virtual bool wantsOperations() const { return false; }

protected:
    virtual void OnField(std::string_view name, FieldRef field) = 0;
    virtual void OnOp(std::string_view name, const Operation& op) {}
    // Set by ReflectComponent so that Op can bind the component it was called on.
    Component* component_ = nullptr;
    friend void ReflectComponent(Component& c, Reflector& r);
    friend class Component;
};

// Component::Reflect with the binding that operations need.
void ReflectComponent(Component& c, Reflector& r);

// JSON conversion of one field; failures name the field path in `error` and return false.
void FieldToJson(FieldRef field, Json& out);
bool FieldFromJson(FieldRef field, const Json& in, const ReferenceResolver* refs, std::string& error);
void CopyField(FieldRef dst, FieldRef src, const CloneMap* map);

// A short text of a JSON value for error messages (long values are cut with "...").
std::string DescribeJson(const Json& value);
// Number conversions that refuse what does not fit (a float past ±3.4e38, an int past 32 bits).
bool JsonToFloat(const Json& number, float& out);
bool JsonToInt(const Json& number, int& out);

// Finds a field by name on a component (nullptr type when absent).
FieldRef FindField(Component& c, std::string_view name);
const Operation* FindOperation(Component& c, std::string_view name, Operation& storage);
// All fields of a component or record, in declaration order.
std::vector<std::pair<std::string, FieldRef>> ListFields(Component& c);
std::vector<std::pair<std::string, FieldRef>> ListRecordFields(FieldRef record);

// Resolves references written in data files ("Wheels/Front" relative to the template root).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* Resolve(const std::string& path, const FieldType& refType) const = 0;
};

namespace detail {
const Json& JsonElement(const Json& array, std::size_t i);
std::size_t JsonSize(const Json& array);
bool JsonIsArray(const Json& value);
[[noreturn]] void ThrowOperationArgs(std::string_view name, std::size_t expected, std::size_t got);
[[noreturn]] void ThrowOperationArg(std::string_view name, std::size_t index, const std::string& error);
void StartOperationCoroutine(Component* owner, Coroutine&& c);
Object* AsObject(GameObject* g);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class T> concept Record = requires(T& t, Reflector& r) { t.Reflect(r); };

template <class T>
Object* RefTarget(const void* field) {
    T* target = static_cast<const Ref<T>*>(field)->get();
    if constexpr (std::is_same_v<T, GameObject>) return AsObject(target);
    else return target;
}

template <class T>
bool RefSetTarget(void* field, Object* target) {
    auto& ref = *static_cast<Ref<T>*>(field);
    if (!target) { ref = nullptr; return true; }
    T* typed = dynamic_cast<T*>(target);
    if (!typed) return false;
    ref = typed;
    return true;
}
} // namespace detail

// Primitive field types are defined in Reflect.cpp; the rest are built here from their parts.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType t;
        if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            t.kind = FieldKind::Reference;
            t.name = "reference";
            t.getTarget = &detail::RefTarget<Target>;
            t.setTarget = &detail::RefSetTarget<Target>;
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            t.kind = FieldKind::List;
            t.name = "list";
            t.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
            t.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            t.element = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            t.elementType = &FieldTypeOf<E>();
        } else if constexpr (detail::IsSharedPtr<T>::value) {
            t.kind = FieldKind::Resource;
            t.name = "resource";
            t.copyResource = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
            t.resourceName = [](const void* f) -> std::string {
                const auto& p = *static_cast<const T*>(f);
                return p ? std::string(p->name) : std::string();
            };
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
            t.kind = FieldKind::Enum;
            t.name = "enum";
        } else if constexpr (detail::Record<T>) {
            t.kind = FieldKind::Record;
            t.name = "record";
            t.reflect = [](void* rec, Reflector& r) { static_cast<T*>(rec)->Reflect(r); };
        } else {
            static_assert(sizeof(T) == 0, "no reflection for this field type");
        }
        return t;
    }();
    return type;
}

template <> const FieldType& FieldTypeOf<bool>();
template <> const FieldType& FieldTypeOf<int>();
template <> const FieldType& FieldTypeOf<float>();
template <> const FieldType& FieldTypeOf<std::string>();
struct Vec2; struct Vec3; struct Quat; struct Rgba; class Curve;
template <> const FieldType& FieldTypeOf<Vec2>();
template <> const FieldType& FieldTypeOf<Vec3>();
template <> const FieldType& FieldTypeOf<Quat>();
template <> const FieldType& FieldTypeOf<Rgba>();
template <> const FieldType& FieldTypeOf<Curve>();

template <class C, class R, class... Args>
void Reflector::Op(std::string_view name, R (C::*method)(Args...)) {
    if (!wantsOperations()) return;
    Component* owner = component_;
    C* self = dynamic_cast<C*>(owner);
    Operation op;
    op.arity = sizeof...(Args);
    op.invoke = [self, owner, method, name = std::string(name)](const Json& args) {
        std::size_t got = detail::JsonIsArray(args) ? detail::JsonSize(args) : 0;
        if (got != sizeof...(Args)) detail::ThrowOperationArgs(name, sizeof...(Args), got);
        std::tuple<std::decay_t<Args>...> values{};
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (([&] {
                std::string error;
                auto& v = std::get<I>(values);
                if (!FieldFromJson(FieldRef{&v, &FieldTypeOf<std::decay_t<decltype(v)>>()},
                                   detail::JsonElement(args, I), nullptr, error))
                    detail::ThrowOperationArg(name, I, error);
            }()), ...);
        }(std::index_sequence_for<Args...>{});
        if constexpr (std::is_same_v<R, Coroutine>) {
            detail::StartOperationCoroutine(owner, std::apply([&](auto&... a) { return (self->*method)(a...); }, values));
        } else {
            std::apply([&](auto&... a) { (self->*method)(a...); }, values);
        }
    };
    OnOp(name, op);
}

} // namespace wc

#pragma once
// Component types by name: data files, template copies and scripts create and find components by the
// names their classes declare with WC_COMPONENT. Each type registers itself in its .cpp file.
#include <memory>
#include <string_view>
#include <vector>

namespace wc {

class Component;

struct ComponentType {
    std::string_view name;
    std::shared_ptr<Component> (*create)() = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
};

class TypeRegistry {
public:
    template <class T>
    static bool Add() {
        Register(ComponentType{T::TypeName, [] { return std::shared_ptr<Component>(std::make_shared<T>()); },
                               [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
        return true;
    }
    static void Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
};

#define WC_REGISTER_COMPONENT(T) \
    namespace { [[maybe_unused]] const bool wc_registered_##T = ::wc::TypeRegistry::Add<T>(); }

} // namespace wc

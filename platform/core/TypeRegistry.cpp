/*
 * Maps component names to their type records in one static table, which Register fills and Find
 * and All read.
 */
#include "platform/core/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <string>

namespace wc {
namespace {
// Made on first use, since component types register during static initialisation.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> types;
    return types;
}
} // namespace

void TypeRegistry::Register(ComponentType type) {
    auto [it, added] = Types().emplace(std::string(type.name), type);
    if (!added) throw std::logic_error("component type registered twice: " + std::string(type.name));
}

// The pointer stays valid: map nodes do not move when others are added, and nothing here erases
// one.
const ComponentType* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

// Sorted by name, not in order of registration.
std::vector<const ComponentType*> TypeRegistry::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : Types()) all.push_back(&type);
    return all;
}

} // namespace wc

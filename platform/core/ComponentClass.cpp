/*
 * Hands out class numbers from one table kept for the whole run.
 */
#include "platform/core/ComponentClass.h"

#include <typeindex>
#include <unordered_map>

namespace wc::component_class {
namespace {
std::unordered_map<std::type_index, int>& Indices() {
    static std::unordered_map<std::type_index, int> indices;
    return indices;
}
} // namespace

int IndexOf(const std::type_info& type) {
    // The size is read before the insertion: the first type gets 0, the next 1, and a known type
    // keeps its number.
    auto [it, added] = Indices().try_emplace(std::type_index(type), static_cast<int>(Indices().size()));
    return it->second;
}

} // namespace wc::component_class

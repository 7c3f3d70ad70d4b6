/*
 * Builds named object trees on first request and hands out the same tree afterwards. Get runs the
 * registered builder on a new root in a private scene, itself made when first needed, and
 * remembers that root.
 */
#include "platform/core/TemplateLibrary.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/core/Scene.h"

namespace wc {
namespace {
struct State {
    std::map<std::string, TemplateLibrary::Builder, std::less<>> builders;
    std::map<std::string, GameObject*, std::less<>> built;
    std::unique_ptr<Scene> scene;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void TemplateLibrary::Register(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

GameObject& TemplateLibrary::Get(std::string_view name) {
    if (auto it = S().built.find(name); it != S().built.end() && it->second->alive()) return *it->second;
    auto b = S().builders.find(name);
    if (b == S().builders.end()) throw std::runtime_error("unknown template \"" + std::string(name) + "\"");
    if (!S().scene) S().scene = std::make_unique<Scene>("Templates");
    GameObject& root = S().scene->CreateGameObject(std::string(name));
    b->second(root);
    // Recorded only after the builder has returned, so one that throws leaves no half-made
    // template to hand out.
    S().built[std::string(name)] = &root;
    return root;
}

bool TemplateLibrary::Exists(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

std::vector<std::string> TemplateLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : S().builders) names.push_back(name);
    return names;
}

void TemplateLibrary::Clear() {
    // These pointers lead into the scene, so they go first. Builders stay registered and the next
    // Get builds anew, but references handed out earlier are dead.
    S().built.clear();
    S().scene.reset();
}

} // namespace wc

/*
 * Keeps a table of scene recipes and turns one into the active scene, either at once or over many
 * frames. A recipe fills a SceneBuilder with steps: LoadScene runs them all in one call, while
 * LoadSceneAsync stores them and AdvanceLoading runs one per call. Both ways end in Replace, which
 * swaps the scenes. One static State holds the recipes, the active scene and at most one pending
 * load.
 */
#include "platform/core/SceneManager.h"

#include <map>
#include <stdexcept>

#include "platform/core/FreedMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace wc {
namespace {

// The builder refers to the scene, so it is declared after it: members are destroyed in reverse
// order, the builder first.
struct PendingLoad {
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuilder> builder;
    std::size_t nextStep = 0;
    std::shared_ptr<AsyncOperation> op;
};

struct State {
    std::map<std::string, SceneRecipe, std::less<>> recipes;
    std::unique_ptr<Scene> active;
    std::unique_ptr<PendingLoad> pending;
};

// Built on first use, because scenes register from static initialisers whose order across source
// files is not fixed.
State& S() {
    static State s;
    return s;
}

const SceneRecipe& RecipeFor(std::string_view name) {
    auto it = S().recipes.find(name);
    if (it == S().recipes.end()) throw std::runtime_error("unknown scene \"" + std::string(name) + "\"");
    return it->second;
}

void Replace(std::unique_ptr<Scene> next) {
    // The old scene goes first, so that its singletons read absent before the new scene's objects wake.
    S().active.reset();
    // Set before Activate, so that waking objects find their own scene through activeScene().
    S().active = std::move(next);
    S().active->Activate();
    // The old scene and the new one's building scraps are free now; left to the allocator, their pages
    // stay resident for good.
    ReturnFreedMemory();
}

} // namespace

void SceneManager::Register(std::string name, SceneRecipe recipe) { S().recipes[std::move(name)] = std::move(recipe); }

bool SceneManager::Exists(std::string_view name) { return S().recipes.find(name) != S().recipes.end(); }

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : S().recipes) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(std::string_view name) {
    const SceneRecipe& recipe = RecipeFor(name);
    auto scene = std::make_unique<Scene>(std::string(name));
    SceneBuilder builder(*scene);
    recipe(builder);
    // The old scene is still active here, so a recipe or step that throws leaves it in place.
    for (auto& step : builder.steps_) step(*scene);
    S().pending.reset();
    Replace(std::move(scene));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (S().pending) {
        Log::Warning("a scene is already loading; \"" + std::string(name) + "\" waits for none");
        return S().pending->op;
    }
    const SceneRecipe& recipe = RecipeFor(name);
    auto load = std::make_unique<PendingLoad>();
    load->scene = std::make_unique<Scene>(std::string(name));
    load->builder = std::make_unique<SceneBuilder>(*load->scene);
    load->op = std::make_shared<AsyncOperation>();
    recipe(*load->builder);
    // Stored only once the recipe has returned: if it throws, no load is left pending.
    S().pending = std::move(load);
    return S().pending->op;
}

void SceneManager::AdvanceLoading() {
    PendingLoad* load = S().pending.get();
    if (!load) return;
    auto& steps = load->builder->steps_;
    if (load->nextStep < steps.size()) {
        steps[load->nextStep++](*load->scene);
        // With four steps this reads 0.225, 0.45, 0.675 and 0.9. Activation waits for a later call
        // even after the last step.
        load->op->progress = 0.9f * static_cast<float>(load->nextStep) / static_cast<float>(steps.size());
        return;
    }
    load->op->progress = 0.9f;
    if (!load->op->allowSceneActivation) return;
    // Operation and scene are taken out before the reset frees the load. Pending is empty before
    // Replace, so waking objects can already ask for another background load.
    auto op = load->op;
    auto scene = std::move(load->scene);
    S().pending.reset();
    Replace(std::move(scene));
    op->progress = 1.0f;
    op->isDone = true;
}

Scene* SceneManager::activeScene() { return S().active.get(); }

void SceneManager::UnloadAll() {
    S().pending.reset();
    S().active.reset();
}

} // namespace wc

#pragma once
// Scenes by name. Each is made by a recipe of build steps (content/ registers them); a background load
// runs one step a frame, holds at 0.9 until activation is allowed, then replaces the active scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

class Scene;

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneBuilder {
public:
    explicit SceneBuilder(Scene& scene) : scene_(scene) {}
    Scene& scene() const { return scene_; }
    // One unit of building; a background load runs one a frame so that the loading bar moves.
    void Step(std::function<void(Scene&)> step) { steps_.push_back(std::move(step)); }

private:
    friend class SceneManager;
    Scene& scene_;
    std::vector<std::function<void(Scene&)>> steps_;
};

using SceneRecipe = std::function<void(SceneBuilder&)>;

class SceneManager {
public:
    static void Register(std::string name, SceneRecipe recipe);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();

    // Builds and activates the scene now. Throws when the name is unknown or its data is broken.
    static void LoadScene(std::string_view name);
    // Builds in the background; a second request while one runs returns the running one.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* activeScene();
    static void UnloadAll();

    // Called once a frame by the runtime.
    static void AdvanceLoading();
};

// Registers a scene recipe from a content file.
#define WC_REGISTER_SCENE(NAME, FN) \
    static const bool wc_scene_registered_##FN = (::wc::SceneManager::Register(NAME, FN), true);

} // namespace wc

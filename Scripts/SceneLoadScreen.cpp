#include "Scripts/SceneLoadScreen.h"

#include "platform/core/SceneManager.h"
#include "platform/math/Easing.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

// The background load stops at 0.9 until the switch is allowed: that is "everything loaded".
constexpr float kLoadedProgress = 0.9f;
// The full bar stays up this long before the switch, so the player sees it complete.
constexpr double kFullBarSeconds = 0.6;

Image* FirstFilledImage(GameObject& screen) {
    for (Image* image : screen.GetComponentsInChildren<Image>(true))
        if (image->type == ImageType::Filled) return image;
    return nullptr;
}

} // namespace

std::string LoadingPercentText(float progress01) {
    static const NumberLocale locale = NumberLocale::FromSystem();
    return FormatGeneral(progress01 * 100, locale) + "%";
}

Coroutine LoadSceneBehindLoadingScreen(Ref<GameObject> loadingScreen, std::string sceneName) {
    Ref<Image> bar;
    Ref<Text> percent;
    if (GameObject* screen = loadingScreen.get()) {
        screen->SetActive(true);
        bar = FirstFilledImage(*screen);
        percent = screen->GetComponentInChildren<Text>(true);
        if (Text* t = percent.get()) t->text = "0%";
    }
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    load->allowSceneActivation = false;
    while (!load->isDone) {
        const float p = clamp01(load->progress / kLoadedProgress);
        if (Text* t = percent.get()) t->text = LoadingPercentText(p);
        if (Image* b = bar.get()) b->fillAmount = p;
        if (load->progress >= kLoadedProgress) {
            co_await WaitForSeconds(kFullBarSeconds);
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}

} // namespace wc

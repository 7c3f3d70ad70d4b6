// The garage: where the game starts. Its menus arrive with the garage screens.
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace wc {
namespace {

void BuildMainMenu(SceneBuilder& b) {
    b.Step([](Scene& s) {
        s.CreateGameObject("Main Camera");
        s.CreateGameObject("Canvas");
    });
}

} // namespace
WC_REGISTER_SCENE("MainMenu", BuildMainMenu)
} // namespace wc

#pragma once
// Loading another scene behind the loading screen: the bar fills and the percentage rises with the
// background load, reach full when everything but the switch is done, and the switch follows 0.6 s later.
// The return to the main menu and the phone's restart both go this way.
#include <string>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace wc {

// The screen's bar is the first filled image under it (its backdrop is a plain one), its percentage
// the first text; either may be missing. The sequence ends with the old scene.
Coroutine LoadSceneBehindLoadingScreen(Ref<GameObject> loadingScreen, std::string sceneName);

// The percentage as the screen shows it: p (0..1) as a number of up to seven significant digits + "%".
std::string LoadingPercentText(float progress01);

} // namespace wc

#include "app/AppOptions.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/NamePath.h"
#include "platform/core/Json.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UIRect.h"
#include "platform/window/Screen.h"

// What the page (and a test driving it) may ask the running game, as JSON text: the value of a script
// name, and where a widget is drawn (top-left origin, drawn pixels) so that a finger can be put on it. A
// widget is named as a script names it ("MobileController.wheelie") or by its path ("TouchControls/...").
namespace {
std::string answer;

template <class F>
const char* Answer(F&& f) {
    try {
        answer = f().dump();
    } catch (const std::exception& e) {
        answer = wc::Json{{"error", e.what()}}.dump();
    }
    return answer.c_str();
}
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* wc_read(const char* name) {
    return Answer([&] { return wc::ReadName(name); });
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wc_widget(const char* name) {
    return Answer([&] {
        const std::string n = name;
        wc::Scene* scene = wc::SceneManager::activeScene();
        wc::GameObject* object = n.find('/') != std::string::npos ? (scene ? scene->Find(n) : nullptr) : wc::ResolveObject(n);
        wc::UIRect* rect = object ? object->GetComponent<wc::UIRect>() : nullptr;
        if (!rect) throw wc::NameError(std::string(name) + " is not a widget on the screen");
        const wc::ScreenRect r = rect->screenRect();
        return wc::Json{{"x", r.min.x}, {"y", wc::Screen::height() - r.max.y}, {"w", r.width()}, {"h", r.height()},
                        {"active", object->activeInHierarchy()}, {"screen", {wc::Screen::width(), wc::Screen::height()}}};
    });
}
#endif

int main(int argc, char** argv) {
    wc::AppOptions options;
    if (auto stop = wc::ParseCommandLine(argc, argv, options)) return *stop;
    const int status = wc::RunGame(options);
#ifdef __EMSCRIPTEN__
    // The page stays; a driver waiting for a script's end reads this line.
    std::printf("wheelie-city: ended (%d)\n", status);
    std::fflush(stdout);
#endif
    return status;
}

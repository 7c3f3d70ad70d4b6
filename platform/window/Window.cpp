/*
 * Opens the one desktop window through SDL and runs its frames. Open builds in a fixed order: SDL,
 * window, GL context, ImGui, renderer, sound. The destructor checks how far that got, so it also
 * clears up after an Open that threw halfway. In a frame PollEvents turns SDL's events into game
 * input, then Render draws and swaps. Both share Impl, whose drawn size is read afresh on each
 * Render and on resize events.
 */
#include "platform/window/Window.h"

#include "platform/input/Input.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/window/DebugInspector.h"
#include "platform/window/ImGuiPainter.h"
#include "platform/window/Screen.h"
#include "platform/window/SdlInput.h"
#include "platform/window/UiFrame.h"

namespace wc {
namespace {

// Returns a reference so that Open and the destructor can assign the pointer as well as read it.
Window*& Current() {
    static Window* w = nullptr;
    return w;
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::unique_ptr<Renderer> renderer;
    // True once the ImGui context exists; the destructor skips fonts and backends if Open failed
    // before that.
    bool imgui = false;
    UiFonts fonts;
    DebugInspector inspector;
    SdlInput input;
    bool audio = false;
    bool desktopInput = true;
    int width = 0, height = 0;
    std::string notice;

    // Screen gets the same numbers in the same step, so the game and the drawing agree on the
    // size. Needs `window` to be set.
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        Screen::SetSize(width, height);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    if (Current()) throw std::logic_error("a window is already open");
    // Touches must not arrive twice: fingers are read as fingers, and the mouse is made a finger here.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL holds the screen saver off by default; this hint has to be in place before SDL_Init
    // starts the video part.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() +
                                 " (is there a display? without one, run under xvfb-run or use --headless)");
    // With no display SDL falls back to drawing off screen: the game would run unseen at full speed.
    // That is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // With driver "offscreen" and no hint this throws; with the hint also "offscreen" the two
    // match and Open goes on.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No Window object exists yet, so no destructor would undo SDL_Init.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("there is no display here (run under xvfb-run, or play a script with --headless)");
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into a target of its own with its own depth; the window only receives the finished
    // picture, so its frame needs no depth buffer (a screen-sized one is 3.7 MB at 1280 x 720).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // The constructor is private, which rules out make_unique. From here on an exception also runs
    // ~Window.
    std::unique_ptr<Window> w(new Window());
    Impl& d = *w->impl_;
    d.desktopInput = o.desktopInput;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!d.window) {
        // Copied first, because the clean-up calls below may replace SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("cannot open a window: " + why);
    }
    d.gl = SDL_GL_CreateContext(d.window);
    if (!d.gl) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(d.window);
        // Cleared so that ~Window, which runs on the throw, does not destroy the window a second
        // time.
        d.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("OpenGL 3.3 core is not available here: " + why);
    }
    SDL_GL_MakeCurrent(d.window, d.gl);
    // Epoxy gives ten times the major version plus the minor, so 3.3 reads as 33. It asks the
    // current context, hence the call after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is needed, this driver offers " + std::to_string(epoxy_gl_version()));
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    d.UpdateSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(d.window), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    d.imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor saves its window layout on disk.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // ImGui's own GL backend (built into the library, with its own function loader) draws the lists.
    ImGui_ImplSDL2_InitForOpenGL(d.window, d.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    d.fonts = BakeUiFonts();

    d.renderer = std::make_unique<Renderer>();
    if (o.audio) {
        AudioDevice::Open();
        // Set only after Open has returned, so a throw there does not lead to a Close.
        d.audio = true;
    }
    // Registered last: an Open that throws leaves no current window behind and can be tried again.
    Current() = w.get();
    return w;
}

Window::~Window() {
    Impl& d = *impl_;
    if (d.audio) AudioDevice::Close();
    d.input.CloseGamepad();
    // The renderer, the fonts and ImGui's backend free GL objects, which needs this context
    // current; it is deleted only after them.
    if (d.gl) SDL_GL_MakeCurrent(d.window, d.gl);
    d.renderer.reset();
    if (d.imgui) {
        ReleaseUiFonts(d.fonts);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (d.gl) SDL_GL_DeleteContext(d.gl);
    if (d.window) SDL_DestroyWindow(d.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (Current() == this) Current() = nullptr;
}

Window* Window::current() { return Current(); }

// Drains the whole queue even after a close event, so input that arrived in the same batch still
// reaches the game.
bool Window::PollEvents() {
    Impl& d = *impl_;
    bool open = true;
    SDL_Event e;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(d.window, &ww, &wh);
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                d.UpdateSize();
                // Both sizes are renewed together, so later events in this batch are scaled by the
                // new ratio.
                SDL_GetWindowSize(d.window, &ww, &wh);
            }
        }
        const ImGuiIO& io = ImGui::GetIO();
        const bool uiMouse = d.inspector.visible && io.WantCaptureMouse;
        const bool uiKeys = d.inspector.visible && io.WantTextInput;
        // Events come in window units, the game works in drawn pixels: a window 1280 wide drawn at
        // 2560 gives 2. A zero size falls back to 1 instead of dividing by it.
        const float px = ww > 0 ? static_cast<float>(d.width) / ww : 1.0f;
        const float py = wh > 0 ? static_cast<float>(d.height) / wh : 1.0f;
        if (d.desktopInput) d.input.Feed(e, px, py, d.width, d.height, uiMouse, uiKeys);
    }
    return open;
}

void Window::Render(Scene* scene) {
    Impl& d = *impl_;
    // Read from the game's input, so a script or a recorded session opens the inspector too.
    if (Input::GetKeyDown(KeyCode::F1)) d.inspector.visible = !d.inspector.visible;
    d.UpdateSize();
    // Gives ImGui this frame's size, time step and mouse, so it has to come before DrawUiFrame.
    ImGui_ImplSDL2_NewFrame();
    DrawUiFrame(*d.renderer, scene, d.fonts, d.inspector, d.notice, d.width, d.height);
    SDL_GL_SwapWindow(d.window);
}

bool Window::SaveScreenshot(const std::filesystem::path& png) { return ScreenCapture::SavePng(impl_->renderer->ReadFrame(), png); }

int Window::width() const { return impl_->width; }
int Window::height() const { return impl_->height; }
void Window::SetNotice(std::string text) { impl_->notice = std::move(text); }
void Window::SetInspectorVisible(bool visible) { impl_->inspector.visible = visible; }
bool Window::inspectorVisible() const { return impl_->inspector.visible; }
DebugInspector& Window::inspector() { return impl_->inspector; }
const RenderStats& Window::stats() const { return impl_->renderer->stats(); }
// Open fills the pointer before handing out the window; the reference lasts as long as the window
// does.
Renderer& Window::renderer() { return *impl_->renderer; }

} // namespace wc

// The game's window in a phone's browser: the page's canvas with a WebGL2 (OpenGL ES 3.0) context, sized
// to the screen at the device's pixel ratio (portrait or landscape), fed by the page's touches, mouse,
// keys and gamepad. The frame loop stays the desktop's: PollEvents yields to the browser until its next
// animation frame.
#include "platform/window/Window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/window/DebugInspector.h"
#include "platform/window/Screen.h"
#include "platform/window/UiFrame.h"
#include "platform/window/web/WebGamepad.h"
#include "platform/window/web/WebInput.h"

// The page's wcNextFrame (platform/window/web/page.js) decides when the next frame may run.
EM_ASYNC_JS(void, wc_wait_for_frame, (), { await Module.wcNextFrame(); });

namespace wc {
namespace {

constexpr const char* kCanvas = "#canvas";

Window*& Current() {
    static Window* w = nullptr;
    return w;
}

} // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<Renderer> renderer;
    bool imgui = false;
    UiFonts fonts;
    DebugInspector inspector;
    WebInput input;
    WebGamepad pad;
    bool audio = false;
    std::string notice;
    int width = 0, height = 0;
    double cssWidth = 0, cssHeight = 0;
    float scale = 1;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();

    // The canvas fills the page; its drawn size follows the page's size and the screen's pixel ratio.
    void UpdateSize() {
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        scale = static_cast<float>(emscripten_get_device_pixel_ratio());
        const int w = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
        if (w != width || h != height) emscripten_set_canvas_element_size(kCanvas, w, h);
        width = w;
        height = h;
        Screen::SetSize(width, height);
        Screen::SetDpi(96.0f * scale);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    if (Current()) throw std::logic_error("a window is already open");
    std::unique_ptr<Window> w(new Window());
    Impl& d = *w->impl_;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    // The scene draws into a target with its own depth; the canvas only receives the finished picture.
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    d.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (d.gl <= 0) throw std::runtime_error("this browser offers no WebGL2 (OpenGL ES 3.0), which the game needs");
    emscripten_webgl_make_context_current(d.gl);
    d.UpdateSize();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    d.imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplOpenGL3_Init("#version 300 es");
    d.fonts = BakeUiFonts();

    d.renderer = std::make_unique<Renderer>();
    d.input.Listen(kCanvas);
    if (o.audio) {
        AudioDevice::Open();
        d.audio = true;
    }
    Current() = w.get();
    return w;
}

Window::~Window() {
    Impl& d = *impl_;
    if (d.audio) AudioDevice::Close();
    d.renderer.reset();
    if (d.imgui) {
        ReleaseUiFonts(d.fonts);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
    if (d.gl > 0) emscripten_webgl_destroy_context(d.gl);
    if (Current() == this) Current() = nullptr;
}

Window* Window::current() { return Current(); }

bool Window::PollEvents() {
    Impl& d = *impl_;
    wc_wait_for_frame();
    d.UpdateSize();
    const ImGuiIO& io = ImGui::GetIO();
    d.input.Feed(d.scale, d.height, d.inspector.visible && io.WantCaptureMouse, d.inspector.visible && io.WantTextInput);
    d.pad.Poll();
    // A page is closed by the browser, never from inside: the loop runs until the script (if any) ends.
    return true;
}

void Window::Render(Scene* scene) {
    Impl& d = *impl_;
    if (Input::GetKeyDown(KeyCode::F1)) d.inspector.visible = !d.inspector.visible;
    d.UpdateSize();
    ImGuiIO& io = ImGui::GetIO();
    const auto now = std::chrono::steady_clock::now();
    io.DeltaTime = std::max(1e-4f, std::chrono::duration<float>(now - d.lastFrame).count());
    d.lastFrame = now;
    io.DisplaySize = ImVec2(static_cast<float>(d.cssWidth), static_cast<float>(d.cssHeight));
    io.DisplayFramebufferScale = ImVec2(d.scale, d.scale);
    io.MousePos = ImVec2(d.input.mouseCss().x, d.input.mouseCss().y);
    io.MouseDown[0] = d.input.mouseLeftDown();
    DrawUiFrame(*d.renderer, scene, d.fonts, d.inspector, d.notice, d.width, d.height);
}

bool Window::SaveScreenshot(const std::filesystem::path& png) { return ScreenCapture::SavePng(impl_->renderer->ReadFrame(), png); }

int Window::width() const { return impl_->width; }
int Window::height() const { return impl_->height; }
void Window::SetNotice(std::string text) { impl_->notice = std::move(text); }
void Window::SetInspectorVisible(bool visible) { impl_->inspector.visible = visible; }
bool Window::inspectorVisible() const { return impl_->inspector.visible; }
DebugInspector& Window::inspector() { return impl_->inspector; }
const RenderStats& Window::stats() const { return impl_->renderer->stats(); }
Renderer& Window::renderer() { return *impl_->renderer; }

} // namespace wc

#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable (portrait or landscape), high-DPI
// aware, with vsync. It feeds the input each frame, draws the scene's cameras, renderers and canvases,
// shows the debug inspector (F1), and keeps the last frame for screenshots. Headless runs never open
// one.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/RenderStats.h"

namespace wc {

class DebugInspector;
class Scene;
class Renderer;

struct WindowOptions {
    int width = 1280, height = 720;
    std::string title = "Wheelie City";
    bool vsync = true;
    // Hidden windows still render (benchmarks, tests that only read pictures back).
    bool hidden = false;
    // Opens the sound device too.
    bool audio = true;
    // The desktop's keys, pointer, pad and focus reach the game. A scripted run plays by its script
    // alone: windows sharing one display (render tests side by side) take each other's focus, which
    // would let go of the script's fingers.
    bool desktopInput = true;
};

class Window {
public:
    // Throws std::runtime_error with a clear message when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds the window's events to the input; false once the player closes the window.
    bool PollEvents();
    // Draws the scene's cameras, renderers and UI canvases, then shows the frame.
    void Render(Scene* scene);
    // Writes the last rendered frame as a PNG; false (with a logged reason) when it cannot.
    bool SaveScreenshot(const std::filesystem::path& png);

    // The drawn size in pixels (larger than the window's size on a high-DPI screen).
    int width() const;
    int height() const;
    // A line shown across the top of every frame until cleared with "" (a save that failed, say).
    void SetNotice(std::string text);
    void SetInspectorVisible(bool visible);
    bool inspectorVisible() const;
    DebugInspector& inspector();
    const RenderStats& stats() const;
    Renderer& renderer();

    // The open window, or nullptr.
    static Window* current();

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace wc

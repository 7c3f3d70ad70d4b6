#pragma once
// What every window does the same way, whatever draws its pixels: the UI fonts baked once, and a frame
// drawn as scene, then canvases and the debug inspector on top.
#include <string>

#include "platform/window/ImGuiPainter.h"

namespace wc {

class DebugInspector;
class Renderer;
class Scene;

// Bakes the UI fonts into ImGui's atlas (the inspector's first, so it is ImGui's default) and puts it on
// the GPU; called once ImGui's GL backend is up. ReleaseUiFonts frees the atlas texture before the backend
// shuts down.
UiFonts BakeUiFonts();
void ReleaseUiFonts(UiFonts& fonts);

// Draws the scene's cameras and renderers, then its canvases, the notice (unless empty) and the inspector,
// into the frame the window shows next. The window has begun its own ImGui frame already (its size and
// input for the inspector).
void DrawUiFrame(Renderer& renderer, Scene* scene, const UiFonts& fonts, DebugInspector& inspector, const std::string& notice,
                 int width, int height);

} // namespace wc

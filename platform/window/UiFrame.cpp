#include "platform/window/UiFrame.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/window/DebugInspector.h"

#ifndef WC_FONT_DIR
#define WC_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace wc {
namespace {

// Glyphs baked for the UI: Latin with its accents (ç, ã, ú, º), punctuation, arrows and the symbols the
// buttons use (◀ ▶ ▼ ⚙).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0};
// UI text is drawn from two bakes of the font, picked by size, so it stays sharp small and large.
constexpr float kSmallBake = 26;
constexpr float kLargeBake = 64;
constexpr float kInspectorFont = 16;

ImFont* AddFont(const std::string& file, float size) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    ImFont* f = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &cfg, kGlyphs);
    if (!f) Log::Warning("font " + file + " is missing: UI text falls back to the built-in font without accents");
    return f;
}

// A line across the top of the screen, over the game's own UI, for what the player must know now.
void DrawNotice(const std::string& text, float screenWidth) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float size = kInspectorFont * 1.25f;
    const ImVec2 extent = font->CalcTextSizeA(size, screenWidth - 24, screenWidth - 24, text.c_str());
    draw.AddRectFilled(ImVec2(0, 0), ImVec2(screenWidth, extent.y + 16), IM_COL32(150, 20, 20, 230));
    draw.AddText(font, size, ImVec2(12, 8), IM_COL32(255, 255, 255, 255), text.c_str(), nullptr, screenWidth - 24);
}

} // namespace

UiFonts BakeUiFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string dir = WC_FONT_DIR;
    UiFonts fonts;
    AddFont(dir + "/DejaVuSans.ttf", kInspectorFont);
    fonts.regularSmall = AddFont(dir + "/DejaVuSans.ttf", kSmallBake);
    fonts.regularLarge = AddFont(dir + "/DejaVuSans.ttf", kLargeBake);
    fonts.boldSmall = AddFont(dir + "/DejaVuSans-Bold.ttf", kSmallBake);
    fonts.boldLarge = AddFont(dir + "/DejaVuSans-Bold.ttf", kLargeBake);
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    return fonts;
}

void DrawUiFrame(Renderer& renderer, Scene* scene, const UiFonts& fonts, DebugInspector& inspector, const std::string& notice,
                 int width, int height) {
    renderer.Render(scene, width, height);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    if (scene) {
        ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), fonts, renderer.cache(), static_cast<float>(height),
                             io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
        CanvasRenderer::Paint(*scene, painter);
    }
    if (!notice.empty()) DrawNotice(notice, static_cast<float>(width));
    inspector.Draw(scene);
    ImGui::Render();
    renderer.BindFrame();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    renderer.Present(width, height);
}

} // namespace wc

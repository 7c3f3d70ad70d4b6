#include "platform/window/UiFrame.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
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

// Puts the baked atlas on the GPU. Needs the GL backend up.
void UploadAtlas(UiFonts& fonts) {
    ImGuiIO& io = ImGui::GetIO();
    // The backend's shader and its RGBA copy of the atlas, four bytes a texel.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
#ifndef __EMSCRIPTEN__
    // Coverage is all the atlas holds: one byte a texel, read back as white with that alpha, draws the
    // same text in a quarter of the memory. (WebGL2 cannot swizzle, so the browser keeps the RGBA copy.)
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&coverage, &width, &height);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fonts.texture);
    glBindTexture(GL_TEXTURE_2D, fonts.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fonts.texture)));
#endif
    // The GPU holds the atlas now: its CPU copies (tens of megabytes) and the font files it was baked
    // from go; the glyph tables stay.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
}

} // namespace

UiFonts BakeUiFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string dir = WC_FONT_DIR;
    UiFonts fonts;
    // The atlas is as tall as its glyphs need: rounding up to a power of two added a third of blank rows.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    AddFont(dir + "/DejaVuSans.ttf", kInspectorFont);
    fonts.regularSmall = AddFont(dir + "/DejaVuSans.ttf", kSmallBake);
    fonts.regularLarge = AddFont(dir + "/DejaVuSans.ttf", kLargeBake);
    fonts.boldSmall = AddFont(dir + "/DejaVuSans-Bold.ttf", kSmallBake);
    fonts.boldLarge = AddFont(dir + "/DejaVuSans-Bold.ttf", kLargeBake);
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    UploadAtlas(fonts);
    return fonts;
}

void ReleaseUiFonts(UiFonts& fonts) {
    if (fonts.texture) glDeleteTextures(1, &fonts.texture);
    fonts.texture = 0;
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

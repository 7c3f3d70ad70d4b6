// What a window costs in resident memory before the game puts anything in it, for reading the windowed
// figure of the table: prints "RESIDENT PEAK" in KiB after 300 frames at 1280 x 720.
//   window_floor bare     a bare GL 3.3 core window drawing one triangle: the driver's own floor (with a
//                         software rasteriser, its shader compiler and its threads)
//   window_floor empty    the game's window (its renderer, UI fonts, post-processing) drawing an empty scene
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/window/Window.h"

namespace wc {
namespace {

constexpr int kFrames = 300;

void EmptyScene(SceneBuilder& b) {
    b.Step([](Scene& s) { s.CreateGameObject("Main Camera").AddComponent<Camera>(); });
}
WC_REGISTER_SCENE("FloorEmpty", EmptyScene)

void PrintResident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long resident = 0, peak = 0;
    while (status >> key) {
        if (key == "VmRSS:") status >> resident;
        else if (key == "VmHWM:") status >> peak;
    }
    std::printf("%ld %ld\n", resident, peak);
}

GLuint Shader(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

int Bare() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) return 1;
    SDL_GL_SetSwapInterval(0);
    // One program and one triangle, so the driver's shader compiler is in as it is for any game.
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, "#version 330 core\nlayout(location = 0) in vec3 p;\n"
                                                     "void main() { gl_Position = vec4(p, 1); }\n"));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1, 0, 0, 1); }\n"));
    glLinkProgram(program);
    const float triangle[] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (int i = 0; i < kFrames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
    }
    PrintResident();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int Empty() {
    auto window = Window::Open(WindowOptions{1280, 720, "floor", false, false, false});
    SceneManager::LoadScene("FloorEmpty");
    for (int i = 0; i < kFrames; ++i) {
        window->PollEvents();
        window->Render(SceneManager::activeScene());
    }
    PrintResident();
    SceneManager::UnloadAll();
    return 0;
}

} // namespace
} // namespace wc

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "bare") return wc::Bare();
    if (what == "empty") return wc::Empty();
    std::fprintf(stderr, "usage: window_floor bare|empty\n");
    return 2;
}

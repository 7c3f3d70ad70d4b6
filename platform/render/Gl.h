#pragma once
// The GL functions: OpenGL 3.3 core through libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace wc {
// Shaders are written in the common part of GLSL 3.30 and GLSL ES 3.00; this line opens each one.
inline constexpr const char* kGlslPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
// The browser turns on the extensions it offers when the context is made; this asks which.
inline bool GlHasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))); e && std::strcmp(e, name) == 0)
            return true;
    return false;
}
} // namespace wc
#else
#include <epoxy/gl.h>

namespace wc {
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
inline bool GlHasExtension(const char* name) { return epoxy_has_gl_extension(name); }
} // namespace wc
#endif

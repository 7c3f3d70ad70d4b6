/*
 * Turns a vertex and a fragment source into a linked program and feeds its uniforms. The
 * constructor compiles both stages, fixes the attribute slots and links; after that, setters find
 * their location through a cache keyed by name. They write to whichever program is current in GL,
 * so Use must come before Set.
 */
#include "platform/render/GlShader.h"

#include "platform/render/Gl.h"
#include <stdexcept>
#include <string>

namespace wc {
namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    const GLuint s = glCreateShader(stage);
    // The sources are written once; the prelude names the dialect (GLSL 3.30 or GLSL ES 3.00).
    const char* texts[] = {kGlslPrelude, source.data()};
    // -1 marks the prelude as null-terminated; the source has an explicit length because a
    // string_view need not end in a null. The prelude goes first since #version must open a
    // shader.
    const GLint lengths[] = {-1, static_cast<GLint>(source.size())};
    glShaderSource(s, 2, texts, lengths);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader \"" + std::string(name) + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}

} // namespace

GlShader::GlShader(std::string_view name, std::string_view vs, std::string_view fs) {
    const GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    // Slots only take effect at the next link, so they are bound before it. They match the layout
    // GpuCache gives its vertex arrays: 0 position, 1 normal, 2 texture coordinates.
    glBindAttribLocation(program_, 0, "aPosition");
    glBindAttribLocation(program_, 1, "aNormal");
    glBindAttribLocation(program_, 2, "aUv");
    glLinkProgram(program_);
    // The program still holds both attached shaders, so GL only marks them here and frees them
    // along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // A constructor that throws never gets its destructor run, so the program has to be
        // deleted here.
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error("shader \"" + std::string(name) + "\" does not link: " + log);
    }
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A missing uniform's -1 is cached as well, so the driver is asked once per name. GL silently
    // ignores writes to location -1.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlShader::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlShader::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlShader::Set(const char* u, float x, float y) { glUniform2f(Location(u), x, y); }
void GlShader::Set(const char* u, float x, float y, float z) { glUniform3f(Location(u), x, y, z); }
void GlShader::Set(const char* u, float x, float y, float z, float w) { glUniform4f(Location(u), x, y, z, w); }
void GlShader::SetMatrix(const char* u, const float* m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m); }
void GlShader::SetMatrix3(const char* u, const float* m) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, m); }

} // namespace wc

#pragma once
// A linked GL program with its uniform locations looked up once. GL only: made by the renderer when a
// window exists.
#include <string>
#include <string_view>
#include <unordered_map>

namespace wc {

class GlShader {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    GlShader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void Use() const;
    // -1 for a uniform the program does not have (the driver dropped it or it is misspelt).
    int Location(const char* uniform);

    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, float x, float y);
    void Set(const char* uniform, float x, float y, float z);
    void Set(const char* uniform, float x, float y, float z, float w);
    void SetMatrix(const char* uniform, const float* columnMajor4x4);
    void SetMatrix3(const char* uniform, const float* columnMajor3x3);

    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace wc

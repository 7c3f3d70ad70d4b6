/*
 * Keeps GPU copies of meshes and textures, keyed by the serial of the object they came from. Each
 * Upload stamps the copy with the current frame and returns at once if its version still matches;
 * otherwise it refills the same GL objects. EndFrame advances the frame number and now and then
 * sweeps out copies whose stamp is too old. The GL calls, those of the destructor included, need a
 * current context.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include "platform/render/Gl.h"
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"

namespace wc {

namespace {
void DeleteMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}
} // namespace

GpuCache::~GpuCache() {
    for (auto& [k, m] : meshes_) DeleteMesh(m);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

const GpuMesh& GpuCache::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.serial()];
    // Stamped before the early return, so a copy that is drawn but never changes still counts as
    // used.
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        // A short or missing list is padded, with an upward normal and zero texture coordinates,
        // so that each vertex fills its eight floats.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
        const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2::zero();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The vertex array goes first because it records the index buffer binding and the attribute
    // pointers made while it is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture coordinates
    // at 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later index buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
    g.version = mesh.version();
    return g;
}

// Once the copy is here, Mesh::ReleaseCpuCopy may empty the lists: it leaves the version alone, so
// later uploads return early and do not read them. The reference survives the second lookup, as an
// unordered_map does not move its elements.
const GpuMesh& GpuCache::UploadResident(const Mesh& mesh) {
    const GpuMesh& g = Upload(mesh);
    meshes_[mesh.serial()].resident = true;
    return g;
}

// An unknown serial is ignored. References that Upload returned for this mesh are dangling
// afterwards.
void GpuCache::Release(std::uint64_t meshSerial) {
    const auto it = meshes_.find(meshSerial);
    if (it == meshes_.end()) return;
    DeleteMesh(it->second);
    meshes_.erase(it);
}

unsigned GpuCache::Upload(const Texture& texture) {
    GpuTexture& g = textures_[texture.serial()];
    g.lastUsed = frame_;
    // Textures without mipmaps have no smaller level to fall back on, so the limit does not touch
    // them. It is stored with the copy, and a changed limit triggers a new upload just as a
    // changed version does.
    const int limit = texture.mipmaps ? QualitySettings::masterTextureLimit() : 0;
    if (g.id && g.version == texture.version() && g.limit == limit) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<MipLevel> chain = texture.BuildMipChain();
    // The texture quality drops the largest levels: the GPU never holds them.
    const int base = std::min(limit, static_cast<int>(chain.size()) - 1);
    // With nine levels and a limit of 2, levels 2 to 8 of the chain become GL levels 0 to 6.
    for (int level = base; level < static_cast<int>(chain.size()); ++level) {
        const MipLevel& m = chain[level];
        glTexImage2D(GL_TEXTURE_2D, level - base, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.pixels.data());
    }
    const int levels = static_cast<int>(chain.size()) - base;
    // Tells GL where the chain ends; without it a chain that stops early would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = texture.pointFilter ? GL_NEAREST : GL_LINEAR;
    const GLint min = texture.pointFilter ? GL_NEAREST : (levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // Negative means not asked yet. The query waits for the first texture upload, when a context
    // exists, and 0 then stands for no anisotropic filtering.
    if (anisotropy_ < 0) {
        anisotropy_ = 0;
        // A software rasteriser (CI, a machine without a GPU) takes four times as long per frame with it.
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        const bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                              renderer.find("SwiftShader") != std::string::npos;
        if (!software && GlHasExtension("GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy_);
    }
    // Roads seen at a grazing angle stay sharp without shimmering.
    if (anisotropy_ > 1 && levels > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, anisotropy_));
    g.version = texture.version();
    g.limit = limit;
    return g.id;
}

unsigned GpuCache::White() {
    if (white_) return white_;
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

// With the default keep, a copy last stamped at frame 100 survives the sweep at 600 (age 500) and
// goes at 720 (age 620). Ages are unsigned, so frame numbers must not run backwards.
void GpuCache::EndFrame(std::uint64_t frame, std::uint64_t keep) {
    frame_ = frame;
    // Looking for stale copies every couple of seconds is plenty.
    if (frame % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.resident && frame - it->second.lastUsed > keep) {
            DeleteMesh(it->second);
            // erase returns the next element, so only the other branch advances.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace wc

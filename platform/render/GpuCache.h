#pragma once
// The GPU copies of meshes and textures, made on first use and refreshed when the object changes (its
// version) or when the texture limit changes. Copies unused for a while are released, so a scene
// change frees what the old scene drew; resident copies wait to be released by name.
#include <cstdint>
#include <unordered_map>

namespace wc {

class Mesh;
class Texture;

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    bool resident = false;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const GpuMesh& Upload(const Mesh& mesh);
    // Uploads a mesh whose copy stays however long it goes unused, until Release: its CPU lists may be
    // freed once it is here (the static batches).
    const GpuMesh& UploadResident(const Mesh& mesh);
    void Release(std::uint64_t meshSerial);
    unsigned Upload(const Texture& texture);
    // A 1x1 white texture for untextured materials.
    unsigned White();
    // Releases copies not used in the last `keepFrames` frames.
    void EndFrame(std::uint64_t frame, std::uint64_t keepFrames = 600);
    std::uint64_t frame() const { return frame_; }
    void SetFrame(std::uint64_t f) { frame_ = f; }

private:
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        int limit = -1;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    unsigned white_ = 0;
    std::uint64_t frame_ = 0;
    float anisotropy_ = -1;
};

} // namespace wc

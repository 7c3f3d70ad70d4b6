#pragma once
// An offscreen picture to draw into: a colour texture and, if asked, a depth texture that later passes
// can read (depth of field, ambient occlusion).
namespace wc {

class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Makes (or remakes) the target at this size; does nothing when it already has it.
    void Ensure(int width, int height, bool withDepth);
    void Bind() const;
    unsigned fbo() const { return fbo_; }
    unsigned color() const { return color_; }
    unsigned depth() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool withDepth_ = false;
};

} // namespace wc

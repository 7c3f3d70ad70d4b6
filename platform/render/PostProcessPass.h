#pragma once
// The screen effects after the scene is drawn: ambient occlusion from the depth, bloom from the bright
// parts, depth of field around the focus distance. Each runs only while its effect is active; with
// none, the picture is copied as it is.
#include <memory>

#include "platform/render/GlTarget.h"

namespace wc {

class Camera;
class GlShader;
class PostProcessProfile;
struct RenderStats;

class PostProcessPass {
public:
    PostProcessPass();
    ~PostProcessPass();

    void Run(const GlTarget& scene, GlTarget& out, const PostProcessProfile* profile, const Camera& camera,
             RenderStats& stats);

private:
    void Fullscreen(RenderStats& stats);
    void Blur(GlTarget& a, GlTarget& b, int passes, RenderStats& stats);

    std::unique_ptr<GlShader> ao_, blur_, bright_, composite_;
    GlTarget aoA_, aoB_, bloomA_, bloomB_, dofA_, dofB_;
    unsigned vao_ = 0;
};

} // namespace wc

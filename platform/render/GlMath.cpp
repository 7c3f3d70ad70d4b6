#include "platform/render/GlMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wc::gl {

glm::mat4 ModelMatrix(Vec3 p, Quat q, Vec3 s) {
    // The rotation formulas are the same on our axes as glm's: only the handedness of the display
    // differs, and the view matrix takes care of it.
    const glm::quat gq(q.w, q.x, q.y, q.z);
    glm::mat4 m = glm::mat4_cast(gq);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p.x, p.y, p.z, 1);
    return m;
}

glm::mat4 ViewFromPose(Vec3 p, Quat q) {
    const glm::mat4 worldFromCamera = ModelMatrix(p, q, Vec3::one());
    const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    return mirror * glm::inverse(worldFromCamera);
}

glm::mat4 Perspective(float fov, float aspect, float n, float f) {
    n = std::max(1e-4f, n);
    f = std::max(n * 1.001f, f);
    return glm::perspective(glm::radians(fov), std::max(1e-4f, aspect), n, f);
}

glm::mat4 Orthographic(float hw, float hh, float n, float f) { return glm::ortho(-hw, hw, -hh, hh, n, f); }

} // namespace wc::gl

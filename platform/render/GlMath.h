#pragma once
// The matrices of the renderer. The game's frame is left-handed (x right, y up, z forward); GL's eye
// space looks down -z. The view matrix maps the world into the camera's frame and then mirrors z, so
// everything downstream is ordinary GL.
#include <glm/glm.hpp>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc::gl {

glm::mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale);
glm::mat4 ViewFromPose(Vec3 position, Quat rotation);
glm::mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// An orthographic box seen from a pose (the sun's shadow map).
glm::mat4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);

} // namespace wc::gl

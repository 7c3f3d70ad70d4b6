/*
 * Picks the cameras that draw and converts between world space and screen pixels. Both static
 * lookups query the active scene afresh on each call, so no camera list is kept that could go
 * stale. The matrices are likewise rebuilt on demand from the transform, the lens fields and the
 * current screen size, so a change to one of them shows at the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/GlMath.h"
#include "platform/window/Screen.h"

namespace wc {

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("depthTextureMode", depthTextureMode);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("depth", depth);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Scene* s = SceneManager::activeScene();
    if (!s) return out;
    for (Camera* c : s->FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the scene returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// The list is sorted, so among several tagged cameras the lowest depth wins, and the fallback is
// the lowest depth too. Null when no scene is active or no camera is enabled.
Camera* Camera::main() {
    const auto cams = allCameras();
    for (Camera* c : cams)
        if (c->gameObject().tag == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height())); }

void Camera::ViewMatrix(float out[16]) const {
    const glm::mat4 v = gl::ViewFromPose(transform().position(), transform().rotation());
    std::memcpy(out, glm::value_ptr(v), sizeof(float) * 16);
}

void Camera::ProjectionMatrix(float out[16]) const {
    const glm::mat4 p = gl::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    std::memcpy(out, glm::value_ptr(p), sizeof(float) * 16);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const glm::mat4 vp = gl::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane) *
                         gl::ViewFromPose(transform().position(), transform().rotation());
    const glm::vec4 clip = vp * glm::vec4(world.x, world.y, world.z, 1);
    // Keeps the divide away from zero for points in the camera's own plane. Behind the camera w
    // stays negative, which mirrors x and y, so look at the sign of z before using them.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const float x = (clip.x / w * 0.5f + 0.5f) * Screen::width();
    const float y = (clip.y / w * 0.5f + 0.5f) * Screen::height();
    const Vec3 local = transform().InverseTransformPoint(world);
    return {x, y, local.z};
}

CameraRay Camera::ScreenPointToRay(Vec2 screen) const {
    const float ndcX = screen.x / Screen::width() * 2 - 1, ndcY = screen.y / Screen::height() * 2 - 1;
    // Half the view's height at distance 1: for 60 degrees, tan(30) is about 0.577, so the top
    // edge gives local y 0.577 and the screen's centre gives (0, 0, 1).
    const float t = std::tan(fieldOfView * 0.5f * 3.14159265f / 180);
    const Vec3 local{ndcX * t * aspect(), ndcY * t, 1};
    return CameraRay{transform().position(), transform().TransformDirection(local).normalized()};
}

WC_REGISTER_COMPONENT(Camera)

} // namespace wc

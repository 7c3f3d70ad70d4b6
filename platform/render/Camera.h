#pragma once
// A perspective camera looking along its transform's forward axis (+z) with its up as up. The main
// camera is the enabled one tagged "MainCamera", or else the first enabled camera of the active scene.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace wc {

enum class DepthTextureMode : int { None, Depth };
enum class CameraClearFlags : int { Skybox, SolidColor };

struct CameraRay {
    Vec3 origin;
    Vec3 direction;
};

class Camera final : public Behaviour {
    WC_COMPONENT(Camera)
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Depth: the frame's depth is kept for effects that need it (depth of field, ambient occlusion).
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Cameras draw in increasing depth; the last one drawn is what the screen shows.
    int depth = 0;

    void Reflect(Reflector& r) override;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;
    // A world point to screen pixels (origin bottom-left); z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The ray from the camera through a screen point in pixels.
    CameraRay ScreenPointToRay(Vec2 screen) const;

    // Column-major 4x4 matrices as GL takes them (view includes the flip into GL's right-handed eye space).
    void ViewMatrix(float out[16]) const;
    void ProjectionMatrix(float out[16]) const;
};

} // namespace wc

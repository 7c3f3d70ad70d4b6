#pragma once
// The world's small props, built from assets/props/props.json: a sliding "Gate", a "Bola" the rider
// pushes away and a "RalarRail", a steel strip where a wheelie's tail scrapes. Scenes and the city place
// them by template name.
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Scene;

inline constexpr const char* kGateTemplateName = "Gate";
inline constexpr const char* kBolaTemplateName = "Bola";
inline constexpr const char* kRalarRailTemplateName = "RalarRail";

// The prop of that template standing on the ground at `groundPoint`.
GameObject& SpawnProp(Scene& scene, const char* templateName, Vec3 groundPoint, Quat rotation);
// A scrape strip `length` metres long along `rotation`'s forward (the template is stretched to it).
GameObject& SpawnRalarRail(Scene& scene, Vec3 groundPoint, Quat rotation, float length);

} // namespace wc

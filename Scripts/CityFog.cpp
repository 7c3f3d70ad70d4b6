/*
 * Scales the fog to the main camera's far clipping distance, writing it again only when that
 * distance changes.
 */
#include "Scripts/CityFog.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace wc {

WC_REGISTER_COMPONENT(CityFog)

void CityFog::Reflect(Reflector& r) {
    r.Field("startShare", startShare);
    r.Field("endShare", endShare);
}

void CityFog::Update() {
    const Camera* camera = Camera::main();
    // appliedFor_ starts at -1, so the first camera found sets the fog: with the default shares,
    // 200 gives 60 to 190.
    if (!camera || camera->farClipPlane == appliedFor_) return;
    appliedFor_ = camera->farClipPlane;
    RenderSettingsValues& fog = RenderSettings::values();
    fog.fogStartDistance = startShare * appliedFor_;
    fog.fogEndDistance = endShare * appliedFor_;
}

} // namespace wc

// The drone view: a free camera over the frozen game, with its own controls over a faded overlay, and
// the pictures it takes.
#include "Scripts/GameManager.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "platform/core/Time.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Gallery.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"

namespace wc {
namespace {

constexpr const char* kAlbum = "ZUNO";
// The controls stay hidden a moment after the picture, so the player sees that it was taken.
constexpr double kAfterPictureSeconds = 1.2;

void Show(const Ref<GameObject>& g, bool shown) {
    if (GameObject* o = g.get()) o->SetActive(shown);
}

DepthOfFieldEffect* DepthOfField(const Ref<PostProcessVolume>& volume) {
    PostProcessVolume* v = volume.get();
    return v && v->profile ? v->profile->depthOfField() : nullptr;
}

} // namespace

void GameManager::ToggleDrone() {
    MobileController* hub = MobileController::instance.get();
    BikeCamera* camera = BikeCamera::instance.get();
    if (inDrone) {
        inDrone = false;
        Time::SetTimeScale(1);
        Show(buyDrone, false);
        if (hub) {
            Show(hub->Minimap, true);
            Show(hub->droneController, false);
            Show(hub->droneButtonsAd, false);
            hub->RestoreColors();
        }
        if (camera) camera->droneMode = false;
        if (DepthOfFieldEffect* dof = DepthOfField(postProcessingVolume)) dof->active = false;
        for (const Ref<GameObject>& panel : hideForDrone) Show(panel, true);
        return;
    }
    inDrone = true;
    if (Store::Current().GetInt("HasDrone", 0) == 0) {
        // The next press closes the offer through the branch above.
        Show(buyDrone, true);
        return;
    }
    if (hub) Show(hub->Minimap, false);
    Time::SetTimeScale(0);
    if (hub) {
        Show(hub->droneController, true);
        Show(hub->droneButtonsAd, true);
    }
    if (camera) camera->droneMode = true;
    if (hub) hub->ZeroAlpha();
    if (DepthOfFieldEffect* dof = DepthOfField(postProcessingVolume)) dof->active = true;
    for (const Ref<GameObject>& panel : hideForDrone) Show(panel, false);
}

void GameManager::Update() {
    // The offer closes itself when its countdown runs out; the next press of the drone button must then
    // open it again, not close what is already gone.
    if (inDrone && !(BikeCamera::instance && BikeCamera::instance->droneMode) && buyDrone && !buyDrone->activeSelf())
        inDrone = false;
}

void GameManager::ToggleFocus() {
    MobileController* hub = MobileController::instance.get();
    GameObject* panel = hub ? hub->droneButtonsAd.get() : nullptr;
    Slider* slider = panel ? panel->GetComponentInChildren<Slider>(true) : nullptr;
    DepthOfFieldEffect* dof = DepthOfField(postProcessingVolume);
    if (slider && dof) dof->focusDistance = slider->value;
}

void GameManager::SaveScreenshot() { StartCoroutine(CaptureScreenshot()); }

void GameManager::SetScreenshotHidden(bool hidden) {
    MobileController* hub = MobileController::instance.get();
    if (!hub) return;
    for (const Ref<GameObject>* control : {&hub->droneController, &hub->droneButtonsAd, &hub->buttonConfig, &hub->droneButton})
        Show(*control, !hidden);
    Show(hub->gameIcon, hidden);
}

Coroutine GameManager::CaptureScreenshot() {
    SetScreenshotHidden(true);
    co_await WaitForEndOfFrame();
    const RgbImage picture = ScreenCapture::CaptureScreenAsImage();
    Gallery::SaveImageToGallery(picture, kAlbum, ScreenshotFileName(DeviceClock::Now()));
    co_await WaitForSecondsRealtime(kAfterPictureSeconds);
    SetScreenshotHidden(false);
}

} // namespace wc

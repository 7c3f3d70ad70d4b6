/*
 * Turns the car's speed into a simulated gear, the gear into a pitch target, and speed plus
 * throttle into a volume target, then eases the engine loop towards both in every Update. Update
 * does this only while the car's engineIsOn is true. StartEngine sets that flag as its last step
 * and StopEngineCoroutine clears it as its last step, so both coroutines have to run to their end
 * for the state to change.
 */
#include "Scripts/CarSound.h"

#include <algorithm>
#include <cmath>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/VehicleController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"

namespace wc {

WC_REGISTER_COMPONENT(CarSound)

namespace {
constexpr float kPitchSpan = 1.2f;        // each gear sweeps the pitch from 1 to 2.2
constexpr float kHeldVolumeRate = 1.4f;
constexpr float kRollVolumeRate = 4;
constexpr float kRollVolumeSpeed = 80;    // km/h at which the rolling note is at full volume
constexpr float kRollVolumeMin = 0.5f;
constexpr float kStartShare = 0.3f;       // of the starter clip before the engine runs
constexpr float kStopShare = 0.4f;        // of the starter clip after the loop stops
constexpr float kStopFall = 0.4f;         // seconds of pitch falling to the stop pitch
constexpr float kStopPitch = 0.8f;
} // namespace

// With maxSpeed 120 and 4 gears a band is 30 km/h: 45 gives floor(1.5) + 1 = 2, and 120 gives 5,
// clamped to 4. The inner max keeps the clamp's upper bound from falling below its lower one.
int CarSoundGear(float speedKmh, float maxSpeed, int totalGears) {
    const float band = maxSpeed / static_cast<float>(totalGears);
    const int g = static_cast<int>(std::floor(speedKmh / band)) + 1;
    return std::clamp(g, 1, std::max(1, totalGears));
}

float CarSoundTargetPitch(float speedKmh, float maxSpeed, int totalGears, int gear) {
    const float band = maxSpeed / static_cast<float>(totalGears);
    const float lo = band * static_cast<float>(gear - 1);
    const float hi = band * static_cast<float>(gear);
    // A maxSpeed of 0 makes each band empty, and the division below would be by zero. Otherwise,
    // 45 km/h in gear 2 (30 to 60) is halfway, so the pitch is 1.6.
    if (lo == hi) return 1;
    return 1 + kPitchSpan * clamp01((speedKmh - lo) / (hi - lo));
}

CarSoundVolume CarSoundVolumeTarget(float speedKmh, bool throttleHeld) {
    if (throttleHeld) return {1, kHeldVolumeRate};
    // At 60 km/h the target is 0.75; from 40 km/h down to standstill it stays at 0.5, so an idling
    // engine is still heard.
    return {std::clamp(speedKmh / kRollVolumeSpeed, kRollVolumeMin, 1.0f), kRollVolumeRate};
}

void CarSound::Reflect(Reflector& r) {
    r.Field("engineAS", engineAS);
    r.Field("startEngineAS", startEngineAS);
    r.Field("EngineFlow", EngineFlow);
    r.Field("totalGears", totalGears);
    r.Field("maxSpeed", maxSpeed);
    r.Field("currentGear", currentGear);
    r.Op("StartEngine", &CarSound::StartEngine);
    r.Op("StopEngineCoroutine", &CarSound::StopEngineCoroutine);
    r.Op("PlayEngine", &CarSound::PlayEngine);
}

void CarSound::Start() { carController = GetComponent<VehicleController>(); }

void CarSound::UpdateGear(float speed) {
    const int g = CarSoundGear(speed, maxSpeed, totalGears);
    if (g != currentGear) currentGear = g;
}

void CarSound::Update() {
    VehicleController* car = carController.get();
    AudioSource* loop = engineAS.get();
    if (!car || !car->engineIsOn || !loop) return;
    const MobileController* hub = MobileController::instance.get();
    // Without a hub or a forward button the throttle counts as released, and the volume follows
    // the speed alone.
    const bool held = hub && hub->forward && hub->forward->isPressed;
    const float s = car->speed;
    const float dt = Time::deltaTime();
    UpdateGear(s);
    const float p = CarSoundTargetPitch(s, maxSpeed, totalGears, currentGear);
    // The clamp makes a long frame land on the target instead of overshooting it.
    loop->pitch = lerp(prevPitch, p, clamp01(dt * EngineFlow));
    const CarSoundVolume v = CarSoundVolumeTarget(s, held);
    // In a frame of 0.02 s this closes 2.8% of the gap with the throttle held and 8% with it
    // released.
    loop->SetVolume(lerp(loop->volume(), v.target, clamp01(v.rate * dt)));
    prevPitch = loop->pitch;
}

void CarSound::PlayEngine() {
    if (AudioSource* loop = engineAS.get()) {
        loop->Play();
        loop->SetVolume(1);
    }
}

namespace {
// A missing source or clip counts as zero length, so starting and stopping still work without a
// starter sound.
float ClipLength(const Ref<AudioSource>& source) {
    return source && source->clip ? source->clip->length() : 0.0f;
}
} // namespace

Coroutine CarSound::StartEngine() {
    if (AudioSource* starter = startEngineAS.get()) starter->Play();
    co_await WaitForSeconds(kStartShare * ClipLength(startEngineAS));
    PlayEngine();
    // The fallback lookup covers a call that comes before Start has filled carController.
    if (VehicleController* car = carController ? carController.get() : GetComponent<VehicleController>())
        car->engineIsOn = true;
}

Coroutine CarSound::StopEngineCoroutine() {
    // Taken once before the loop, so the pitch falls in a straight line from here rather than from
    // its own last value.
    const float startPitch = engineAS ? engineAS->pitch : 1.0f;
    float elapsed = 0;
    while (elapsed < kStopFall) {
        elapsed += Time::deltaTime();
        if (AudioSource* loop = engineAS.get()) loop->pitch = lerp(startPitch, kStopPitch, clamp01(elapsed / kStopFall));
        co_await NextFrame();
    }
    if (AudioSource* loop = engineAS.get()) loop->Stop();
    co_await WaitForSeconds(kStopShare * ClipLength(startEngineAS));
    if (VehicleController* car = carController ? carController.get() : GetComponent<VehicleController>())
        car->engineIsOn = false;
}

} // namespace wc

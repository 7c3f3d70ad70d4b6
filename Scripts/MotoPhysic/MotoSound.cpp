/*
 * Each frame, while the bike is ridden, Update turns the buttons, gear and speed into a target
 * pitch and volume and eases the looping source towards them. The rev limiter runs first and can
 * hold the note for several frames; otherwise the first matching rider state picks the target.
 * StartEngine and StopEngine are coroutines that write the same source over several frames and set
 * the controller's statusEngine at their ends. Update doesn't look at statusEngine, so it may
 * shape the note while either sequence runs.
 */
#include "Scripts/MotoPhysic/MotoSound.h"

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(MotoSound)

namespace {

// Without the clutch the engine revs further before the limiter cuts, drops less and recovers sooner.
constexpr float kOpenLimitFactor = 1.3f;
constexpr float kOpenDropFactor = 1.35f;
constexpr float kOpenReturnFactor = 0.7f;
// Targets of the engine note, by what the rider does.
constexpr float kShiftPitch = 1;
constexpr float kShiftVolume = 0.2f;
constexpr float kPopPitch = 0.8f;
constexpr float kPopVolume = 0.3f;
constexpr float kFullVolume = 1.2f;
constexpr float kClutchVolume = 0.4f;
constexpr float kIdleVolume = 0.4f;
constexpr float kIdleVolumeRate = 9;
constexpr float kGearPitchStep = 0.2f;
constexpr float kSpeedPitch = 0.05f;
// Starting: the starter cranks for part of its clip, then the loop fades in over kFadeIn seconds up to a
// pitch that grows with the gears. Stopping: the note winds down to kStopPitch.
constexpr float kStarterLead = 0.3f;
constexpr float kFadeIn = 0.3f;
constexpr float kStartPitchPerGear = 0.16f;
constexpr float kStartPitchBase = 1.3f;
constexpr float kWindDown = 0.4f;
constexpr float kStopPitch = 0.8f;
constexpr float kStopTail = 0.4f;

// A source without a clip counts as zero seconds, so the waits built on it shrink to nothing
// instead of failing.
float ClipLength(const AudioSource& source) { return source.clip ? source.clip->length() : 0.0f; }

} // namespace

void MotoSound::Reflect(Reflector& r) {
    r.Field("engineAS", engineAS);
    r.Field("startEngineAS", startEngineAS);
    r.Field("engineRPM", engineRPM);
    r.Field("EngineFlow", EngineFlow);
    r.Field("CluthFlow", CluthFlow);
    r.Field("WheelieFlow", WheelieFlow);
    r.Field("cooldownWheelie", cooldownWheelie);
    r.Field("changingGear", changingGear);
    r.Field("useRevLimiter", useRevLimiter);
    r.Field("revLimitPitch", revLimitPitch);
    r.Field("revDropPitch", revDropPitch);
    r.Field("revReturnTime", revReturnTime);
    r.Op("StartEngine", &MotoSound::StartEngine);
    r.Op("StopEngine", &MotoSound::StopEngine);
}

void MotoSound::Start() { motoController = GetComponent<MotoController>(); }

void MotoSound::Update() {
    MotoController* moto = motoController.get();
    const MobileController* hub = MobileController::instance.get();
    if (!moto || !moto->inMoto || !hub) return;
    AudioSource& engine = *engineAS;
    const float dt = Time::deltaTime();
    const bool clutch = hub->Cluth->isPressed;
    const bool throttle = hub->forward->isPressed || hub->wheelie->isPressed;

    // The limiter compares the pitch left by the previous frame. With the default fields and the
    // clutch held, reaching 2.9 drops the note to 2.5 for 0.1 s; with the clutch out, the limit is
    // 2.9 * 1.3 = 3.77, the drop goes to 2.5 * 1.35 = 3.375 and the cut lasts 0.07 s.
    if (useRevLimiter && !isRevCutting) {
        if (clutch && engine.pitch >= revLimitPitch) {
            isRevCutting = true;
            engine.pitch = revDropPitch;
            revCutTimer = revReturnTime;
        } else if (!clutch && engine.pitch >= revLimitPitch * kOpenLimitFactor) {
            isRevCutting = true;
            engine.pitch = revDropPitch * kOpenDropFactor;
            revCutTimer = revReturnTime * kOpenReturnFactor;
        }
    }
    // While the cut lasts nothing below runs, so pitch and volume hold still even if a gear change
    // begins. The frame in which the timer runs out goes straight on to the normal easing.
    if (isRevCutting) {
        revCutTimer -= dt;
        if (revCutTimer > 0) {
            // Carries the dropped pitch over, or the throttle branch would resume from the height
            // before the cut.
            prevPitch = engine.pitch;
            return;
        }
        isRevCutting = false;
    }

    const EngineSettings& gears = moto->engineSettings;
    // The order is a priority: a gear change beats the clutch pop, and both beat the buttons. Each
    // branch closes a part of the remaining gap per frame, so a larger flow value means a quicker
    // response.
    if (changingGear) {
        engine.pitch = lerp(engine.pitch, kShiftPitch, dt * EngineFlow * 0.7f);
        engine.SetVolume(lerp(engine.volume(), kShiftVolume, dt * EngineFlow * 3));
    } else if (cooldownWheelie) {
        engine.pitch = lerp(engine.pitch, kPopPitch, dt * WheelieFlow);
        engine.SetVolume(lerp(engine.volume(), kPopVolume, dt * WheelieFlow * 5));
    } else if (clutch && throttle) {
        // The target grows with the number of gears: five give 2.8, which stays below the default
        // limit of 2.9, while six give 3.1, which the clamp holds at 3 and which therefore sets
        // off the limiter.
        engine.pitch = std::clamp(lerp(engine.pitch, gears.numOfGears * 0.3f + 1.3f, dt * CluthFlow), 1.0f, 3.0f);
        engine.SetVolume(lerp(engine.volume(), kFullVolume, dt * CluthFlow * 5));
    } else if (throttle) {
        // The gear shifts the point read on the curve, and speed adds to the result: third gear
        // reads 0.6 further along, and 20 m/s adds 1 to the pitch.
        const float revs = engineRPM.Evaluate(gears.gearRatio + gears.currentGear * kGearPitchStep) + 1 +
                           moto->rb->velocity().magnitude() * kSpeedPitch;
        // Eases from the pitch Update last left, not from the source's present one, so a pitch
        // written in between by a coroutine is not picked up here.
        engine.pitch = lerp(prevPitch, revs, dt * EngineFlow * 0.8f);
        engine.SetVolume(lerp(engine.volume(), kFullVolume, dt * EngineFlow * 3));
    } else if (clutch) {
        engine.pitch = lerp(engine.pitch, 1, dt * CluthFlow);
        engine.SetVolume(lerp(engine.volume(), kClutchVolume, dt * CluthFlow * 5));
    } else {
        // Rolling without throttle still tells the gear: third settles at 3 * 0.2 + 1 = 1.6.
        engine.pitch = lerp(engine.pitch, gears.currentGear * kGearPitchStep + 1, dt * EngineFlow);
        engine.SetVolume(lerp(engine.volume(), kIdleVolume, dt * kIdleVolumeRate));
    }
    prevPitch = engine.pitch;
}

void MotoSound::PrepareClips() const {
    // The samples are asked for only for the work this causes; the result is dropped.
    for (const AudioSource* source : {engineAS.get(), startEngineAS.get()})
        if (source && source->clip) source->clip->samples();
}

Coroutine MotoSound::StartEngine() {
    // The sequence may be asked for before Start has run, so the controller is looked up here if
    // needed.
    if (!motoController) motoController = GetComponent<MotoController>();
    startEngineAS->Play();
    co_await WaitForSeconds(ClipLength(*startEngineAS) * kStarterLead);
    AudioSource& engine = *engineAS;
    engine.Play();
    float elapsed = 0;
    // The starting pitch is fixed once, which makes the climb linear. With five gears it ends at 5
    // * 0.16 + 1.3 = 2.1; without a controller it ends at 1.3.
    const float from = engine.pitch;
    const int gears = motoController ? motoController->engineSettings.numOfGears : 0;
    while (elapsed < kFadeIn) {
        elapsed += Time::deltaTime();
        const float t = clamp01(elapsed / kFadeIn);
        engine.pitch = from + t * (gears * kStartPitchPerGear + kStartPitchBase - from);
        // Eases from the current volume with a growing share, so it rises faster than the pitch
        // does.
        engine.SetVolume(lerp(engine.volume(), 1, t));
        co_await NextFrame();
    }
    engine.SetVolume(1);
    // Only now does the bike drive.
    if (motoController) motoController->statusEngine = true;
}

Coroutine MotoSound::StopEngine() {
    AudioSource& engine = *engineAS;
    const float from = engine.pitch;
    float elapsed = 0;
    // The body runs at least once, and its last pass has a share of 1, so the note reaches
    // kStopPitch before the source is stopped.
    do {
        elapsed += Time::deltaTime();
        engine.pitch = from + clamp01(elapsed / kWindDown) * (kStopPitch - from);
        co_await NextFrame();
    } while (elapsed < kWindDown);
    engine.Stop();
    // statusEngine stays true through this tail: a starter clip of 2 s keeps it so for another 0.8
    // s.
    co_await WaitForSeconds(ClipLength(*startEngineAS) * kStopTail);
    if (motoController) motoController->statusEngine = false;
}

} // namespace wc

#pragma once
// The engine note of a bike: a looping engine sound whose pitch and volume follow the throttle, the
// clutch, the gear and the speed every frame, a rev limiter that drops the note when it climbs too
// high, and the starter sound with the start and stop sequences at whose ends the engine runs or not.
#include "platform/core/Behaviour.h"
#include "platform/math/Curve.h"

namespace wc {

class AudioSource;
class MotoController;

class MotoSound : public Behaviour {
    WC_COMPONENT(MotoSound)
public:
    Ref<AudioSource> engineAS;
    // Its clip's length also times the start and stop sequences.
    Ref<AudioSource> startEngineAS;
    // Pitch the engine adds at gearRatio + currentGear * 0.2.
    Curve engineRPM;
    float EngineFlow = 1;
    float CluthFlow = 2;
    float WheelieFlow = 2;
    // Set by the wheelie's clutch pop while the revs are held up.
    bool cooldownWheelie = false;
    // Set by the gear change while the revs fall.
    bool changingGear = false;
    bool useRevLimiter = true;
    float revLimitPitch = 2.9f;
    float revDropPitch = 2.5f;
    float revReturnTime = 0.1f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // Makes the engine's and the starter's sounds now (they are otherwise made at the first start), for
    // the bike the player is given behind the loading screen: its first start then does not stutter.
    void PrepareClips() const;
    Coroutine StartEngine();
    Coroutine StopEngine();

    // Working state, read by tests and the inspector.
    bool IsRevCutting() const { return isRevCutting; }
    float RevCutTimer() const { return revCutTimer; }
    float PrevPitch() const { return prevPitch; }

private:
    Ref<MotoController> motoController;
    float prevPitch = 0;
    bool isRevCutting = false;
    float revCutTimer = 0;
};

} // namespace wc

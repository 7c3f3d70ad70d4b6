#pragma once
// The car's engine: a starter clip and a running loop whose pitch sweeps through simulated gears. It
// starts and stops the engine, so it is the only writer of the car's engineIsOn.
#include "platform/core/Behaviour.h"

namespace wc {

class AudioSource;
class VehicleController;

// The simulated gear for a speed: equal bands of maxSpeed / totalGears, 1..totalGears.
int CarSoundGear(float speedKmh, float maxSpeed, int totalGears);
// The loop's target pitch in that gear: 1 at the bottom of its band, 2.2 at the top.
float CarSoundTargetPitch(float speedKmh, float maxSpeed, int totalGears, int gear);
// The loop's volume target and the rate it is approached at.
struct CarSoundVolume {
    float target = 0;
    float rate = 0;
};
CarSoundVolume CarSoundVolumeTarget(float speedKmh, bool throttleHeld);

class CarSound : public Behaviour {
    WC_COMPONENT(CarSound)
public:
    Ref<AudioSource> engineAS;
    Ref<AudioSource> startEngineAS;  // its clip's length also times the start and the stop
    float EngineFlow = 1;
    int totalGears = 4;
    float maxSpeed = 120;
    int currentGear = 1;

    Coroutine StartEngine();
    Coroutine StopEngineCoroutine();
    void PlayEngine();

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    void UpdateGear(float speed);

    Ref<VehicleController> carController;
    float prevPitch = 0;
};

} // namespace wc

#pragma once
// The scrape under a bike's tail: while its trigger touches anything during a wheelie faster than
// 2.4 m/s the scrape sound plays, and it stops as soon as the touch ends.
#include "platform/core/Behaviour.h"

namespace wc {

class AudioSource;
class MotoController;

// Whether the tail scrapes loudly enough to hear: the shown speed (m/s × 2.5, truncated) above 5.
bool RalarScrapes(bool isOnWheelie, float metresPerSecond);

class Ralar : public Behaviour {
    WC_COMPONENT(Ralar)
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Scrape();

    Ref<MotoController> Moto;
    Ref<AudioSource> Audio;
};

} // namespace wc

/*
 * Starts and stops a scrape sound from trigger contact. Enter and stay both go through Scrape, so
 * a wheelie begun while already touching still sounds, and exit stops it.
 */
#include "Scripts/Ralar.h"

#include "Scripts/MotoPhysic/MotoController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(Ralar)

namespace {
constexpr float kShownSpeedPerMs = 2.5f;
constexpr int kScrapeAboveShownSpeed = 5;
} // namespace

bool RalarScrapes(bool isOnWheelie, float metresPerSecond) {
    // At 2.3 m/s the product 5.75 truncates to 5 and stays silent; 2.5 m/s gives 6 and scrapes.
    return isOnWheelie && static_cast<int>(metresPerSecond * kShownSpeedPerMs) > kScrapeAboveShownSpeed;
}

void Ralar::Start() {
    Moto = GetComponentInParent<MotoController>();
    Audio = GetComponent<AudioSource>();
}

void Ralar::Scrape() {
    const MotoController* moto = Moto.get();
    AudioSource* audio = Audio.get();
    if (!moto || !audio || !moto->rb) return;
    // The isPlaying test keeps repeated stay calls from restarting the sound.
    if (RalarScrapes(moto->isOnWheelie, moto->rb->velocity().magnitude()) && !audio->isPlaying()) audio->Play();
}

void Ralar::OnTriggerEnter(Collider&) { Scrape(); }
void Ralar::OnTriggerStay(Collider&) { Scrape(); }

void Ralar::OnTriggerExit(Collider&) {
    if (AudioSource* audio = Audio.get(); audio && audio->isPlaying()) audio->Stop();
}

} // namespace wc

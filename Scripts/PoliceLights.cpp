/*
 * Follows the PoliceCar on the same object by polling chasing() each frame. Show handles the
 * change of state, switching siren and blip and darkening both lamps, while Update does the
 * flashing between changes. Without a PoliceCar the lights stay off.
 */
#include "Scripts/PoliceLights.h"

#include <cmath>

#include "Scripts/PoliceCar.h"
#include "platform/ai/MinimapBlip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace wc {

WC_REGISTER_COMPONENT(PoliceLights)

namespace {
void Glow(MeshRenderer* lamp, Rgba glow, bool on) {
    if (!lamp) return;
    // Unlit means black emission, written to each of the lamp's materials.
    for (const auto& m : lamp->materials()) m->emission = on ? glow : Rgba{0, 0, 0, 1};
}
} // namespace

void PoliceLights::Reflect(Reflector& r) {
    r.Field("redLamp", redLamp);
    r.Field("blueLamp", blueLamp);
    r.Field("siren", siren);
    r.Field("blip", blip);
    r.Field("redGlow", redGlow);
    r.Field("blueGlow", blueGlow);
    r.Field("flashHertz", flashHertz);
}

void PoliceLights::Start() {
    police_ = GetComponent<PoliceCar>();
    Show(false);
}

void PoliceLights::Show(bool chasing) {
    showing_ = chasing;
    if (siren) {
        // A siren already sounding is not started over.
        if (chasing && !siren->isPlaying()) siren->Play();
        if (!chasing) siren->Stop();
    }
    if (blip) blip->SetEnabled(chasing);
    // Both lamps start dark; when a chase begins, Update sets them later in the same frame.
    Glow(redLamp.get(), redGlow, false);
    Glow(blueLamp.get(), blueGlow, false);
}

// A vanished car goes dark and quiet with it.
void PoliceLights::OnDisable() { Show(false); }

void PoliceLights::Update() {
    const bool chasing = police_ && police_->chasing();
    if (chasing != showing_) Show(chasing);
    if (!chasing) return;
    // Red and blue take turns, each flashing twice in its half of the cycle.
    phase_ = std::fmod(phase_ + Time::deltaTime() * flashHertz, 1.0f);
    const bool redHalf = phase_ < 0.5f;
    // Each quarter of the cycle is one flash, lit for its first 60%. At 2.5 Hz that is 0.06 s lit
    // and 0.04 s dark. Phase 0.3 gives 1.2, so 0.2: red is lit; phase 0.7 gives 0.8: both are
    // dark.
    const bool flashOn = std::fmod(phase_ * 4, 1.0f) < 0.6f;
    Glow(redLamp.get(), redGlow, redHalf && flashOn);
    Glow(blueLamp.get(), blueGlow, !redHalf && flashOn);
}

} // namespace wc

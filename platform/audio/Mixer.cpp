/*
 * Holds the playing voices in a table keyed by id and sums them into stereo output. The frame
 * thread changes voices through their ids while the audio callback runs Render(), so both sides
 * take the same mutex around the table. Calls with an unknown id do nothing or return an empty
 * state.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace wc {

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

int Mixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    // Ids count up instead of being reused, so a stale id finds no voice rather than another
    // owner's.
    const int id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void Mixer::DestroyVoice(int id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void Mixer::Play(int id, std::shared_ptr<const AudioClip> clip, double startSeconds) {
    // A clip still to be computed is computed here, on the frame thread and before the lock, so the
    // mixing thread neither waits for it nor meets it unmade.
    if (clip) clip->samples();
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.clip = std::move(clip);
    // Positions count the clip's own samples, not output frames: 0.5 s into a 44100 Hz clip is
    // 22050. A negative start becomes 0.
    v.position = v.clip ? std::max(0.0, startSeconds) * v.clip->frequency : 0;
    // A null or empty clip leaves the voice in place but not playing.
    v.playing = v.clip && !v.clip->samples().empty();
    v.paused = false;
    v.fresh = true;
}

void Mixer::Stop(int id) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.playing = false;
        it->second.paused = false;
        // The clip stays on the voice, so the position has to be reset for State() to report 0
        // seconds.
        it->second.position = 0;
    }
}

void Mixer::SetPaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void Mixer::SetTargets(int id, const VoiceTargets& t) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.target = t;
}

void Mixer::SetTime(int id, double seconds) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end() && it->second.clip)
        it->second.position = std::clamp(seconds, 0.0, static_cast<double>(it->second.clip->length())) * it->second.clip->frequency;
}

VoiceState Mixer::State(int id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it == voices_.end()) return {};
    const Voice& v = it->second;
    return VoiceState{v.playing, v.paused, v.clip && v.clip->frequency > 0 ? v.position / v.clip->frequency : 0};
}

void Mixer::Advance(int id, double seconds) {
    // For running without a device, when no callback asks for sound; with one active, frame time
    // must not move the voice as well.
    if (deviceActive_) return;
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.Advance(seconds);
}

void Mixer::Render(float* out, int frames) {
    // The buffer holds two floats per frame and is cleared before mixing, so with no voices it
    // comes out silent.
    std::fill(out, out + 2 * static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) v.Mix(out, frames, kOutputRate);
    // A soft limit instead of hard clipping when many loud sources add up.
    for (int i = 0; i < 2 * frames; ++i) {
        const float x = out[i] * master_;
        // Up to 0.9 the signal passes unchanged; above that tanh squeezes the rest into the last
        // 0.1, so 1.0 becomes about 0.976 and no peak exceeds 1. The factor 10 makes the slope
        // match at the joint, and copysign restores the sign.
        out[i] = std::fabs(x) <= 0.9f ? x : std::copysign(0.9f + 0.1f * std::tanh((std::fabs(x) - 0.9f) * 10.0f), x);
    }
}

void Mixer::SetMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::size_t Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [id, v] : voices_) n += v.playing && !v.paused;
    return n;
}

} // namespace wc

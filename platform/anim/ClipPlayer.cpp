/*
 * Moves transforms along keyframed tracks. Play rewinds and applies the first moment at once;
 * Update then advances the clock and hands it to ApplyAt until the longest track ends. Keys have
 * to be in time order, since both the length and the key search rely on it and nothing here sorts
 * them.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(ClipPlayer)

void TransformKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("localPosition", localPosition);
    r.Field("localEulerAngles", localEulerAngles);
}

void TransformTrack::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("animatePosition", animatePosition);
    r.Field("keys", keys);
}

void TransformClip::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("tracks", tracks);
}

// The latest last key over all tracks; 0 when there are no keys, in which case the first Update
// ends playback.
float TransformClip::length() const {
    float end = 0;
    for (const TransformTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

void ClipPlayer::Play() {
    playing_ = true;
    time_ = 0;
    ++playCount_;
    ApplyAt(0);
}

// Leaves the transforms and the clock where they are; a later Play starts again from 0.
void ClipPlayer::Stop() { playing_ = false; }

void ClipPlayer::Start() {
    if (playAutomatically) Play();
}

void ClipPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    const float end = clip.length();
    if (time_ >= end) {
        // Clamped so that the final frame lands exactly on the last keys, however long the frame
        // was.
        time_ = end;
        playing_ = false;
    }
    ApplyAt(time_);
}

void ClipPlayer::ApplyAt(float t) {
    for (const TransformTrack& track : clip.tracks) {
        Transform* target = track.target.get();
        if (!target || track.keys.empty()) continue;
        const auto& keys = track.keys;
        std::size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].time < t) ++i;
        // a is the last key before t, or the first key if none is. With keys at 0, 0.5 and 2, t =
        // 0.8 lies between the second and third, with u = 0.3 / 1.5 = 0.2.
        const TransformKey& a = keys[i];
        const TransformKey& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
        const float span = b.time - a.time;
        // Past the last key a and b are the same, the span is 0 and u = 1 holds that key. Before
        // the first key the clamp gives 0.
        const float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
        target->SetLocalRotation(Quat::Slerp(Quat::Euler(a.localEulerAngles), Quat::Euler(b.localEulerAngles), u));
        if (track.animatePosition) target->SetLocalPosition(Vec3::Lerp(a.localPosition, b.localPosition, u));
    }
}

void ClipPlayer::Reflect(Reflector& r) {
    r.Field("clip", clip);
    r.Field("playAutomatically", playAutomatically);
    r.Op("Play", &ClipPlayer::Play);
    r.Op("Stop", &ClipPlayer::Stop);
}

} // namespace wc

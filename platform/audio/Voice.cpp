/*
 * Adds one sound to a shared stereo buffer, or moves it along silently when no sound is produced.
 * Both paths share position, playing and target and treat the clip's end alike: a loop wraps, a
 * one-shot stops and rewinds to 0. A paused voice, or one with a missing or empty clip, is left
 * untouched.
 */
#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace wc {

void Voice::Mix(float* out, int frames, int outputRate) {
    if (!playing || paused || !clip || clip->samples().empty() || frames <= 0) return;
    if (fresh) {
        last = target;
        fresh = false;
    }
    const std::vector<float>& s = clip->samples();
    const double n = static_cast<double>(s.size());
    const double rateRatio = static_cast<double>(clip->frequency) / outputRate;
    const float inv = 1.0f / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        // Runs up to exactly 1, so the block ends on the targets and the next one glides on from
        // there: 4 frames give 0.25, 0.5, 0.75, 1.
        const float t = (i + 1) * inv;
        const float pitch = std::max(0.0f, last.pitch + (target.pitch - last.pitch) * t);
        const float gl = last.gainLeft + (target.gainLeft - last.gainLeft) * t;
        const float gr = last.gainRight + (target.gainRight - last.gainRight) * t;
        if (position >= n) {
            if (!target.loop) {
                playing = false;
                position = 0;
                break;
            }
            position = std::fmod(position, n);
        }
        const auto i0 = static_cast<std::size_t>(position);
        const float frac = static_cast<float>(position - static_cast<double>(i0));
        // A loop blends its last sample into the first; a one-shot holds it.
        const std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (target.loop ? 0 : i0);
        const float v = s[i0] + (s[i1] - s[i0]) * frac;
        out[2 * i] += v * gl;
        out[2 * i + 1] += v * gr;
        // A 24000 Hz clip at 48000 Hz output moves 0.5 sample a frame at pitch 1.
        position += pitch * rateRatio;
    }
    last = target;
}

void Voice::Advance(double seconds) {
    if (!playing || paused || !clip || clip->samples().empty() || seconds <= 0) return;
    const double n = static_cast<double>(clip->samples().size());
    position += seconds * std::max(0.0f, target.pitch) * clip->frequency;
    if (position < n) return;
    if (target.loop) position = std::fmod(position, n);
    else {
        playing = false;
        position = 0;
    }
}

} // namespace wc

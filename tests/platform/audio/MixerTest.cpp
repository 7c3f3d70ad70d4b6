#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipGenerator.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "support/SceneFixture.h"

namespace wc::test {
namespace {

// Renders `frames` of the mix and returns the left channel.
std::vector<float> Render(int frames, int block = 512) {
    std::vector<float> left;
    std::vector<float> buffer(2 * block);
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        Mixer::instance().Render(buffer.data(), n);
        for (int i = 0; i < n; ++i) left.push_back(buffer[2 * i]);
    }
    return left;
}

// Mean distance between upward zero crossings, in output samples.
double Period(const std::vector<float>& s) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) crossings.push_back(static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
    if (crossings.size() < 2) return 0;
    return (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
}

class MixerTest : public SceneFixture {
protected:
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = true) {
        auto* s = scene().CreateGameObject("Sound").AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return *s;
    }
};

TEST_F(MixerTest, DoublingThePitchHalvesThePeriod) {
    AudioSource& s = Source(ClipGenerator::Tone("A", 441, 1.0f));
    s.Play();
    const double base = Period(Render(Mixer::kOutputRate / 2));
    EXPECT_NEAR(base, static_cast<double>(Mixer::kOutputRate) / 441, 0.05);
    s.pitch = 2;
    s.Sync();
    Render(512);  // the glide to the new pitch takes one block
    EXPECT_NEAR(Period(Render(Mixer::kOutputRate / 2)), base / 2, 0.05);
}

TEST_F(MixerTest, APitchChangedEveryBlockGlidesWithoutClicks) {
    const float amplitude = 0.5f;
    AudioSource& s = Source(ClipGenerator::Tone("A", 220, 1.0f, amplitude));
    s.Play();
    std::vector<float> all;
    for (int block = 0; block < 200; ++block) {
        // An engine revving up and down, the pitch set anew for every block as the game does every frame.
        s.pitch = 1.0f + 1.5f * std::fabs(std::sin(block * 0.15f));
        s.Sync();
        const auto part = Render(256, 256);
        all.insert(all.end(), part.begin(), part.end());
    }
    // A sine at the highest pitch reached never steps further than this between two samples.
    const float maxStep = 2 * 3.14159265f * 220 * 2.5f / Mixer::kOutputRate * amplitude;
    float worst = 0;
    for (std::size_t i = 1; i < all.size(); ++i) worst = std::max(worst, std::fabs(all[i] - all[i - 1]));
    EXPECT_LE(worst, maxStep * 1.05f);
}

TEST_F(MixerTest, VolumeIsHeldWithinZeroToOne) {
    AudioSource& s = Source(ClipGenerator::Tone("A", 441, 1.0f, 0.5f));
    for (auto [written, held] : {std::pair{1.2f, 1.0f}, {-0.3f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}}) {
        s.SetVolume(written);
        EXPECT_FLOAT_EQ(s.volume(), held) << written;
    }
    // A value written by data bypasses the setter: it still plays within range.
    std::string error;
    ASSERT_TRUE(FieldFromJson(FindField(s, "volume"), Json(5.0), nullptr, error)) << error;
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.Play();
    const auto out = Render(4800);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f) << "volume 1 plays the clip as it is";
}

TEST_F(MixerTest, AOneShotEndsAfterItsLengthInHeadlessFrames) {
    AudioSource& s = Source(ClipGenerator::Tone("Beep", 441, 0.5f), false);
    s.Play();
    Frames(24);  // 0.4 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f - 1 / 60.0f, 0.02f);
    Frames(12);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0) << "a finished clip rewinds";
    s.pitch = 2;
    s.Play();
    Frames(16);
    EXPECT_FALSE(s.isPlaying()) << "twice as fast, done in half the time";
    s.loop = true;
    s.Play();
    Frames(60);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerTest, DisablingASourceStopsItAndDestroyingItFreesItsVoice) {
    const std::size_t voices = Mixer::instance().voiceCount();
    AudioSource& s = Source(ClipGenerator::Tone("A", 441, 1.0f));
    s.Play();
    EXPECT_EQ(Mixer::instance().voiceCount(), voices + 1);
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    scene().Destroy(s.gameObject());
    Frames(1);
    EXPECT_EQ(Mixer::instance().voiceCount(), voices);
}

TEST_F(MixerTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
    GameObject& ears = scene().CreateGameObject("Camera");
    ears.AddComponent<AudioListener>();
    AudioSource& s = Source(ClipGenerator::Tone("A", 441, 1.0f, 0.5f));
    s.spatialBlend = 1;
    s.minDistance = 1;
    s.transform().SetPosition({4, 0, 0});  // to the listener's right
    s.Play();
    std::vector<float> buffer(2 * 4800);
    Mixer::instance().Render(buffer.data(), 4800);
    float left = 0, right = 0;
    for (int i = 0; i < 4800; ++i) {
        left = std::max(left, std::fabs(buffer[2 * i]));
        right = std::max(right, std::fabs(buffer[2 * i + 1]));
    }
    EXPECT_LT(left, 0.01f) << "fully to the right";
    // 4 m away at a 1 m minimum distance: a quarter of the level, with the 3 dB of a hard pan.
    EXPECT_NEAR(right, 0.5f * 0.25f * std::sqrt(2.0f), 0.01f);
}

TEST(ClipGeneratorTest, LoopsCloseOnThemselves) {
    for (const auto& clip : {ClipGenerator::EngineLoop("Engine"), ClipGenerator::Tone("A", 97, 1.0f)}) {
        ASSERT_GT(clip->samples().size(), 1000u);
        // Played round, the step from the last sample to the first is no bigger than steps inside the clip.
        const float seam = std::fabs(clip->samples().front() - clip->samples().back());
        float worst = 0;
        for (std::size_t i = 1; i < clip->samples().size(); ++i) worst = std::max(worst, std::fabs(clip->samples()[i] - clip->samples()[i - 1]));
        EXPECT_LE(seam, worst) << clip->name << ": the loop point jumps";
    }
    const auto starter = ClipGenerator::Starter("Starter", 0.9f);
    EXPECT_NEAR(starter->length(), 0.9f, 1e-3f);
}

TEST(ClipGeneratorTest, AClipMadeOnFirstPlayKnowsItsLengthBeforeAndPlaysItsSamples) {
    // The rider times the engine's catch by the starter's length long before the starter is heard.
    for (const auto& clip : {ClipGenerator::EngineLoop("Engine", 41, 0.8f, 0.4f), ClipGenerator::Starter("Starter", 0.7f)}) {
        const float before = clip->length();
        Voice voice;
        voice.clip = clip;
        voice.playing = true;
        std::vector<float> buffer(2 * 512, 0.0f);
        voice.Mix(buffer.data(), 512, clip->frequency);
        EXPECT_EQ(before, static_cast<float>(clip->samples().size()) / clip->frequency) << clip->name;
        EXPECT_GT(std::fabs(clip->samples()[300]), 0) << clip->name;
        EXPECT_EQ(buffer[2 * 300], clip->samples()[300]) << clip->name << ": heard as made";
    }
}

} // namespace
} // namespace wc::test

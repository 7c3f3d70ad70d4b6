/*
 * Turns WAV bytes into a mono clip of floats between -1 and 1, and writes a clip back as 16-bit
 * PCM. Load reads the whole file and hands it to Parse, which walks the chunks to find the format
 * and the sound bytes, then checks them, and only then decodes frame by frame through Sample. Bad
 * input leaves through Fail as an exception, so no partly filled clip is returned.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace wc {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// The top byte is widened to unsigned first, since shifting it as an int could run into the sign
// bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Fail(const std::string& source, const std::string& why) {
    throw std::runtime_error(source + ": not a usable WAV file: " + why);
}

float Sample(const std::uint8_t* p, std::uint16_t format, int bits) {
    if (format == kFloat) {
        float f = 0;
        std::memcpy(&f, p, 4);
        // A NaN or infinity becomes silence, as it would otherwise spoil the sum over the
        // channels.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 255 gives 127/128.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Copies the sign bit into the upper byte: the bytes FF FF FF give 0xFFFFFF, which becomes
        // -1.
        if (v & 0x800000) v |= ~0xFFFFFF;
        return v / 8388608.0f;
    }
    default: return static_cast<std::int32_t>(U32(p)) / 2147483648.0f;
    }
}

} // namespace

std::shared_ptr<AudioClip> WavFile::Parse(const std::vector<std::uint8_t>& b, const std::string& name, const std::string& source) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        Fail(source, "it does not start with a RIFF/WAVE header");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks of other kinds are stepped over; eight bytes must remain for the next id and size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = U32(&b[at + 4]);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            // A data chunk cut short (a file still being written) keeps what is there.
            if (std::memcmp(&b[at], "data", 4) != 0) Fail(source, "a chunk runs past the end of the file");
        }
        const std::size_t avail = std::min<std::size_t>(size, b.size() - body);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (avail < 16) Fail(source, "its format chunk is too short");
            format = U16(&b[body]);
            channels = U16(&b[body + 2]);
            rate = U32(&b[body + 4]);
            bits = U16(&b[body + 14]);
            if (format == kExtensible) {
                if (avail < 26) Fail(source, "its extended format chunk is too short");
                // The extended layout keeps the real format code in the first two bytes of its
                // sub-format field, 24 bytes in.
                format = U16(&b[body + 24]);
            }
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = &b[body];
            dataSize = avail;
        }
        // Chunks are padded to an even length: a 5-byte one moves on by 6.
        at = body + avail + (avail & 1);
    }
    if (!format) Fail(source, "it has no format chunk");
    if (!data) Fail(source, "it has no data chunk");
    if (format != kPcm && format != kFloat) Fail(source, "compressed audio (format " + std::to_string(format) + ") is not supported");
    if (format == kFloat && bits != 32) Fail(source, "float samples must be 32-bit");
    if (format == kPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Fail(source, std::to_string(bits) + "-bit samples are not supported");
    if (channels < 1 || channels > 16) Fail(source, std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000) Fail(source, "sample rate " + std::to_string(rate));
    // The checks above keep both factors at 1 or more, so the division below cannot be by zero. It
    // drops an incomplete last frame: 1003 bytes of 16-bit stereo give 250 frames.
    const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
    const std::size_t frames = dataSize / frameBytes;
    std::vector<float> samples(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += Sample(data + f * frameBytes + c * (bits / 8), format, bits);
        // The average, unlike the sum, stays within -1 to 1.
        samples[f] = sum / channels;
    }
    return std::make_shared<AudioClip>(name, std::move(samples), static_cast<int>(rate));
}

std::shared_ptr<AudioClip> WavFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open the sound file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, path.stem().string(), path.string());
}

void WavFile::Save(const AudioClip& clip, const std::filesystem::path& path) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts all that follows this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header, plus the samples.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(kPcm);
    u16(1);
    u32(static_cast<std::uint32_t>(clip.frequency));
    u32(static_cast<std::uint32_t>(clip.frequency) * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    // Scaling by 32767 keeps +1 inside 16 bits, where 32768 would wrap to the negative end.
    for (float s : clip.samples()) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path.string() + ": cannot write the sound file");
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

} // namespace wc

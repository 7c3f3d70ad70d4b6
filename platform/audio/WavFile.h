#pragma once
// WAV files: PCM of 8, 16, 24 or 32 bits or 32-bit float, any number of channels (mixed down to mono).
// A file that is not such a WAV throws std::runtime_error naming the file and what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wc {

class AudioClip;

class WavFile {
public:
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // `source` names the data in error messages.
    static std::shared_ptr<AudioClip> Parse(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                            const std::string& source);
    // 16-bit mono PCM.
    static void Save(const AudioClip& clip, const std::filesystem::path& path);
};

} // namespace wc

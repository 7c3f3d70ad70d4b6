#pragma once
// The sound card, fed by the mixer from SDL's audio thread. Opening falls back to SDL's silent
// "dummy" driver and then to no device at all; the game plays the same either way.
namespace wc {

enum class AudioBackend { None, Dummy, Device };

class AudioDevice {
public:
    // Safe to call more than once; returns what it got.
    static AudioBackend Open();
    static void Close();
    static AudioBackend backend();
};

} // namespace wc

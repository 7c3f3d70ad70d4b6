// Any bytes as a play script: ParseScript either accepts them or throws ScriptError/DataError, and a
// script it accepts writes back out (as a recorded session would).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"
#include "platform/core/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const wc::Script script = wc::ParseScript(wc::ParseJsonText(text, "fuzz.json"), "fuzz.json");
        (void)wc::ScriptToJson(script).dump();
    } catch (const wc::ScriptError&) {
    } catch (const wc::DataError&) {
    }
    return 0;
}

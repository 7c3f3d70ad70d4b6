// Any bytes typed into the betting app's stake field: either no stake, or a whole number of reais from 1
// up that reads back from its own digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/CellphoneStake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> stake = wc::ParseStake(text);
    if (!stake) return 0;
    if (*stake < 1) {
        std::fprintf(stderr, "stake %d from a field that must hold at least 1\n", *stake);
        std::abort();
    }
    if (wc::ParseStake(std::to_string(*stake)) != stake) {
        std::fprintf(stderr, "stake %d does not read back from its own digits\n", *stake);
        std::abort();
    }
    return 0;
}

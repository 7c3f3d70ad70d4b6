// Any bytes as a saved paint colour: either no colour, or channels inside 0..1 whose text reads back as
// the same colour.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/MotoCustonsRefColorText.h"

namespace {

bool InRange(float c) { return c >= 0 && c <= 1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<wc::Rgba> color = wc::ParseColorText(text);
    if (!color) return 0;
    if (!InRange(color->r) || !InRange(color->g) || !InRange(color->b) || color->a != 1) {
        std::fprintf(stderr, "colour %g,%g,%g,%g outside 0..1\n", color->r, color->g, color->b, color->a);
        std::abort();
    }
    const std::string written = wc::ColorText(*color);
    const std::optional<wc::Rgba> back = wc::ParseColorText(written);
    if (!back || wc::ColorText(*back) != written) {
        std::fprintf(stderr, "colour text \"%s\" does not read back as itself\n", written.c_str());
        std::abort();
    }
    return 0;
}

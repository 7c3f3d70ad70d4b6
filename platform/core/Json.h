#pragma once
// The full JSON library, for .cpp files only: it costs seconds per translation unit.
#include <nlohmann/json.hpp>

namespace wc {
using Json = nlohmann::json;
}

#pragma once

#include <stdexcept>

namespace wc {

// Thrown when the saved state cannot be opened, read or written. The message names the file and the
// reason, so the player (or a bug report) can tell a full disk from a permissions problem.
struct StoreError : std::runtime_error {
    using runtime_error::runtime_error;
};

} // namespace wc

#pragma once
// A number unique to each mesh or texture object, copies included, so the renderer's GPU copies are
// keyed by object identity rather than by an address that a new object may reuse.
#include <atomic>
#include <cstdint>

namespace wc {

class ResourceSerial {
public:
    ResourceSerial() : value_(Next()) {}
    ResourceSerial(const ResourceSerial&) : value_(Next()) {}
    ResourceSerial& operator=(const ResourceSerial&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> counter{1};
        return counter++;
    }
    std::uint64_t value_;
};

} // namespace wc

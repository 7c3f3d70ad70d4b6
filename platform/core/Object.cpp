/*
 * Numbers objects from 1 upward in the order of their construction.
 */
#include "platform/core/Object.h"

namespace wc {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) {}

} // namespace wc

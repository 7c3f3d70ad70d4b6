/*
 * Reaches the owner's transform and copies reflected fields from one component to another.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace wc {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::CopyFrom(const Component& source, const CloneMap& map) {
    auto& src = const_cast<Component&>(source);  // read only: reflection hands out mutable references
    auto from = ListFields(src);
    auto to = ListFields(*this);
    // Paired by position, so both sides must list their fields in the same order.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) CopyField(to[i].second, from[i].second, &map);
}

} // namespace wc

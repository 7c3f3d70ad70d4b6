#pragma once

namespace wc {

// Whether a query sees trigger colliders: as Physics::queriesHitTriggers() says, never, or always.
enum class QueryTriggerInteraction : int { UseGlobal, Ignore, Collide };

} // namespace wc

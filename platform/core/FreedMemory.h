#pragma once
// The allocator keeps what the program frees for its own reuse. After a scene change that is most of the
// old scene, tens of megabytes left resident in holes behind the new scene's allocations: this hands the
// whole free pages back to the system.

namespace wc {

void ReturnFreedMemory();

} // namespace wc

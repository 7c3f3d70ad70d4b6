/*
 * Calls the page's wcStorePersist hook under Emscripten; elsewhere the function body is empty.
 */
#include "platform/store/StoreDurability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
EM_JS(void, wc_store_persist, (), { Module.wcStorePersist(); });
#endif

namespace wc {

void AfterStoreWrite() {
#ifdef __EMSCRIPTEN__
    wc_store_persist();
#endif
}

} // namespace wc

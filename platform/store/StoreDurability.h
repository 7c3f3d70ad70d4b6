#pragma once
// After a write: in the browser the store's file lives in memory until it is copied to the browser's
// storage, so each write starts that copy (the page holds its next frame until it is done). On the
// desktop each write is in the kernel's hands already and this does nothing.
namespace wc {
void AfterStoreWrite();
} // namespace wc

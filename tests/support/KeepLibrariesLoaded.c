/* Preloaded into the sanitized test runs only. SDL and Mesa unload the GL driver when a window closes;
   the leak check at exit then meets frames of a library no longer there, which it can neither name nor
   tell from the game's own. Kept loaded, the driver's state stays reachable and nothing needs hiding. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}

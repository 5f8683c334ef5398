// Sanitizer builds: the desktop libraries that SDL opens for a window keep a few allocations of their own
// for the life of the process (the session bus connection among them); those are not ours to free. The
// leak checker reads this list from the executable only, so it lives in the engine, which td-client
// links whole, and the test binary compiles it in as well.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libfontconfig.so\n";
}
#endif

// Under the leak checker (sanitizer builds): the D-Bus library, which SDL
// loads, keeps a read buffer it never frees; that is not ours to fix.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

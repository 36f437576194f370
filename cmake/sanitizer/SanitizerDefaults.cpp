// The options the sanitizer runtimes of the Debug build start with, linked into every program and
// test of that build. Options in ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS are read after these
// and take precedence, e.g. LSAN_OPTIONS=detect_leaks=0 while a leak is being looked into.

#define OXA_SANITIZER_EXPORT extern "C" __attribute__((visibility("default"), used))

// Leaks are reported when the program ends; a leak not named in lsan.supp fails the run.
OXA_SANITIZER_EXPORT const char *__asan_default_options()
{
    return "detect_leaks=1";
}

// Each report of undefined behaviour not named in ubsan.supp ends the program with its stack.
OXA_SANITIZER_EXPORT const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" OXA_SANITIZER_DIR "/ubsan.supp";
}

OXA_SANITIZER_EXPORT const char *__lsan_default_options()
{
    return "print_suppressions=0:suppressions=" OXA_SANITIZER_DIR "/lsan.supp";
}

// The sanitizers' settings, built into each fuzz program so that a saved input replays with
// the program alone: undefined behaviour stops with its stack, and what system libraries keep
// for the whole process (fontconfig's configuration) is no leak.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the names the runtimes look for
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "suppressions=" TG_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"; }

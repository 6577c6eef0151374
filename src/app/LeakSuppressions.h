#pragma once

// Sanitizer builds of windowed programs: the GL driver is unloaded at exit and leaves one-off
// allocations behind whose stacks can no longer be read, so leak checks would only ever report
// the driver. Headless test programs keep leak checking on.
#define TB_WINDOWED_SANITIZER_OPTIONS                 \
    extern "C" const char* __asan_default_options() { \
        return "detect_leaks=0";                      \
    }

/*
 * Writes the text to stderr and passes it to the page's onFatal hook, if there is one.
 */
#include "app/FatalMessage.h"

#include <emscripten.h>

#include <cstdio>

void FatalMessage::Show(const std::string& text) {
    std::fprintf(stderr, "tank-battle: %s\n", text.c_str());
    EM_ASM(
        {
            if (Module.onFatal)
                Module.onFatal(UTF8ToString($0));
        },
        text.c_str());
}

/*
 * Prints a fatal error to stderr under the program's name.
 */
#include "app/FatalMessage.h"

#include <cstdio>

void FatalMessage::Show(const std::string& text) {
    std::fprintf(stderr, "tank-battle: %s\n", text.c_str());
}

#include "app/PageCover.h"

#include <emscripten.h>

bool PageCover::Shown() {
    // The page answers while its turn-the-phone screen is up; a page without one never covers.
    return EM_ASM_INT({ return Module.coverShown && Module.coverShown() ? 1 : 0; }) != 0;
}

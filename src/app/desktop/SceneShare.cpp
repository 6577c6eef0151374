/*
 * Supplies a fixed share of 1, with no state or measurement behind it.
 */
#include "app/SceneShare.h"

float SceneShare::Current() {
    return 1.0f;
}

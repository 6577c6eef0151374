/*
 * On the desktop, no page ever covers the game.
 */
#include "app/PageCover.h"

bool PageCover::Shown() {
    return false;
}

/*
 * Adds no after-write step to the store on this platform.
 */
#include "platform/core/StoreSync.h"

void StoreSync::Install() {}

/*
 * Counts nothing: Begin is empty and End returns -1, no count.
 */
#include "platform/render/gl/GlFragmentCounter.h"

GlFragmentCounter::~GlFragmentCounter() = default;

bool GlFragmentCounter::Available() {
    return false;
}

void GlFragmentCounter::Begin() {}

long long GlFragmentCounter::End() {
    return -1;
}

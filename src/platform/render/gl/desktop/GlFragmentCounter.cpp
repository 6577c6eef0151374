/*
 * Counts fragment shader runs between Begin and End with one GL query object, created on first use
 * and reused.
 */
#include "platform/render/gl/GlFragmentCounter.h"

GlFragmentCounter::~GlFragmentCounter() {
    if (query_)
        glDeleteQueries(1, &query_);
}

bool GlFragmentCounter::Available() {
    // Negative means not asked yet; the answer is then kept as 0 or 1.
    if (available_ < 0)
        available_ = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    return available_ == 1;
}

void GlFragmentCounter::Begin() {
    if (counting_ || !Available())
        return;
    if (!query_)
        glGenQueries(1, &query_);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query_);
    counting_ = true;
}

long long GlFragmentCounter::End() {
    if (!counting_)
        return -1;
    counting_ = false;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 count = 0;
    // Blocks until the GPU has finished the counted draws.
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &count);
    return static_cast<long long>(count);
}

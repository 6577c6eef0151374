#pragma once

#include <charconv>
#include <string>

// The whole text as one number of type T (nothing before or after it); the tools' flags use it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

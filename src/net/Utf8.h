#pragma once

#include <string_view>

namespace net {

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsUtf8(std::string_view text);

}  // namespace net

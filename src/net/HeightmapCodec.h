#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/DecodeError.h"
#include "net/Messages.h"

// The heightmap's compact form: resolution and size, then every sample's difference from the
// plane through its left, upper and upper-left neighbours, deflated. Smooth ground leaves
// residuals near zero, which deflate well where the raw samples do not.
namespace net {

std::vector<std::uint8_t> EncodeHeightmap(const Heightmap& heightmap);
// Inflates into exactly resolution² samples at most; anything else is an error.
Decoded<Heightmap> DecodeHeightmap(std::span<const std::uint8_t> bytes);

}  // namespace net

#pragma once

#include <memory>
#include <string>

#include "BuildLimits.h"
#include "platform/render/Texture2D.h"

// The height texture from the bytes of a PNG file, at its own depth (8 or 16 bits a channel);
// any other image format is refused. The declared size is checked against `limits` before the
// image is decoded, and decoding takes the image's own memory whatever the compressed stream
// inflates to. Null with `error` set.
std::shared_ptr<Texture2D> ReadHeightTexture(const std::string& bytes, const BuildLimits& limits,
                                             std::string& error);

#pragma once

#include <memory>
#include <string>

#include "BuildLimits.h"
#include "platform/render/Texture2D.h"

// The height texture from the bytes of a PNG file, at its own depth (8 or 16 bits a channel);
// any other image format is refused. The size is checked against `limits` before the image is
// decoded. Null with `error` set.
std::shared_ptr<Texture2D> ReadHeightTexture(const std::string& bytes, const BuildLimits& limits,
                                             std::string& error);

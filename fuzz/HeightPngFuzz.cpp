// The height texture reader: any bytes either fail with a message or give an image within the
// size limit whose every pixel reads in [0, 1].
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "HeightTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    BuildLimits limits;
    limits.maxTextureSide = 256;
    std::string error;
    const std::shared_ptr<Texture2D> texture = ReadHeightTexture(bytes, limits, error);
    if (!texture) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(texture->width() >= 1 && texture->width() <= limits.maxTextureSide);
    FUZZ_CHECK(texture->height() >= 1 && texture->height() <= limits.maxTextureSide);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            const float r = texture->GetPixel(x, y).r;
            FUZZ_CHECK(r >= 0.0f && r <= 1.0f);
        }
    }
    return 0;
}

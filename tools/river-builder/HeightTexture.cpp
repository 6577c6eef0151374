/*
 * Decodes a height image in steps of rising cost: file signature, size, then pixels. Each step
 * returns null with a reason, so the full decode runs only for a PNG of accepted size.
 */
#include "HeightTexture.h"

std::shared_ptr<Texture2D> ReadHeightTexture(const std::string& bytes, const BuildLimits& limits,
                                             std::string& error) {
    // Heights come from PNG files only: the other formats the decoder knows are never meant here.
    if (!Texture2D::IsPng(bytes)) {
        error = "not a PNG file (heights are read from PNG files only)";
        return nullptr;
    }
    int width = 0, height = 0;
    // Gets the size without a texture, so an oversized image is refused before its pixels take
    // memory.
    if (!Texture2D::PeekSize(bytes, width, height)) {
        error = "not an image this tool reads";
        return nullptr;
    }
    if (width < 1 || height < 1 || width > limits.maxTextureSide || height > limits.maxTextureSide) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; at most " + std::to_string(limits.maxTextureSide) + " a side";
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Texture2D> texture = Texture2D::Decode(bytes, &why);
    if (!texture)
        error = why;
    return texture;
}

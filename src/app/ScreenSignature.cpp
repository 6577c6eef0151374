/*
 * Folds what the screen canvases and the adverts would show into one number by walking the
 * graphics in draw order. Each value is mixed into a running seed, so a change in a value or in
 * the drawing order shows up in the result. Nothing is kept between calls; the caller compares the
 * results.
 */
#include "app/ScreenSignature.h"

#include <functional>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

void Mix(std::size_t& seed, std::size_t value) {
    // The old seed feeds back in through the shifts, so the same values mixed in another order
    // normally end in a different number.
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

void Mix(std::size_t& seed, float value) {
    Mix(seed, std::hash<float>{}(value));
}

void Mix(std::size_t& seed, const glm::vec4& v) {
    for (int i = 0; i < 4; ++i)
        Mix(seed, v[i]);
}

}  // namespace

std::size_t ScreenSignature::Of(World& world, const LocalAdNetwork& ads, int width, int height) {
    std::size_t seed = 0;
    Mix(seed, static_cast<std::size_t>(width));
    Mix(seed, static_cast<std::size_t>(height));
    for (Canvas* canvas : Canvas::ScreenCanvasesInDrawOrder(world)) {
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            // The address stands for the element's identity, so results can be compared only
            // within one run of the program.
            Mix(seed, reinterpret_cast<std::size_t>(g));
            Mix(seed, g->DrawColor());
            // An element without a rectangle still counts through its address, colour and any text
            // or fill.
            if (const RectTransform* r = g->rectTransform()) {
                const auto rect = r->ScreenRect();
                Mix(seed, rect.x);
                Mix(seed, rect.y);
                Mix(seed, rect.width);
                Mix(seed, rect.height);
            }
            if (const auto* text = dynamic_cast<const Text*>(g))
                Mix(seed, std::hash<std::string>{}(text->text));
            if (const auto* image = dynamic_cast<const Image*>(g))
                Mix(seed, image->fillAmount);
        }
    }
    const LocalAdNetwork::Overlay overlay = ads.CurrentOverlay();
    Mix(seed, static_cast<std::size_t>(overlay.kind));
    Mix(seed, static_cast<std::size_t>(overlay.closable));
    // A running countdown changes the result with each new value, so the advert's seconds get
    // redrawn.
    Mix(seed, static_cast<float>(overlay.secondsLeft));
    Mix(seed, static_cast<std::size_t>(ads.CurrentBanner().visible));
    return seed;
}

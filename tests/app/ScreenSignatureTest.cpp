/*
 * Checks the value that stands for what a screen shows. A small canvas with one label and one bar
 * gives a baseline signature, and each later step compares a fresh signature with it. Time passing
 * must leave it equal, while a new window size, an edited element or an open advert must change
 * it.
 */
#include <gtest/gtest.h>

#include "app/ScreenSignature.h"
#include "content/UiBuilder.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// What decides whether a still screen is drawn again.
TEST(ScreenSignatureTest, ChangesWithWhatTheScreenShowsAndOnlyThen) {
    World world;
    LocalAdNetwork ads(LocalAdNetwork::Settings{0.0, 0.0, 1.0, 30.0, 1});
    RectTransform* canvas = UiBuilder::ScreenCanvas(world, "canvas");
    Text* label = UiBuilder::AddText(UiBuilder::Element(world, "label", canvas->transform(), {0.5f, 0.5f},
                                                        {0.5f, 0.5f}, {0, 0}, {400, 80}),
                                     "匹配中.", 40, Text::Alignment::MiddleCenter, UiBuilder::kWhite);
    RectTransform* barRect =
        UiBuilder::Element(world, "bar", canvas->transform(), {0, 1}, {0, 1}, {10, -10}, {300, 40});
    Image* bar = UiBuilder::AddImage(barRect, "ui_bar", UiBuilder::kWhite);
    world.Step(0.01f);

    // Computed afresh from the world on each call, at a fixed size, so a difference can come only
    // from the scene or the adverts.
    auto signature = [&] { return ScreenSignature::Of(world, ads, 1280, 720); };
    const std::size_t still = signature();
    world.Step(0.01f);
    EXPECT_EQ(signature(), still) << "nothing changed";
    EXPECT_NE(ScreenSignature::Of(world, ads, 800, 600), still) << "window size";

    // Each `undo` must put back exactly the value from the setup above, such as {10, -10} for the
    // place, or the comparison with the baseline fails.
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    } changes[] = {
        {"text", [&] { label->text = "匹配中.."; }, [&] { label->text = "匹配中."; }},
        {"fill", [&] { bar->fillAmount = 0.5f; }, [&] { bar->fillAmount = 1.0f; }},
        {"colour",
         [&] {
             bar->color = {1, 0, 0, 1};
         },
         [&] { bar->color = UiBuilder::kWhite; }},
        {"place",
         [&] {
             barRect->anchoredPosition = {20, -10};
         },
         [&] {
             barRect->anchoredPosition = {10, -10};
         }},
        {"shown", [&] { barRect->gameObject().SetActive(false); },
         [&] { barRect->gameObject().SetActive(true); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_NE(signature(), still) << c.what;
        c.undo();
        // Returning to the baseline shows that the signature follows present values and does not
        // count edits. It also lets the next change start from the same screen.
        EXPECT_EQ(signature(), still) << c.what;
    }

    // This comes last because the advert is not closed again, so the baseline no longer applies
    // afterwards.
    ads.Interstitial().AddAutoLoadPlacements({"i"});
    ads.Drain();
    ads.Interstitial().Show("i");
    EXPECT_NE(signature(), still) << "an advert over the screen";
}

}  // namespace

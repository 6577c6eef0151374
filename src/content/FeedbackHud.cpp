/*
 * Builds the battle's feedback overlay under one stretched layer. The layer carries four
 * components, for the trajectory preview, the hit and damage marks, the edge warning and the enemy
 * pointer. The function creates the elements each one needs as children of the layer and stores
 * references in its fields. The dots and the enemy arrow start inactive, while the other elements
 * are left active here. The text glyphs give up raycasts so that touches can reach controls behind
 * them.
 */
#include "content/FeedbackHud.h"

#include <string>

#include "content/UiBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "widgets/EdgeWarning.h"
#include "widgets/EnemyPointer.h"
#include "widgets/HitFeedback.h"
#include "widgets/TrajectoryPreview.h"

namespace {

using UI = UiBuilder;
using Align = Text::Alignment;

// Must stay above zero, because the last dot is taken with back() and becomes the landing mark.
constexpr int kTrajectoryDots = 24;

}  // namespace

void BuildFeedbackHud(World& world, Transform& canvas, const std::vector<Transform*>& crosshairs) {
    RectTransform* layer = UI::Stretched(world, "feedback", canvas);
    Transform& t = layer->transform();

    auto* preview = layer->gameObject().AddComponent<TrajectoryPreview>();
    for (int i = 0; i < kTrajectoryDots; ++i) {
        RectTransform* dot = UI::Element(world, "trajectory_" + std::to_string(i), t, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {0, 0}, {14, 14});
        UI::AddImage(dot, "rounded", {1, 1, 1, 0.85f}, false);
        dot->gameObject().SetActive(false);
        preview->dots.emplace_back(dot);
    }
    // With 24 dots this is trajectory_23, grown from 14 to 30 units and turned orange to stand out
    // as the landing point. It has to follow the loop, which creates the dot and its Image.
    RectTransform* landing = preview->dots.back().Get();
    landing->sizeDelta = {30, 30};
    landing->gameObject().GetComponent<Image>()->color = {1, 0.75f, 0.2f, 1};

    auto* feedback = layer->gameObject().AddComponent<HitFeedback>();
    RectTransform* hit = UI::Element(world, "hit_marker", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    UI::AddText(hit, "✕", 80, Align::MiddleCenter, {1, 0.2f, 0.2f, 1})->raycastTarget = false;
    feedback->hitMarker = hit;
    // A red ring round the crosshair, and on it an arrow pointing towards the blow.
    const float ring = 2.0f * feedback->ringRadius;
    // The side is twice the component's ringRadius, so a radius of 100 gives a 200 by 200 ring.
    // Changing the radius there resizes the ring here.
    RectTransform* damage =
        UI::Element(world, "damage_ring", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {ring, ring});
    UI::AddImage(damage, "ui_ring", {1, 0.12f, 0.12f, 0.9f}, false);
    feedback->damageMark = damage;
    // Each pointer is dereferenced, so the list must hold no null. An empty list just leaves the
    // component without crosshairs.
    for (Transform* c : crosshairs)
        feedback->crosshairs.emplace_back(c->gameObject().GetComponent<RectTransform>());
    // Parented to the ring, not the layer, so the arrow moves and hides together with it.
    RectTransform* blowMark = UI::Element(world, "damage_mark", damage->transform(), {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0, 0}, {110, 110});
    feedback->damagePointer = blowMark;
    feedback->damageGlyph = UI::AddText(blowMark, "↑", 96, Align::MiddleCenter, {1, 0.15f, 0.15f, 1});
    feedback->damageGlyph->outline = {0, 0, 0, 0.85f};
    feedback->damageGlyph->raycastTarget = false;

    // Near the field's edge, low in the middle: clear of the crosshair and between the corner controls.
    auto* edge = layer->gameObject().AddComponent<EdgeWarning>();
    RectTransform* edgeText =
        UI::Element(world, "edge_warning", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {900, 90});
    edge->warning = UI::AddText(edgeText, "即将离开战场", 64, Align::MiddleCenter, {1, 0.35f, 0.25f, 1});
    edge->warning->outline = {0, 0, 0, 0.85f};
    edge->warning->raycastTarget = false;

    auto* pointer = layer->gameObject().AddComponent<EnemyPointer>();
    RectTransform* arrow =
        UI::Element(world, "enemy_arrow", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    UI::AddImage(arrow, "rounded", {0, 0, 0, 0.45f}, false);
    // The glyph fills a child of the arrow's dark plate, so deactivating the plate below hides
    // both at once.
    pointer->glyph = UI::AddText(UI::Stretched(world, "glyph", arrow->transform()), "↑", 64,
                                 Align::MiddleCenter, {1, 0.25f, 0.2f, 1});
    pointer->glyph->raycastTarget = false;
    pointer->arrow = arrow;
    arrow->gameObject().SetActive(false);
}

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/ui/Canvas.h"
#include "vehicles/Robot.h"

namespace {

// Robots' labels in a window of a phone's size in points, robots stood on the view's axis from a
// few units to far off: every name's line is between legible and modest on the screen.
class AppLabelsTest : public AppFixture {
protected:
    // A battle of `vehicles` in a window of a phone's size in points, the player's tank chosen,
    // time frozen once it has settled; its camera.
    const Camera* FrozenBattle(int vehicles) {
        Random::InitState(3);
        AppOptions options;
        options.width = 844;
        options.height = 390;
        Start(options);
        DataManager::instance->playerNum = vehicles;
        EnterBattle(0, "choose_tank");
        Frames(30);
        app.world().clock().timeScale = 0.0f;
        return Camera::main();
    }
};

TEST_F(AppLabelsTest, NamesStayBetweenLegibleAndModestNearAndFar) {
    const Camera* camera = FrozenBattle(6);
    ASSERT_NE(camera, nullptr);
    std::vector<Robot*> robots = app.world().FindObjectsOfType<Robot>();
    const float distances[] = {1.2f, 4.0f, 12.0f, 40.0f, 120.0f};
    ASSERT_GE(robots.size(), std::size(distances));
    // In points of a phone 844 wide: legible from 12 (the kill feed's names are 10), modest up to 24.
    const float low = 12.0f, high = 24.0f;
    // Each robot on the view's axis, its label's middle (about 3.4 above it) on that axis.
    const glm::vec3 eye = camera->transform().position(), ahead = camera->transform().forward();
    for (std::size_t i = 0; i < robots.size(); ++i) {
        const float d = i < std::size(distances) ? distances[i] : 400.0f + 10.0f * static_cast<float>(i);
        robots[i]->transform().SetPosition(eye + ahead * d - glm::vec3(0, 3.4f, 0) +
                                           camera->transform().right() * (0.2f * static_cast<float>(i)));
    }
    app.capture = true;
    Frames(3);
    app.lastFrame().SavePNG(::testing::TempDir() + "labels_near_far.png");
    app.capture = false;
    const Camera::View view = camera->CurrentView();
    for (std::size_t i = 0; i < std::size(distances); ++i) {
        const Transform* label = robots[i]->GetCanvas();
        const RectTransform* frame = label->gameObject().GetComponent<RectTransform>();
        const Rect name =
            label->GetChild(0)->gameObject().GetComponent<RectTransform>()->InParent(frame->CanvasRect());
        const glm::mat4 toWorld = label->localToWorldMatrix();
        const glm::vec3 bottom =
            view.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(name.center().x, name.y, 0, 1)));
        const glm::vec3 top =
            view.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(name.center().x, name.max().y, 0, 1)));
        const float pixels = glm::length(glm::vec2(top - bottom));
        std::printf("label at %.1f units: name %.1f px high (wanted %.0f to %.0f)\n", distances[i], pixels,
                    low, high);
        EXPECT_GE(pixels, low - 0.5f) << "at " << distances[i];
        EXPECT_LE(pixels, high + 0.5f) << "at " << distances[i];
    }
}

// A robot's label behind the team scores: the scores' shade lies over every pixel of the label
// there (a label drawn over the HUD would show its own colours unchanged).
TEST_F(AppLabelsTest, ALabelBehindTheHudIsDrawnBeneathIt) {
    const Camera* camera = FrozenBattle(2);
    ASSERT_NE(camera, nullptr);
    const Rect scores = app.world().Find("team_scores")->GetComponent<RectTransform>()->ScreenRect();
    std::vector<Robot*> robots = app.world().FindObjectsOfType<Robot>();
    ASSERT_FALSE(robots.empty());
    for (Robot* r : robots)
        r->transform().SetPosition(r->transform().position() + glm::vec3(0, -500, 0));
    // Its label's middle (about 3.4 above it) on the ray through the middle of the scores.
    const Ray ray = camera->ScreenPointToRay(scores.center());
    robots.front()->transform().SetPosition(ray.GetPoint(15.0f) - glm::vec3(0, 3.4f, 0));
    Canvas* label = robots.front()->GetCanvas()->gameObject().GetComponent<Canvas>();
    SceneObject* hud = app.world().Find("Canvas");
    auto frame = [&](bool withLabel, bool withHud) {
        label->enabled = withLabel;
        hud->SetActive(withHud);
        app.capture = true;
        Frames(2);
        app.capture = false;
        return app.lastFrame();
    };
    const Texture2D all = frame(true, true), labelOnly = frame(true, false), scene = frame(false, false);
    hud->SetActive(true);
    all.SavePNG(::testing::TempDir() + "label_behind_scores.png");
    int labelled = 0, unchanged = 0;
    // Whole pixels inside the scores only: a row the rectangle's fractional edge merely touches is
    // not under the panel.
    for (int y = static_cast<int>(std::ceil(scores.y)); y < static_cast<int>(std::floor(scores.max().y));
         ++y) {
        for (int x = static_cast<int>(std::ceil(scores.x)); x < static_cast<int>(std::floor(scores.max().x));
             ++x) {
            if (glm::length(glm::vec3(labelOnly.GetPixel(x, y) - scene.GetPixel(x, y))) < 0.1f)
                continue;
            ++labelled;
            unchanged +=
                glm::length(glm::vec3(all.GetPixel(x, y) - labelOnly.GetPixel(x, y))) < 0.05f ? 1 : 0;
        }
    }
    std::printf("label behind the scores: %d of its pixels there, %d of them shown as the label alone\n",
                labelled, unchanged);
    ASSERT_GT(labelled, 100) << "the label lies behind the scores";
    EXPECT_LT(unchanged, labelled / 20);
}

}  // namespace

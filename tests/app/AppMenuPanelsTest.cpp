#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace {

// The menu's pop-up panels in a real window hide what lies behind them: their pixels stay the
// same whether the menu's title, buttons and landscape are there or not.
class AppMenuPanelsTest : public AppFixture {};

TEST_F(AppMenuPanelsTest, PanelsHideTheMenuBehindThem) {
    Start(AppOptions{});
    app.capture = true;
    Frames(2);
    SceneObject* canvas = app.world().Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* name : {"InfoPanel", "UserPanel", "MapPanel", "WaitPanel"}) {
        Transform* panel = canvas->transform().Find(name);
        ASSERT_NE(panel, nullptr) << name;
        panel->gameObject().SetActive(true);
        Frames(2);
        const Texture2D over = app.lastFrame();
        over.SavePNG(::testing::TempDir() + "menu_" + name + ".png");
        std::vector<SceneObject*> hidden;
        for (Transform* child : canvas->transform().children()) {
            if (child != panel && child->gameObject().activeSelf()) {
                child->gameObject().SetActive(false);
                hidden.push_back(&child->gameObject());
            }
        }
        Frames(2);
        const Texture2D alone = app.lastFrame();
        for (SceneObject* o : hidden)
            o->SetActive(true);
        panel->gameObject().SetActive(false);

        // Inside the body, clear of its rounded corners and its rim.
        Rect body = panel->Find("Body")->gameObject().GetComponent<RectTransform>()->ScreenRect();
        body = {body.x + 30, body.y + 30, body.width - 60, body.height - 60};
        int changed = 0, total = 0;
        for (int y = static_cast<int>(body.y); y < static_cast<int>(body.max().y); ++y) {
            for (int x = static_cast<int>(body.x); x < static_cast<int>(body.max().x); ++x) {
                const glm::vec4 d = glm::abs(over.GetPixel(x, y) - alone.GetPixel(x, y));
                changed += std::max({d.r, d.g, d.b}) > 2.5f / 255.0f ? 1 : 0;
                ++total;
            }
        }
        ASSERT_GT(total, 10000) << name;
        EXPECT_EQ(changed, 0) << name << ": " << changed << " of " << total << " pixels show the menu behind";
    }
}

}  // namespace

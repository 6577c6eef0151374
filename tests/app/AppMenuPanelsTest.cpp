#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UISystem.h"

namespace {

// The menu's pop-up panels in a real window hide what lies behind them: their pixels stay the
// same whether the menu's title, buttons and landscape are there or not.
class AppMenuPanelsTest : public AppFixture {
protected:
    // Pixels inside `r` that differ between the two frames.
    static int Changed(const Texture2D& a, const Texture2D& b, const Rect& r) {
        int changed = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.max().y); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.max().x); ++x) {
                const glm::vec4 d = glm::abs(a.GetPixel(x, y) - b.GetPixel(x, y));
                changed += std::max({d.r, d.g, d.b}) > 2.5f / 255.0f ? 1 : 0;
            }
        }
        return changed;
    }

    static constexpr const char* kPanels[] = {"InfoPanel", "UserPanel", "MapPanel", "WaitPanel",
                                              "SettingsPanel"};

    static bool IsPanel(const Transform& t) {
        for (const char* name : kPanels) {
            if (t.gameObject().name == name)
                return true;
        }
        return false;
    }
    static bool Within(const SceneObject* o, const Transform& root) {
        for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
            if (t == &root)
                return true;
        }
        return false;
    }
    // The menu's controls outside the panels that a tap on their centre reaches.
    void Controls(Transform& t, std::vector<SceneObject*>& out) {
        for (Transform* child : t.children()) {
            if (IsPanel(*child) || !child->gameObject().activeInHierarchy())
                continue;
            if (auto* r = child->gameObject().GetComponent<RectTransform>();
                r && UISystem::HandlerObject(app.world(), r->ScreenRect().center()) == &child->gameObject())
                out.push_back(&child->gameObject());
            Controls(*child, out);
        }
    }
};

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
        const int changed = Changed(over, alone, body);
        const int total = static_cast<int>(body.width) * static_cast<int>(body.height);
        ASSERT_GT(total, 10000) << name;
        EXPECT_EQ(changed, 0) << name << ": " << changed << " of " << total << " pixels show the menu behind";
    }
}

// An open panel takes every tap: no menu control around it (the top row's buttons included)
// can be pressed through its shade.
TEST_F(AppMenuPanelsTest, AnOpenPanelLeavesNoMenuControlWithinReach) {
    Start(AppOptions{});
    Frames(2);
    SceneObject* canvas = app.world().Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<SceneObject*> controls;
    Controls(canvas->transform(), controls);
    ASSERT_GE(controls.size(), 12u);  // start, multiplayer, counts, kinds, the top row
    for (const char* name : kPanels) {
        Transform* panel = canvas->transform().Find(name);
        ASSERT_NE(panel, nullptr) << name;
        panel->gameObject().SetActive(true);
        Frames(1);
        for (SceneObject* control : controls) {
            const glm::vec2 at = control->GetComponent<RectTransform>()->ScreenRect().center();
            const SceneObject* under = UISystem::HandlerObject(app.world(), at);
            EXPECT_TRUE(!under || Within(under, *panel))
                << name << " open: " << control->name << " can still be pressed";
        }
        panel->gameObject().SetActive(false);
        Frames(1);
    }
}

// The battle's leave question hides the battle behind it as well: its box looks the same with
// the view behind it zoomed in and out.
TEST_F(AppMenuPanelsTest, TheLeaveQuestionHidesTheBattleBehindIt) {
    Start(AppOptions{});
    EnterBattle(0, "choose_tank");
    Frames(30);
    Tap("home");
    SceneObject* box = app.world().Find("box");
    ASSERT_NE(box, nullptr);
    app.capture = true;
    Frames(2);
    const Texture2D before = app.lastFrame();
    Camera::main()->fieldOfView = 15.0f;  // the view behind zooms in
    Frames(2);
    const Texture2D after = app.lastFrame();
    const Rect screen{0, 0, static_cast<float>(after.width()), static_cast<float>(after.height())};
    ASSERT_GT(Changed(before, after, screen), 10000) << "the view behind did not change";
    Rect r = box->GetComponent<RectTransform>()->ScreenRect();
    r = {r.x + 30, r.y + 30, r.width - 60, r.height - 60};
    EXPECT_EQ(Changed(before, after, r), 0) << "the battle shows through the leave question";
}

}  // namespace

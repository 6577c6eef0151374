#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "app/App.h"
#include "battle/DataManager.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

// The game in a real window, driven by finger events pushed into SDL's queue as a touch screen
// would report them. Screen positions are pixels with the origin bottom-left.
class AppFixture : public ::testing::Test {
protected:
    void Start(AppOptions options) {
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetEcho(false);
        // Test windows share one display and take the focus from each other.
        options.focusPause = false;
        std::string error;
        ASSERT_TRUE(app.Init(options, &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    void Finger(Uint32 type, int finger, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / static_cast<float>(app.window().drawableWidth());
        e.tfinger.y = 1.0f - p.y / static_cast<float>(app.window().drawableHeight());
        SDL_PushEvent(&e);
    }
    // The centre of a named interface element on the screen.
    glm::vec2 Centre(const char* name) {
        SceneObject* o = app.world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<RectTransform>()->ScreenRect().center() : glm::vec2(0);
    }
    // A finger pressed and lifted, a frame apart, then a frame for the tap to take effect.
    void TapAt(glm::vec2 at, int finger = 1) {
        Finger(SDL_FINGERDOWN, finger, at);
        Frames(1);
        Finger(SDL_FINGERUP, finger, at);
        Frames(2);
    }
    void Tap(const char* name) { TapAt(Centre(name)); }
    // A battle on `map`'s ground, the same hills each time, with the vehicle of `card` chosen.
    void EnterBattle(int map, const char* card) {
        DataManager::instance->mapNum = map;
        app.world().RegisterScene(GameScenes::Battle,
                                  [](World& w) { BattleScene::Build(w, {.terrainSeed = 3}); });
        app.world().LoadSceneNow(GameScenes::Battle);
        Frames(3);
        Tap(card);
    }

    App app;
};

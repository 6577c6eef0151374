#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AppFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/render/ExplosionLook.h"
#include "platform/terrain/Terrain.h"
#include "vehicles/Plane.h"

namespace {

// Battle moments a player should see, in a real window on the snow map: explosions with fire,
// smoke and sparks, and the airdrop plane with a crate under it. Pictures go to
// TB_SCREENSHOT_DIR when it is set (the README's pictures), else to the test folder.
class AppPicturesTest : public AppFixture {
protected:
    void SetUp() override {
        Random::InitState(5);
        Start(AppOptions{});
        EnterBattle(2, "choose_tank");
        Frames(60);
    }
    std::string Path(const std::string& name) {
        const char* dir = std::getenv("TB_SCREENSHOT_DIR");
        return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
    }
    // A point `ahead` units before the camera and `up` above its line of sight.
    glm::vec3 Ahead(float ahead, float up, float side = 0.0f) {
        const Transform& eye = Camera::main()->transform();
        return eye.position() + eye.forward() * ahead + glm::vec3(0, up, 0) + eye.right() * side;
    }
    // Pixels of the frame that are warm and bright (fire, sparks), every second row and column.
    static int Fiery(const Texture2D& image) {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const glm::vec4 c = image.GetPixel(x, y);
                n += c.r > 0.8f && c.g > 0.3f && c.b < 0.5f * c.r ? 1 : 0;
            }
        return n;
    }
};

TEST_F(AppPicturesTest, ExplosionsShowFireSmokeAndSparksThenFade) {
    app.capture = true;
    Frames(1);
    app.lastFrame().SavePNG(Path("snow.png"));
    const int before = Fiery(app.lastFrame());
    for (int i = 0; i < 3; ++i) {
        SceneObject* blast = app.world().CreateObject("blast");
        // Bursting on the ground ahead, as shells do.
        glm::vec3 at = Ahead(18.0f + 5.0f * i, 0.0f, -6.0f + 6.0f * i);
        at.y = Terrain::activeTerrain()->SampleHeight(at) + 1.0f;
        blast->transform().SetPosition(at);
        blast->AddComponent<ExplosionLook>();
    }
    const double start = app.world().clock().time;
    while (app.world().clock().time - start < 0.3)
        Frames(1);
    const Texture2D burning = app.lastFrame();
    burning.SavePNG(Path("explosion.png"));
    const int fiery = Fiery(burning);
    EXPECT_GT(fiery, before + 200) << "before " << before;
    while (app.world().clock().time - start < 2.2)
        Frames(1);
    EXPECT_LT(Fiery(app.lastFrame()), before + 50) << "the fire is out after 2 s";
}

TEST_F(AppPicturesTest, TheAirdropPlaneAndItsCrateAreSeen) {
    SceneObject* plane = app.world().Find("Plane");
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->transform().Find("planeLook"), nullptr);
    app.capture = true;
    Frames(1);
    const Texture2D empty = app.lastFrame();
    // Bring the plane into view, as it passes over, with one of its crates falling below it.
    plane->transform().SetPosition(Ahead(40.0f, 12.0f));
    const SceneObject& crate = *plane->GetComponent<Plane>()->props.front();
    app.world().Instantiate(crate, Ahead(36.0f, 4.0f, 3.0f), glm::quat(1, 0, 0, 0));
    Frames(1);
    const Texture2D seen = app.lastFrame();
    seen.SavePNG(Path("airdrop.png"));
    int changed = 0;
    for (int y = 0; y < seen.height(); y += 2)
        for (int x = 0; x < seen.width(); x += 2)
            changed += glm::length(glm::vec3(seen.GetPixel(x, y) - empty.GetPixel(x, y))) > 0.2f ? 1 : 0;
    EXPECT_GT(changed, 1500) << "the plane covers a good part of the view";
}

}  // namespace

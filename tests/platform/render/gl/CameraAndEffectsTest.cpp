#include "GlFixture.h"

#include "platform/camera/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ExplosionLook.h"
#include "platform/render/Light.h"

namespace {

bool Near(glm::vec4 a, glm::vec4 b) {
    return glm::distance(glm::vec3(a), glm::vec3(b)) < 0.06f;
}

class CameraAndEffectsTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        world->AddSystem(&input);
        input.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }

    Camera* MainCamera(glm::vec3 at, glm::vec3 target) {
        SceneObject* o = world->CreateObject("Camera");
        o->transform().SetPosition(at);
        o->transform().LookAt(target);
        Camera* c = o->AddComponent<Camera>();
        c->isMain = true;
        return c;
    }

    static glm::vec4 PixelOf(const Texture2D& image, const Camera& camera, glm::vec3 p) {
        const glm::vec3 s = camera.WorldToScreenPoint(p);
        return image.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    InputSystem input;
};

TEST_F(CameraAndEffectsTest, TheMainCameraReplacesTheFallbackViewAndKeepsLightingFacingIt) {
    // The fallback view looks at the origin from −z; the camera looks from +x at a square beside it.
    SceneObject* square = Square({20, 0, 0}, {1, 1, 1, 1});
    square->transform().SetRotation(MathUtil::AngleAxis(90.0f, {0, 1, 0}));
    square->GetComponent<MeshRenderer>()->sharedMaterial->unlit = false;
    SceneObject* sun = world->CreateObject("sun");
    sun->AddComponent<Light>()->ambient = glm::vec4(0.1f, 0.1f, 0.1f, 1);
    // Light travelling along −x reaches the square's side that faces the camera at +x.
    sun->transform().LookAt({-1, 0, 0});
    const Camera* camera = MainCamera({30, 0, 0}, {20, 0, 0});
    const Texture2D image = Frame();
    image.SavePNG(::testing::TempDir() + "render_main_camera.png");
    const glm::vec4 lit = PixelOf(image, *camera, {20, 0, 0});
    // Lit, not left at the ambient level: the mirrored camera keeps the seen face the front face.
    EXPECT_GT(lit.r, 0.7f);
    EXPECT_TRUE(Near(lit, {lit.r, lit.r, lit.r, 1}));
}

TEST_F(CameraAndEffectsTest, ExplosionBurnsAndIsGoneAfterTwoSeconds) {
    const Camera* camera = MainCamera({0, 2, -20}, {0, 2, 0});
    const glm::vec4 sky = PixelOf(Frame(), *camera, {0, 2, 0});
    SceneObject* blast = world->CreateObject("blast");
    blast->AddComponent<ExplosionLook>();
    blast->transform().SetPosition({0, 2, 0});
    world->Step(0.2f);
    const Texture2D burning = Frame();
    burning.SavePNG(::testing::TempDir() + "render_explosion.png");
    const glm::vec4 fire = PixelOf(burning, *camera, {0, 2, 0});
    // Orange-yellow over the blue sky.
    EXPECT_GT(fire.r, fire.b + 0.2f);
    EXPECT_FALSE(Near(fire, sky));
    for (int i = 0; i < 20; ++i)
        world->Step(0.1f);
    const Texture2D after = Frame();
    after.SavePNG(::testing::TempDir() + "render_explosion_after.png");
    EXPECT_TRUE(Near(PixelOf(after, *camera, {0, 2, 0}), sky));
}

}  // namespace

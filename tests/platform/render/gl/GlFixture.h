/*
 * Lets a test draw a small scene with GlRenderer and look at the resulting pixels. SetUp opens the
 * window, initialises the renderer and hooks it into a new world as a system, so stepping the
 * world draws. A test then places objects, calls Frame for a picture and reads colours at world
 * points with PixelAt.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Window.h"

// A small real window with a GL renderer in a fresh world. Without an X display it uses SDL's
// offscreen driver.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        // This has to happen before the window is created; the final 0 leaves a driver already
        // chosen in the environment in place.
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = Window::Create("test", kWidth, kHeight, &error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(renderer.Init(&error)) << error;
        renderer.view = RenderView::LookAt({0, 0, -10}, {0, 0, 0}, 60.0f, window->drawableWidth(),
                                           window->drawableHeight());
        world = std::make_unique<World>();
        world->AddSystem(&renderer);
    }

    void TearDown() override {
        // A failed ASSERT in SetUp returns before the world exists, and TearDown still runs.
        if (world)
            world->RemoveSystem(&renderer);
        world.reset();
    }

    // A square of side 2 facing the camera, centred on `at`.
    SceneObject* Square(glm::vec3 at, glm::vec4 color, std::shared_ptr<Mesh> mesh = nullptr) {
        if (!mesh)
            mesh = SquareMesh();
        auto material = std::make_shared<Material>();
        material->color = color;
        // Unlit, so a test can compare a pixel with the colour it passed in.
        material->unlit = true;
        SceneObject* o = world->CreateObject("square");
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        o->AddComponent<MeshRenderer>()->sharedMaterial = material;
        return o;
    }

    static std::shared_ptr<Mesh> SquareMesh() {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }

    // Draws one frame and returns its pixels.
    Texture2D Frame() {
        world->Step(1.0f / 60.0f);
        // Read before Swap, since the back buffer's contents are undefined after it.
        Texture2D pixels = renderer.ReadPixels();
        window->Swap();
        return pixels;
    }

    // The drawn pixel under a world point.
    static glm::vec4 PixelAt(const Texture2D& image, const RenderView& view, glm::vec3 world) {
        // The point must lie in front of the camera and inside the picture. The view's centre has
        // ndc (0, 0) and lands on pixel (160, 120) of a 320 by 240 image.
        const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return image.GetPixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * image.width()),
                              static_cast<int>((ndc.y * 0.5f + 0.5f) * image.height()));
    }

    // Members are destroyed in reverse order, so the renderer goes before its window.
    std::unique_ptr<Window> window;
    GlRenderer renderer;
    std::unique_ptr<World> world;
};

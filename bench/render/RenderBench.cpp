// Timed tool: a 20-vehicle robot battle drawn at 1280 x 720 under Xvfb with Mesa's llvmpipe (the
// render-scale figure also at a phone's 2532 x 1170 pixels). Prints `name: value` figures at its
// end. Starts its own X server when there is no display.
#include "platform/render/gl/GlApi.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "battle/DataManager.h"
#include "content/BattleScene.h"
#include "content/looks/GroundTextures.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/ExplosionLook.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/UISystem.h"
#include "vehicles/Car.h"
#include "widgets/AudioManager.h"

namespace {

using Steady = std::chrono::steady_clock;
const Steady::time_point kProcessStart = Steady::now();
constexpr float kFrame = 1.0f / 120.0f;
// A 6.1-inch phone held sideways at 3 device pixels per point: what half render scale is for.
constexpr int kPhoneWidth = 2532, kPhoneHeight = 1170;

// One scale's frame in parts, ms per frame.
struct FrameSplit {
    double cpu = 0.0;    // the render call's own work (ours and the driver's vertex work and binning)
    double scene = 0.0;  // rasterising the opaque scene and the sky
    double after = 0.0;  // rasterising the rest after the render call (at half scale: the stretch)
    double swap = 0.0;
};

double Since(Steady::time_point t) {
    return std::chrono::duration<double>(Steady::now() - t).count();
}

double RssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

// The templates as the vehicle templates will wear them once dressed where they are built.
}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("TB_BENCH_NESTED")) {
        setenv("TB_BENCH_NESTED", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                   const_cast<char*>("-s"), const_cast<char*>("-screen 0 2560x1440x24"),
                                   argv[0]};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Log::SetEcho(false);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    auto window = Window::Create("bench", 1280, 720, &error);
    GlRenderer renderer;
    if (!window || !renderer.Init(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    renderer.terrainTexture = GroundTextures::ForLayer;
    renderer.view.width = window->drawableWidth();
    renderer.view.height = window->drawableHeight();

    double scaleFps[2] = {0.0, 0.0};  // full, half render scale
    double phoneScaleFps[2] = {0.0, 0.0};
    double firstFrame = 0.0, submitMs = 0.0, stepMs = 0.0, swapMs = 0.0, battleFps = 0.0, clearFps = 0.0,
           rss = 0.0;
    int drawCalls = 0, vehicles = 0, explosionsCalls = 0, explosionsExtraCalls = 0;
    double explosionsFps = 0.0, explosionsExtraMs = 0.0;
    FrameSplit splits[2];  // full, half render scale
    bool splitting = false;
    double sceneWait = 0.0;
    long long triangles = 0;
    {
        World world;
        InputSystem input;
        UISystem ui{input};
        Physics physics;
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{&input, &ui, &physics})
            world.AddSystem(s);
        input.SetScreenSize(renderer.view.width, renderer.view.height);
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.Step(kFrame);
        DataManager::instance->playerNum = 20;
        BattleScene::Options options;
        options.terrainSeed = 42;
        world.RegisterScene(1, [options](World& w) { BattleScene::Build(w, options); });
        world.LoadSceneNow(1);

        double stepSum = 0.0, swapSum = 0.0;
        auto frame = [&] {
            auto t = Steady::now();
            world.Step(kFrame);
            stepSum += Since(t) * 1000.0;
            t = Steady::now();
            renderer.Render(world);
            const double submit = Since(t) * 1000.0;
            t = Steady::now();
            window->Swap();
            swapSum += Since(t) * 1000.0;
            return submit;
        };
        frame();
        glFinish();
        firstFrame = Since(kProcessStart);
        // Let the robots spread out and start shooting.
        for (int i = 0; i < 240; ++i)
            frame();
        vehicles = static_cast<int>(world.FindObjectsOfType<Car>().size());

        const int n = 300;
        double submitSum = 0.0;
        stepSum = swapSum = 0.0;
        const auto start = Steady::now();
        for (int i = 0; i < n; ++i) {
            submitSum += frame();
            drawCalls = std::max(drawCalls, renderer.stats().drawCalls);
            triangles = std::max(triangles, renderer.stats().triangles);
        }
        glFinish();
        battleFps = n / Since(start);
        submitMs = submitSum / n;
        stepMs = stepSum / n;
        swapMs = swapSum / n;

        // The same battle at full and at half render scale, in alternating blocks so both see
        // the same moments of the fight.
        auto measureScales = [&](double* fps) {
            double seconds[2] = {0.0, 0.0};
            int frames[2] = {0, 0};
            for (int block = 0; block < 8; ++block) {
                const int half = block % 2;
                renderer.renderScale = half ? 0.5f : 1.0f;
                frame();
                glFinish();
                const auto blockStart = Steady::now();
                for (int i = 0; i < 40; ++i)
                    frame();
                glFinish();
                seconds[half] += Since(blockStart);
                frames[half] += 40;
            }
            renderer.renderScale = 1.0f;
            fps[0] = frames[0] / seconds[0];
            fps[1] = frames[1] / seconds[1];
        };
        measureScales(scaleFps);

        // Where each scale's frame goes, from frames of their own: waits for the rasteriser after
        // the sky and the opaque scene (a world pass), after the render call (at half scale that is the
        // stretch over the window) and the swap. The waits stop the rasteriser's work overlapping
        // the main thread's, so these frames are a little slower than the ones measured above.
        renderer.AddWorldPass([&](const RenderView&, RenderStats&) {
            if (!splitting)
                return;
            const auto t = Steady::now();
            glFinish();
            sceneWait += Since(t) * 1000.0;
        });
        for (int half = 0; half < 2; ++half) {
            renderer.renderScale = half ? 0.5f : 1.0f;
            frame();
            glFinish();
            splitting = true;
            FrameSplit& split = splits[half];
            const int frames = 80;
            for (int i = 0; i < frames; ++i) {
                world.Step(kFrame);
                sceneWait = 0.0;
                auto t = Steady::now();
                renderer.Render(world);
                split.cpu += Since(t) * 1000.0 - sceneWait;
                split.scene += sceneWait;
                t = Steady::now();
                glFinish();
                split.after += Since(t) * 1000.0;
                t = Steady::now();
                window->Swap();
                split.swap += Since(t) * 1000.0;
            }
            splitting = false;
            for (double* part : {&split.cpu, &split.scene, &split.after, &split.swap})
                *part /= frames;
        }
        renderer.renderScale = 1.0f;

        // Ten explosions at once over the middle of the field, for their whole 2 s, against the
        // same stretch of battle just before.
        auto measure = [&](int frames) {
            int calls = 0;
            const auto t = Steady::now();
            for (int i = 0; i < frames; ++i) {
                frame();
                calls = std::max(calls, renderer.stats().drawCalls);
            }
            glFinish();
            return std::pair{frames / Since(t), calls};
        };
        const int blastFrames = static_cast<int>(2.0f / kFrame);
        const auto [quietFps, quietCalls] = measure(blastFrames);
        for (int i = 0; i < 10; ++i) {
            SceneObject* blast = world.CreateObject("blast");
            blast->transform().SetPosition({60.0f + 9.0f * i, 25.0f, 90.0f + 4.0f * (i % 3)});
            blast->AddComponent<ExplosionLook>();
        }
        const auto [blastFps, blastCalls] = measure(blastFrames);
        explosionsFps = blastFps;
        explosionsCalls = blastCalls;
        explosionsExtraMs = 1000.0 / blastFps - 1000.0 / quietFps;
        explosionsExtraCalls = blastCalls - quietCalls;
        // A look at the measured frame, for whoever tunes it.
        if (const char* shot = std::getenv("TB_BENCH_SHOT")) {
            const char* near = std::getenv("TB_BENCH_SHOT_NEAR");
            SceneObject* eye = world.Find("BeginCamera");
            const auto cars = world.FindObjectsOfType<Car>();
            if (near && eye && !cars.empty()) {
                const glm::vec3 at =
                    cars[static_cast<std::size_t>(std::atoi(near)) % cars.size()]->transform().position();
                eye->transform().SetPosition(at + glm::vec3(5.0f, 4.0f, -7.0f));
                eye->transform().LookAt(at);
            }
            world.Step(kFrame);
            renderer.Render(world);
            renderer.ReadPixels().SavePNG(shot);
        }
        rss = RssMb();

        // Again in a window of a phone's pixels, then back to the window the rest measures.
        auto resize = [&](int width, int height) {
            window->Resize(width, height);
            for (int i = 0; i < 100 && window->drawableWidth() != width; ++i) {
                SDL_PumpEvents();
                SDL_Delay(10);
            }
            renderer.view.width = window->drawableWidth();
            renderer.view.height = window->drawableHeight();
            input.SetScreenSize(renderer.view.width, renderer.view.height);
            return renderer.view.width == width && renderer.view.height == height;
        };
        if (resize(kPhoneWidth, kPhoneHeight))
            measureScales(phoneScaleFps);
        resize(1280, 720);
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{&physics, &ui, &input})
            world.RemoveSystem(s);
    }
    {
        const int n = 300;
        const auto start = Steady::now();
        for (int i = 0; i < n; ++i) {
            glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->Swap();
        }
        glFinish();
        clearFps = n / Since(start);
    }
    std::printf("vehicles in the frame: %d (robot battle, 1280 x 720, llvmpipe)\n", vehicles);
    std::printf("render.draw_calls_20: %d\n", drawCalls);
    std::printf("render.triangles: %lld\n", triangles);
    std::printf("render.submit_cpu_ms: %.3f\n", submitMs);
    std::printf("frame.step_ms: %.3f (world step, outside the submit)\n", stepMs);
    std::printf("frame.swap_ms: %.3f (swap, waits for the rasteriser)\n", swapMs);
    std::printf("render.battle_vs_clear_fps_ratio: %.3f\n", clearFps > 0 ? battleFps / clearFps : 0.0);
    std::printf("render.battle_fps_llvmpipe: %.1f\n", battleFps);
    std::printf("render.explosions10_fps: %.1f (ten explosions at once, their whole 2 s)\n", explosionsFps);
    std::printf("render.explosions10_draw_calls: %d (%+d against the battle without them)\n", explosionsCalls,
                explosionsExtraCalls);
    std::printf("render.explosions10_extra_ms: %.2f (per frame)\n", explosionsExtraMs);
    std::printf("render.scale50_vs_full_fps_ratio: %.3f (%.1f fps at 50 %%, %.1f at 100 %%)\n",
                scaleFps[0] > 0 ? scaleFps[1] / scaleFps[0] : 0.0, scaleFps[1], scaleFps[0]);
    std::printf("render.scale50_vs_full_fps_ratio_phone: %.3f (%.1f fps at 50 %%, %.1f at 100 %%; %d x %d)\n",
                phoneScaleFps[0] > 0 ? phoneScaleFps[1] / phoneScaleFps[0] : 0.0, phoneScaleFps[1],
                phoneScaleFps[0], kPhoneWidth, kPhoneHeight);
    for (int half = 0; half < 2; ++half) {
        const FrameSplit& split = splits[half];
        const char* name = half ? "scale50" : "scale100";
        std::printf("render.%s_cpu_ms: %.3f (render call's own work, frames with waits)\n", name, split.cpu);
        std::printf("render.%s_scene_raster_ms: %.3f (rasterising the opaque scene and the sky)\n", name,
                    split.scene);
        std::printf("render.%s_after_ms: %.3f (rasterising left after the render call%s)\n", name,
                    split.after, half ? ": the stretch over the window" : "");
        std::printf("render.%s_swap_ms: %.3f\n", name, split.swap);
    }
    std::printf("app.battle_rss_mb: %.1f\n", rss);
    std::printf("app.first_frame_s: %.3f\n", firstFrame);
    return 0;
}

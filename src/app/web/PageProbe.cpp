#include "app/web/PageProbe.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "Autopilot.h"
#include "app/App.h"
#include "battle/DataManager.h"
#include "battle/GameOver.h"
#include "platform/input/InputSystem.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Player.h"

namespace {
App* app = nullptr;
// The autopilot's fingers go into this queue instead of the game's: the page performs them.
InputSystem pilotFingers;
std::unique_ptr<Autopilot> pilot;
std::string answer;
long framesRun = 0;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string RectOf(const std::string& name) {
    SceneObject* o = app->world().Find(name);
    const RectTransform* r = o && o->activeInHierarchy() ? o->GetComponent<RectTransform>() : nullptr;
    if (!r)
        return "null";
    const Rect s = r->ScreenRect();
    std::ostringstream out;
    out << "{\"x\":" << s.x << ",\"y\":" << s.y << ",\"w\":" << s.width << ",\"h\":" << s.height << "}";
    return out.str();
}

std::string State() {
    World& world = app->world();
    std::ostringstream out;
    out << "{\"scene\":" << world.activeScene() << ",\"width\":" << app->window().drawableWidth()
        << ",\"height\":" << app->window().drawableHeight() << ",\"time\":" << world.clock().time
        << ",\"frames\":" << framesRun;
    if (const Player* me = world.FindObjectOfType<Player>()) {
        const glm::vec3 p = me->transform().position();
        int shells = 0;
        for (const Bomb* b : world.FindObjectsOfType<Bomb>())
            shells += b->source == me->GetNickname() ? 1 : 0;
        out << ",\"player\":{\"x\":" << p.x << ",\"y\":" << p.y << ",\"z\":" << p.z
            << ",\"yaw\":" << me->transform().eulerAngles().y << ",\"kind\":" << me->type
            << ",\"shells\":" << shells << "}";
    }
    // A full-screen advert takes every tap until its close control is tapped.
    if (app->ads().CurrentOverlay().kind != LocalAdNetwork::OverlayKind::None) {
        const Rect c = AdOverlayLayout(app->window().drawableWidth(), app->window().drawableHeight()).close();
        out << ",\"advertClose\":{\"x\":" << c.x << ",\"y\":" << c.y << ",\"w\":" << c.width
            << ",\"h\":" << c.height << "}";
    }
    if (const Terrain* t = world.FindObjectOfType<Terrain>(); t && t->terrainData) {
        const int n = t->terrainData->heightmapResolution();
        double sum = 0.0;
        for (int i = 0; i < n * n; ++i)
            sum += t->terrainData->heightData()[i];
        out << ",\"ground\":" << sum;
    }
    if (const GameOver* result = world.FindObjectOfType<GameOver>()) {
        out << ",\"result\":" << Quoted(result->title ? result->title->text : "")
            << ",\"score\":" << Quoted(result->score ? result->score->text : "");
    }
    if (DataManager::instance)
        out << ",\"best\":" << DataManager::instance->GetMaxScore();
    out << "}";
    return out.str();
}

std::string PilotFingers(int kind) {
    if (!pilot)
        pilot = std::make_unique<Autopilot>(app->world(), pilotFingers, kind);
    pilotFingers.SetScreenSize(app->window().drawableWidth(), app->window().drawableHeight());
    pilot->Drive();
    std::ostringstream out;
    out << "[";
    bool first = true;
    for (const PointerEvent& e : pilotFingers.TakeQueued()) {
        const char* type = e.type == PointerEvent::Type::Down ? "down"
                           : e.type == PointerEvent::Type::Up ? "up"
                                                              : "move";
        out << (first ? "" : ",") << "{\"type\":\"" << type << "\",\"id\":" << e.fingerId
            << ",\"x\":" << e.position.x << ",\"y\":" << e.position.y << "}";
        first = false;
    }
    out << "]";
    return out.str();
}
}  // namespace

void PageProbe::Attach(App* running) {
    app = running;
}

void PageProbe::FrameRun() {
    ++framesRun;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tb_probe(const char* query) {
    answer = "null";
    if (!app)
        return answer.c_str();
    std::istringstream in(query ? query : "");
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "rect") {
        answer = RectOf(arg);
    } else if (verb == "state") {
        answer = State();
    } else if (verb == "pilot") {
        answer = PilotFingers(arg.empty() ? 1 : std::atoi(arg.c_str()));
    } else if (verb == "pilot-end") {
        pilot.reset();
    } else if (verb == "speed" && !arg.empty()) {
        app->world().clock().timeScale = static_cast<float>(std::atof(arg.c_str()));
    } else if (verb == "best" && !arg.empty() && DataManager::instance) {
        DataManager::instance->SetMaxScore(std::atoi(arg.c_str()));
        answer = State();
    }
    return answer.c_str();
}

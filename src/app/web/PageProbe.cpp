/*
 * Answers text queries from the page's JavaScript about the running game, mostly as JSON. Attach
 * stores the app and decides once whether queries are answered, and FrameRun keeps the frame
 * count. tb_probe splits a query into verb and argument and sends it to a helper that reads the
 * world or drives the autopilot. The reply lives in one shared string.
 */
#include "app/web/PageProbe.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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
// Held outside tb_probe because the caller gets a pointer into it, which is good only until the
// next query overwrites the string.
std::string answer;
long framesRun = 0;
// Only a page opened with ?probe answers: the release page's players get no hook that drives
// or changes their game.
bool armed = false;

// A number as JSON wants it (six significant digits, as the page reads them).
std::string Num(double v) {
    char text[32];
    // %g switches to an exponent for large values, so 1234567 becomes 1.23457e+06, which JSON also
    // accepts.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Puts a backslash before quotes and backslashes, so a"b comes out as "a\"b" and doesn't
        // end the JSON string early.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string RectOf(const std::string& name) {
    SceneObject* o = app->world().Find(name);
    // A missing object, one inactive anywhere up its hierarchy and one without a RectTransform all
    // give the same null.
    const RectTransform* r = o && o->activeInHierarchy() ? o->GetComponent<RectTransform>() : nullptr;
    if (!r)
        return "null";
    const Rect s = r->ScreenRect();
    return "{\"x\":" + Num(s.x) + ",\"y\":" + Num(s.y) + ",\"w\":" + Num(s.width) +
           ",\"h\":" + Num(s.height) + "}";
}

// The player, advertClose, ground, result with score, and best keys appear only while their source
// exists, so a reader must test for them. In the menu, for example, a missing player key just
// means that no Player was found.
std::string State() {
    World& world = app->world();
    std::string out = "{\"scene\":" + std::to_string(world.activeScene()) +
                      ",\"width\":" + std::to_string(app->window().drawableWidth()) +
                      ",\"height\":" + std::to_string(app->window().drawableHeight()) +
                      ",\"sceneWidth\":" + std::to_string(app->renderer().sceneSize().x) +
                      ",\"time\":" + Num(world.clock().time) + ",\"frames\":" + std::to_string(framesRun) +
                      ",\"triangles\":" + std::to_string(app->renderer().stats().triangles);
    if (const Player* me = world.FindObjectOfType<Player>()) {
        const glm::vec3 p = me->transform().position();
        int shells = 0;
        // Counts only the bombs whose sourceSeat is the player's, leaving out shells fired from
        // other seats.
        for (const Bomb* b : world.FindObjectsOfType<Bomb>())
            shells += b->sourceSeat == me->seat ? 1 : 0;
        out += ",\"player\":{\"x\":" + Num(p.x) + ",\"y\":" + Num(p.y) + ",\"z\":" + Num(p.z) +
               ",\"yaw\":" + Num(me->transform().eulerAngles().y) + ",\"kind\":" + std::to_string(me->type) +
               ",\"shells\":" + std::to_string(shells) + "}";
    }
    // A full-screen advert takes every tap until its close control is tapped.
    if (app->ads().CurrentOverlay().kind != LocalAdNetwork::OverlayKind::None) {
        const Rect c = AdOverlayLayout(app->window().drawableWidth(), app->window().drawableHeight()).close();
        out += ",\"advertClose\":{\"x\":" + Num(c.x) + ",\"y\":" + Num(c.y) + ",\"w\":" + Num(c.width) +
               ",\"h\":" + Num(c.height) + "}";
    }
    if (const Terrain* t = world.FindObjectOfType<Terrain>(); t && t->terrainData) {
        const int n = t->terrainData->heightmapResolution();
        // Adds up all n * n height samples, 66,049 of them for n = 257. A double keeps small
        // changes in the ground visible in so long a sum. Num still rounds the result to six
        // digits.
        double sum = 0.0;
        for (int i = 0; i < n * n; ++i)
            sum += t->terrainData->heightData()[i];
        out += ",\"ground\":" + Num(sum);
    }
    if (const GameOver* result = world.FindObjectOfType<GameOver>()) {
        out += ",\"result\":" + Quoted(result->title ? result->title->text : "") +
               ",\"score\":" + Quoted(result->score ? result->score->text : "");
    }
    if (DataManager::instance)
        out += ",\"best\":" + std::to_string(DataManager::instance->GetMaxScore());
    return out + "}";
}

std::string PilotFingers(int kind) {
    // The kind matters only when the pilot is created. Later queries with another kind keep the
    // existing pilot until "pilot-end" removes it.
    if (!pilot)
        pilot = std::make_unique<Autopilot>(app->world(), pilotFingers, kind);
    // Set before each Drive, so the finger positions follow a canvas that was resized between
    // queries.
    pilotFingers.SetScreenSize(app->window().drawableWidth(), app->window().drawableHeight());
    pilot->Drive();
    std::string out = "[";
    for (const PointerEvent& e : pilotFingers.TakeQueued()) {
        const char* type = e.type == PointerEvent::Type::Down ? "down"
                           : e.type == PointerEvent::Type::Up ? "up"
                                                              : "move";
        // The opening bracket makes the size 1, so the first event gets no comma and each later
        // one does.
        out += std::string(out.size() > 1 ? "," : "") + "{\"type\":\"" + type +
               "\",\"id\":" + std::to_string(e.fingerId) + ",\"x\":" + Num(e.position.x) +
               ",\"y\":" + Num(e.position.y) + "}";
    }
    return out + "]";
}
}  // namespace

void PageProbe::Attach(App* running) {
    app = running;
    // Read once here; a later change to the address's query doesn't alter it.
    armed = emscripten_run_script_int("new URLSearchParams(location.search).has('probe')") != 0;
}

void PageProbe::FrameRun() {
    ++framesRun;
}

// extern "C" keeps the name plain and KEEPALIVE stops the linker from dropping a function that no
// C++ code calls. An unknown verb, or one whose conditions fail, leaves the answer at "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* tb_probe(const char* query) {
    answer = "null";
    if (!app || !armed || !query)
        return answer.c_str();
    // "verb" or "verb argument"
    const std::string text = query;
    const std::size_t space = text.find(' ');
    // "best 120" splits into "best" and "120". Without a space, find gives npos and substr takes
    // the whole text as the verb.
    const std::string verb = text.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : text.substr(space + 1);
    if (verb == "rect") {
        answer = RectOf(arg);
    } else if (verb == "state") {
        answer = State();
    } else if (verb == "pilot") {
        // A bare "pilot" uses kind 1, whereas an argument that isn't a number becomes 0 through
        // atoi.
        answer = PilotFingers(arg.empty() ? 1 : std::atoi(arg.c_str()));
    } else if (verb == "pilot-end") {
        pilot.reset();
    } else if (verb == "speed" && !arg.empty()) {
        app->world().clock().timeScale = static_cast<float>(std::atof(arg.c_str()));
    } else if (verb == "best" && !arg.empty() && DataManager::instance) {
        DataManager::instance->SetMaxScore(std::atoi(arg.c_str()));
        // The state is built after the store, so its best field is read back from DataManager.
        answer = State();
    }
    return answer.c_str();
}

/*
 * Turns one table of names and synthesis functions into shared audio clips and registry entries.
 * Names, Clips and Entries all derive from Recipes, so a new sound needs only a row there, plus a
 * change in Entries if it loops.
 */
#include "content/sounds/GameSounds.h"

#include <functional>
#include <map>
#include <utility>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"

namespace {

// A vector, not a map, because its order is the order of Names and Entries.
const std::vector<std::pair<std::string, std::function<std::vector<float>()>>>& Recipes() {
    static const std::vector<std::pair<std::string, std::function<std::vector<float>()>>> recipes = {
        {"click1", Effects::Click1},
        {"click2", Effects::Click2},
        {"switch", Effects::Switch},
        {"win", Effects::Win},
        {"lose", Effects::Lose},
        {"cannonOpenfire", Effects::CannonOpenfire},
        {"tankOpenfire", Effects::TankOpenfire},
        {"manOpenfire", Effects::ManOpenfire},
        {"cannonHit", Effects::CannonHit},
        {"bulletHit", Effects::BulletHit},
        {"hit", Effects::Hit},
        {"bgm1", Music::Bgm1},
    };
    return recipes;
}

// The first lookup of any name runs every recipe, so that call bears the whole cost; later ones
// only search the map.
const std::map<std::string, ClipPtr>& Clips() {
    static const std::map<std::string, ClipPtr> clips = [] {
        std::map<std::string, ClipPtr> made;
        for (const auto& [name, recipe] : Recipes()) {
            // The samples are composed at 44100 Hz but labelled 63000: the 1.3 s "win" would last
            // 0.91 s at pitch 1 and lasts 1.3 s again at 0.7.
            made[name] = std::make_shared<AudioClip>(name, recipe(), GameSounds::kClipRate);
        }
        return made;
    }();
    return clips;
}

}  // namespace

namespace GameSounds {

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& recipe : Recipes())
            out.push_back(recipe.first);
        return out;
    }();
    return names;
}

ClipPtr Clip(const std::string& name) {
    auto found = Clips().find(name);
    return found == Clips().end() ? nullptr : found->second;
}

// Builds a fresh list on each call, though the entries point at the same shared clips.
std::vector<Sound> Entries() {
    std::vector<Sound> entries;
    for (const std::string& name : Names()) {
        Sound sound;
        sound.name = name;
        sound.clip = Clip(name);
        sound.volume = 1.0f;
        sound.pitch = kPitch;
        sound.isLoop = name == "bgm1";
        sound.is3D = false;
        entries.push_back(std::move(sound));
    }
    return entries;
}

}  // namespace GameSounds

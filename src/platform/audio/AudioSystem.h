#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class AudioListener;
class AudioSource;

// Each frame, after the components have moved: puts the OpenAL listener on the scene's
// listener and moves every playing 3D source to its object's world position.
class AudioSystem final : public EngineSystem {
public:
    void Render(World& world) override;
    void SceneLoaded(World& world, int index) override;

    void SetListener(AudioListener* listener);
    AudioListener* listener() const;
    // A 3D source that started playing; followed until it stops.
    void Follow(AudioSource* source);
    std::size_t followedCount() const { return followed_.size(); }

    // The game's axes are left-handed (x right, y up, z forward); OpenAL's are right-handed.
    static glm::vec3 ToOpenAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

private:
    void PlaceListener();

    Ref<AudioListener> listener_;
    std::vector<Ref<AudioSource>> followed_;
};

/*
 * Lists the sounds playing now, cutting the six characters of "Sound_" off each source object's
 * name.
 */
#include "vehicles/VehicleWorld.h"

#include "platform/audio/AudioSource.h"

std::vector<std::string> VehicleWorld::Playing() const {
    std::vector<std::string> names;
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) {
        if (s->isPlaying())
            names.push_back(s->gameObject().name.substr(6));
    }
    return names;
}

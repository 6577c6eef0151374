#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

// The interface's sprites, painted in code: rounded panels, bars, rings, the fire button, the
// joystick, the check mark, the icons and the vehicle pictures. White shapes take the image's
// colour (icons keep a dark rim, so they read on snow); pictures carry their own.
class SpriteArt {
public:
    struct Sprite {
        std::shared_ptr<const Texture2D> texture;
        // Corner size kept unstretched (nine-slice), as a fraction of the texture; 0 stretches.
        float border = 0.0f;
    };

    // The sprite of that name; an empty sprite (no texture) for a name it does not know.
    static const Sprite& Get(const std::string& name);
    // Every sprite's name.
    static std::vector<std::string> Names();
};

/*
 * Creates each shared material on the first call that needs it and returns a reference to the same
 * pointer ever after. The materials stay modifiable through that pointer, so changing one changes
 * everything drawn with it.
 */
#include "content/looks/LookMaterials.h"

#include <string>

namespace LookMaterials {
namespace {

std::shared_ptr<Material> Make(const std::string& name, const glm::vec4& color, bool unlit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->unlit = unlit;
    return m;
}

}  // namespace

glm::vec4 TeamColor(int team) {
    return team == 0 ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
}

const std::shared_ptr<Material>& Painted() {
    static const std::shared_ptr<Material> m = Make("painted", glm::vec4(1.0f), false);
    return m;
}

const std::shared_ptr<Material>& Team(int team) {
    // The first call makes both materials, whichever team it asks for; each later call only picks
    // one.
    static const std::shared_ptr<Material> green = Make("team0", TeamColor(0), false);
    static const std::shared_ptr<Material> red = Make("team1", TeamColor(1), false);
    return team == 0 ? green : red;
}

const std::shared_ptr<Material>& Glow() {
    static const std::shared_ptr<Material> m = Make("glow", glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), true);
    return m;
}

}  // namespace LookMaterials

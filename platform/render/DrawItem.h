#pragma once
// One draw of one sub-mesh with one material, as the passes see it.
#include <glm/glm.hpp>

#include "platform/math/Bounds.h"

namespace wc {

class Material;
class Mesh;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1};
    Bounds bounds;
    bool castShadows = true;
    bool receiveShadows = true;
};

} // namespace wc

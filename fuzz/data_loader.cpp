// Any bytes as designer data for a component with a field of every kind the loader knows: the load
// either fills the fields or throws DataError, and what it filled reads back out and copies.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Curve.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace wc {
namespace {

enum class Gear { Neutral, First, Second };

// Has its own Reflect, so the loader must descend into it, both as a single field and as the
// element of a list.
struct Engine {
    int gears = 0;
    float topSpeed = 0;
    Curve torque;
    std::vector<float> ratios;
    void Reflect(Reflector& r) {
        r.Field("gears", gears);
        r.Field("topSpeed", topSpeed);
        r.Field("torque", torque);
        r.Field("ratios", ratios);
    }
};

// The target the input is loaded into. A new kind of field needs a member and a line in Reflect,
// or the fuzzer never reaches it.
class Tuning : public Behaviour {
    WC_COMPONENT(Tuning)
public:
    bool lit = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Rgba colour;
    Curve curve;
    Gear gear = Gear::Neutral;
    Ref<Transform> wheel;
    Engine engine;
    std::vector<Engine> spares;
    std::vector<Vec3> points;
    void Reflect(Reflector& r) override {
        r.Field("lit", lit);
        r.Field("count", count);
        r.Field("speed", speed);
        r.Field("label", label);
        r.Field("size", size);
        r.Field("offset", offset);
        r.Field("turn", turn);
        r.Field("colour", colour);
        r.Field("curve", curve);
        r.Field("gear", gear);
        r.Field("wheel", wheel);
        r.Field("engine", engine);
        r.Field("spares", spares);
        r.Field("points", points);
    }
};

// Builds the scene on the first call and keeps it for later inputs, so an input costs only its own
// load. The Wheel child gives references something to find besides the root.
GameObject& Root() {
    static GameObject* root = [] {
        SceneManager::Register("FuzzScene", [](SceneBuilder&) {});
        SceneManager::LoadScene("FuzzScene");
        GameObject& g = SceneManager::activeScene()->CreateGameObject("Bike");
        SceneManager::activeScene()->CreateGameObject("Wheel", &g.transform());
        return &g;
    }();
    return *root;
}

} // namespace
} // namespace wc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameObject& root = Root();
    // Fresh objects for each input: values loaded from one never reach the next.
    Tuning loaded, copy;
    HierarchyResolver refs(root);
    try {
        ApplyFields(loaded, ParseJsonText(text, "fuzz.json"), DataSource{"fuzz.json", "Bike"}, &refs);
    } catch (const DataError&) {
        return 0;
    }
    // The text is thrown away, as the point is that each loaded value can be written at all.
    for (auto& [name, field] : ListFields(loaded)) {
        Json out;
        FieldToJson(field, out);
        (void)out.dump();
    }
    auto from = ListFields(loaded);
    auto to = ListFields(copy);
    // Pairing by index holds because both objects are of one type and its Reflect names the fields
    // in a fixed order.
    for (std::size_t i = 0; i < from.size(); ++i) CopyField(to[i].second, from[i].second, nullptr);
    return 0;
}

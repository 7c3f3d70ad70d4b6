#pragma once
// A bike's customisation: which variant each part group shows and the colour of its three paint
// slots, applied to its materials and kept in the saved state under keys that begin with the bike's
// catalogue index. A paint slot's materials are those whose names begin with the slot's name
// ("ColorPrimary", "ColorSecondary", "ColorTerciary").
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rgba.h"

namespace wc {

class Material;

// One part group: its variants (empty entries are skipped) and the one shown.
struct Parts {
    std::string PartName;
    std::vector<Ref<GameObject>> parts;
    int atualIndex = 0;

    void Reflect(Reflector& r);
};

class MotoCustonsRef : public Behaviour {
    WC_COMPONENT(MotoCustonsRef)
public:
    std::vector<Parts> modifications;
    int indexBike = 0;
    Rgba atualpColor{1, 1, 1, 1};
    Rgba atualsColor{1, 1, 1, 1};
    Rgba atualtColor{1, 1, 1, 1};

    void Reflect(Reflector& r) override;

    void LoadModifications();
    void SaveModifications();
    void ApplyColor(Rgba color, int id);
    // A copy of the first visible material of the slot, painted; none when nothing visible has the slot.
    std::shared_ptr<Material> CopyStandardMat(Rgba color, float metallic, int id);
    void ApplyMaterial(std::shared_ptr<Material> newMaterial, int id);

    // "ColorPrimary", "ColorSecondary", "ColorTerciary"; "" for any other slot.
    static std::string SlotName(int id);
};

} // namespace wc

/*
 * Moves a bike's look between the store and its renderers. LoadModifications picks the variants
 * and then sends each slot's stored colour through ApplyColor, which makes one painted copy with
 * CopyStandardMat and puts it in place with ApplyMaterial. The atual fields hold the current
 * choice, and SaveModifications writes them back under the keys that loading reads.
 */
#include "Scripts/MotoCustonsRef.h"

#include "Scripts/MotoCustonsRefColorText.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"

namespace wc {

WC_REGISTER_COMPONENT(MotoCustonsRef)

namespace {
constexpr float kPaintMetallic = 0.6f;
constexpr const char* kWhiteText = "255,255,255";

// A name shorter than the prefix does not match, while an empty prefix matches every name, so slot
// ids passed to the paint methods must be 0 to 2.
bool StartsWith(const std::string& name, const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }
} // namespace

void Parts::Reflect(Reflector& r) {
    r.Field("PartName", PartName);
    r.Field("parts", parts);
    r.Field("atualIndex", atualIndex);
}

void MotoCustonsRef::Reflect(Reflector& r) {
    r.Field("modifications", modifications);
    r.Field("indexBike", indexBike);
    r.Field("atualpColor", atualpColor);
    r.Field("atualsColor", atualsColor);
    r.Field("atualtColor", atualtColor);
    r.Op("LoadModifications", &MotoCustonsRef::LoadModifications);
    r.Op("SaveModifications", &MotoCustonsRef::SaveModifications);
    r.Op("ApplyColor", &MotoCustonsRef::ApplyColor);
    r.Op("CopyStandardMat", &MotoCustonsRef::CopyStandardMat);
    r.Op("ApplyMaterial", &MotoCustonsRef::ApplyMaterial);
}

std::string MotoCustonsRef::SlotName(int id) {
    switch (id) {
    case 0: return "ColorPrimary";
    case 1: return "ColorSecondary";
    case 2: return "ColorTerciary";
    default: return "";
    }
}

void MotoCustonsRef::LoadModifications() {
    Store& store = Store::Current();
    const std::string prefix = std::to_string(indexBike);
    for (Parts& group : modifications) {
        // A group with no saved choice shows variant 0. Bike 2 with a group named "Wheel" reads
        // "2_Wheel".
        const int chosen = store.GetInt(prefix + "_" + group.PartName, 0);
        // Variants first, so the paint below lands on the ones left visible.
        for (std::size_t j = 0; j < group.parts.size(); ++j)
            if (GameObject* variant = group.parts[j].get()) variant->SetActive(static_cast<int>(j) == chosen);
        group.atualIndex = chosen;
    }
    for (int id = 0; id < 3; ++id) {
        const std::string key = prefix + "_" + SlotName(id);
        const std::string text = store.GetString(key, kWhiteText);
        const std::optional<Rgba> color = ParseColorText(text);
        if (!color) {
            Log::Warning("Cor inválida em " + key + ": " + text);
            // Unreadable text leaves this slot's material and its recorded colour as they were;
            // the other slots still load.
            continue;
        }
        ApplyColor(*color, id);
    }
}

void MotoCustonsRef::SaveModifications() {
    Store& store = Store::Current();
    const std::string prefix = std::to_string(indexBike);
    for (const Parts& group : modifications) store.SetInt(prefix + "_" + group.PartName, group.atualIndex);
    store.SetString(prefix + "_ColorPrimary", ColorText(atualpColor));
    store.SetString(prefix + "_ColorSecondary", ColorText(atualsColor));
    store.SetString(prefix + "_ColorTerciary", ColorText(atualtColor));
    store.Save();
}

void MotoCustonsRef::ApplyColor(Rgba color, int id) {
    // The result is null when no visible material has the slot. ApplyMaterial then finds no entry
    // to replace either, as it searches the same renderers by the same prefix. The colour is
    // recorded all the same, so it is still saved.
    std::shared_ptr<Material> painted = CopyStandardMat(color, kPaintMetallic, id);
    if (id == 0) atualpColor = color;
    else if (id == 1) atualsColor = color;
    else if (id == 2) atualtColor = color;
    ApplyMaterial(std::move(painted), id);
}

std::shared_ptr<Material> MotoCustonsRef::CopyStandardMat(Rgba color, float metallic, int id) {
    const std::string prefix = SlotName(id);
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        for (const auto& source : renderer->sharedMaterials) {
            if (!source || !StartsWith(source->name, prefix)) continue;
            // Painting a copy leaves the source material, which other objects may share,
            // unchanged.
            auto copy = std::make_shared<Material>(*source);
            // The copy must keep the slot's name, or the next repaint could not find it by prefix.
            copy->name = prefix;
            copy->color = color;
            copy->SetFloat("_Metallic", metallic);
            return copy;
        }
    }
    return nullptr;
}

void MotoCustonsRef::ApplyMaterial(std::shared_ptr<Material> newMaterial, int id) {
    const std::string prefix = SlotName(id);
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        std::vector<std::shared_ptr<Material>> list = renderer->sharedMaterials;
        // Every matching entry gets the same material object, so the whole slot takes on the other
        // properties of the first material found, not just the colour.
        for (auto& entry : list)
            if (entry && StartsWith(entry->name, prefix)) entry = newMaterial;
        renderer->sharedMaterials = std::move(list);
    }
}

} // namespace wc

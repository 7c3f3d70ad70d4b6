#include "content/BikeCatalogue.h"

#include <exception>
#include <optional>

#include "content/Assets.h"
#include "content/BikeTemplates.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"

namespace wc {
namespace {

constexpr const char* kCatalogueFile = "bikes/catalogue.json";

struct Catalogue {
    std::vector<std::string> names;
    std::exception_ptr error;
};

// Reads the catalogue and registers one template per model; each is built the first time it is asked for.
Catalogue LoadCatalogue() {
    Catalogue c;
    try {
        const Json data = LoadAsset(kCatalogueFile);
        if (!data.contains("bikes") || !data.at("bikes").is_array() || data.at("bikes").empty())
            throw DataError(std::string(kCatalogueFile) + ": \"bikes\" must list the model files in catalogue order");
        for (const Json& entry : data.at("bikes")) {
            if (!entry.is_object() || !entry.contains("template") || !entry.contains("file") ||
                !entry.at("template").is_string() || !entry.at("file").is_string())
                throw DataError(std::string(kCatalogueFile) + ": each bike needs \"template\" and \"file\", got " + entry.dump());
            const std::string name = entry.at("template").get<std::string>();
            const std::string file = entry.at("file").get<std::string>();
            for (const std::string& known : c.names)
                if (known == name) throw DataError(std::string(kCatalogueFile) + ": template \"" + name + "\" is listed twice");
            TemplateLibrary::Register(name, [file](GameObject& root) { BuildBikeTemplate(root, file); });
            c.names.push_back(name);
        }
    } catch (...) {
        c.names.clear();
        c.error = std::current_exception();
    }
    return c;
}

Catalogue& TheCatalogue() {
    static Catalogue c = LoadCatalogue();
    return c;
}

// Registered before main so that a template can be asked for by name before anyone lists the catalogue;
// a broken catalogue is reported when it is used, not at start-up.
[[maybe_unused]] const bool kRegistered = (TheCatalogue(), true);

} // namespace

const std::vector<std::string>& BikeTemplateNames() {
    Catalogue& c = TheCatalogue();
    if (c.error) std::rethrow_exception(c.error);
    return c.names;
}

GameObject& SpawnBike(Scene& scene, std::string_view templateName, Vec3 groundPoint, Quat rotation) {
    const GameObject& original = TemplateLibrary::Get(templateName);
    const Vec3 rideHeight = original.transform().localPosition();
    return scene.Instantiate(original, groundPoint + rotation * rideHeight, rotation);
}

} // namespace wc

#pragma once
// The standard lit material: a name, a main colour, an optional texture and named float properties,
// of which "_Metallic" (0..1) and "_Glossiness" (0..1) shape the light it returns. Copying a material
// copies everything; renderers share materials unless they ask for their own copies.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

namespace wc {

class Texture;

class Material {
public:
    std::string name;
    Rgba color;
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset;
    // Light the surface gives off by itself (lit windows, lamps, tail lights).
    Rgba emission{0, 0, 0, 1};
    // Blended by its alpha, drawn after the solid surfaces.
    bool transparent = false;

    explicit Material(std::string name = "Standard", Rgba color = Rgba{});
    static std::shared_ptr<Material> Create(std::string name, Rgba color, float metallic = 0, float glossiness = 0.5f);

    bool HasProperty(std::string_view property) const;
    // 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // "_Color" is the main colour, "_EmissionColor" the emission.
    Rgba GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Rgba value);
    void SetColor(Rgba value) { color = value; }

    float metallic() const { return GetFloat("_Metallic"); }
    float glossiness() const { return GetFloat("_Glossiness"); }

private:
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace wc

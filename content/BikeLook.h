#pragma once
// The look of a bike model from its data file: named materials (the paint-slot ones start with
// "ColorPrimary", "ColorSecondary" or "ColorTerciary") and a tree of shapes made by the mesh builders.
//
// A shape is a JSON object: "name", "shape" (box, cylinder, sphere, capsule, torus, profile, lathe),
// its sizes, "position", "rotation" (Euler degrees), "scale", "material", "mirror" (a copy at -x for the
// parts a bike has two of) and "children". A "profile" is a side outline of [forward, up] points
// pushed `width` across the bike: frames, tanks, fairings, seats.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "platform/math/Vec3.h"

namespace wc {

class Material;
class Transform;
using Json = nlohmann::json;

using BikeMaterials = std::map<std::string, std::shared_ptr<Material>>;

// Throws DataError naming the file and the material when an entry is malformed.
BikeMaterials MakeBikeMaterials(const Json& materials, const std::string& file);

// Builds each shape of `shapes` (a JSON array) as a child of `parent`. Every shape keeps its object, but the
// opaque ones are drawn by one renderer per look (on `parent`, a sub-mesh per material), as they never move
// apart; a shape named in `keepApart`, with the shapes below it, gets a renderer of its own so that
// hiding it hides just it.
void BuildBikeShapes(Transform& parent, const Json& shapes, const BikeMaterials& materials, const std::string& file,
                     const std::set<std::string>& keepApart = {});

// A wheel around the x axis of `spin`: tyre, rim, hub, and spokes or cast arms, with a brake disc.
// `style`: "tyre", "rim", "hub" and "disc" materials, "spokes" (0 for a cast wheel) and "arms".
void BuildWheelLook(Transform& spin, float radius, float width, const Json& style, const BikeMaterials& materials,
                    const std::string& file);

// The fork from the steering head (the origin of `handles`) down to the front axle at `toAxle`, turning
// with the bars: "halfWidth", "radius", "material", "sliderMaterial", "crownMaterial".
void BuildForkLook(Transform& handles, Vec3 toAxle, const Json& fork, const BikeMaterials& materials, const std::string& file);

} // namespace wc
